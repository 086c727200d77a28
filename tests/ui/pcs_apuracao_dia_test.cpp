// The closing window's day once a month is chosen, on the demo data root with the session in
// February: the chosen month's last day, whatever the session's month; a day typed in this
// opening stays, cut down to the month; a refused day is not one typed; the history's month
// label follows. The month is chosen as a person does, Alt+M and the keys of the list. With a
// held closing the give-up button stands beside the day, each reached by its own key.
#include "core/Retencao.h"
#include "data/CamposTabelas.h"
#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "periodic/ui/pcsApuracao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/JanelaTeste.h"
#include "support/RetencaoTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <set>

using namespace ledra;
using namespace ledra::ui;
namespace L = ledra::db::campos::Lancamentos;

class TestePcsApuracaoDia : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // The result account ("Resultado do exercício") and the last account of the chart.
    std::pair<std::string, std::string> Contas() {
        return {demo_->ContaDoPlano("Resultado do exercício"), demo_->ContaDoPlano("")};
    }
    // Alt+M to the month list, `passos` keys down (up when negative), Tab away when `sai`.
    static void EscolheMes(pcsApuracao& j, int passos, bool sai = true) {
        QTest::keyClick(&j, Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(j.Mes()->hasFocus());
        for (int i = 0; i < std::abs(passos); ++i) QTest::keyClick(j.Mes(), passos > 0 ? Qt::Key_Down : Qt::Key_Up);
        if (sai) QTest::keyClick(j.Mes(), Qt::Key_Tab);
    }
    QString MesAno(int mes) const {
        return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(demo_->S().AnoAtual);
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(2, 120);
        demo_->mensagens.respostaPadrao = RespostaSim;
        S().Opcionais[9] = true;  // the history's month label shows
    }
    void cleanup() { demo_.reset(); }

    // December chosen from a February session: the box says 31 and the closing is stored on
    // 31/12, cover and entries alike, also when Alt+E runs it straight from the month list.
    void DezembroDaSessaoDeFevereiroFechaNoDia31() {
        const auto [resultado, ultima] = Contas();
        QVERIFY(!resultado.empty());
        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(j.Mes()->currentIndex(), 1);
        QCOMPARE(j.Texto(2)->text(), QString::number(S().DiasMesAtual));
        QCOMPARE(j.MesAno()->text(), MesAno(2));
        teste::DigitaCampo(j.Texto(1), resultado);
        teste::DigitaCampo(j.Texto(4), "3");
        teste::DigitaCampo(j.Texto(5), ultima);
        EscolheMes(j, 10, false);
        QVERIFY(j.Mes()->hasFocus());
        QCOMPARE(j.Mes()->currentIndex(), 11);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("31"));
        QCOMPARE(j.MesAno()->text(), MesAno(12));
        demo_->mensagens.Limpa();
        QTest::keyClick(&j, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY2(demo_->mensagens.Mostrou(1216),
                     demo_->mensagens.chamadas.empty() ? "" : demo_->mensagens.chamadas.back().texto.c_str());
        const auto capa = LeCapa(S(), 12, kLoteApuracao);
        QVERIFY(capa);
        QCOMPARE(capa->Dia, 31);
        std::set<long> dias;
        db::Tabela& t = *S().Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(L::Lote).ComoLong() == kLoteApuracao) dias.insert(t.Campo(L::Dia).ComoLong());
        QCOMPARE(dias, (std::set<long>{31}));
    }

    // A day typed in this opening stays through the months, cut down to each; a day refused
    // (84) is not one typed: the next month still gets its last day.
    void DiaDigitadoFicaCortadoAoMes() {
        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        // 30 in February: refused, the box back to 28; March then proposes its 31st
        teste::DigitaCampo(j.Texto(2), "30");
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{84});
        QCOMPARE(j.Texto(2)->text(), QString::number(S().DiasMesAtual));
        EscolheMes(j, 1);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("31"));
        QCOMPARE(j.MesAno()->text(), MesAno(3));
        // 15 typed, then June: 15
        teste::DigitaCampo(j.Texto(2), "15");
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("15"));
        EscolheMes(j, 3);
        QCOMPARE(j.Mes()->currentIndex(), 5);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("15"));
        QCOMPARE(j.MesAno()->text(), MesAno(6));
        // 31 typed in March: June cuts it to 30, December gives it back, February cuts it to 28
        EscolheMes(j, -3);
        teste::DigitaCampo(j.Texto(2), "31");
        EscolheMes(j, 3);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("30"));
        EscolheMes(j, 6);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("31"));
        EscolheMes(j, -10);
        QCOMPARE(j.Mes()->currentIndex(), 1);
        QCOMPARE(j.Texto(2)->text(), QString::number(S().DiasMesAtual));
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{84});
    }

    // March's closing held by a way back: the give-up button is enabled, yet Alt+D goes to the
    // day, from the month list and from the day itself (one key is one control's), and the
    // button's own key, Alt+T, asks its question (answered No: the hold stays).
    void DiaEDesistirTemCadaUmSuaTecla() {
        ApuracaoRetida marco;
        marco.Mes = 3;
        marco.Dia = 31;
        teste::Retem(S(), {marco});
        demo_->mensagens.respostaPadrao = RespostaNao;
        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        EscolheMes(j, 1, false);
        QCOMPARE(j.Mes()->currentIndex(), 2);
        auto* desistir = j.findChild<QPushButton*>(QStringLiteral("ssDesistir"));
        QVERIFY(desistir);
        QVERIFY(desistir->isEnabled());
        QSignalSpy clicado(desistir, &QPushButton::clicked);
        QTest::keyClick(j.Mes(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(j.Texto(2)->hasFocus());
        QTest::keyClick(j.Texto(2), Qt::Key_D, Qt::AltModifier);
        QTest::qWait(150);
        QVERIFY(j.Texto(2)->hasFocus());
        QCOMPARE(clicado.count(), 0);
        demo_->mensagens.Limpa();
        QTest::keyClick(j.Texto(2), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(clicado.count(), 1);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{5997});
        QVERIFY(LeRetencao(S()).Apuracao(3));
    }

    // Opened with January active over a held January closing: its settings are proposed and the
    // give-up is offered at once, as for any other month; February, chosen by the keys, has none
    // and no give-up; back on January both return, and the give-up (Alt+T) asks about January.
    void JaneiroAbertoSobreApuracaoRetidaDeJaneiro() {
        demo_ = std::make_unique<teste::SessaoDemo>(1, 120);
        demo_->mensagens.respostaPadrao = RespostaNao;
        S().Opcionais[9] = true;
        const auto [resultado, ultima] = Contas();
        ApuracaoRetida janeiro;
        janeiro.Mes = 1;
        janeiro.Dia = 30;
        janeiro.ContaResultado = resultado;
        janeiro.Historico = "Resultado retido";
        janeiro.ContaInicial = "3";
        janeiro.ContaFinal = ultima;
        teste::Retem(S(), {janeiro});
        pcsApuracao j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowActive(&j));
        QCOMPARE(j.Mes()->currentIndex(), 0);
        auto* desistir = j.findChild<QPushButton*>(QStringLiteral("ssDesistir"));
        QVERIFY(desistir);
        QCOMPARE(j.Texto(1)->text(), QString::fromStdString(resultado));
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("30"));
        QCOMPARE(j.Texto(3)->text(), QStringLiteral("Resultado retido"));
        QCOMPARE(j.Texto(4)->text(), QStringLiteral("3"));
        QCOMPARE(j.Texto(5)->text(), QString::fromStdString(ultima));
        QVERIFY(desistir->isEnabled());
        EscolheMes(j, 1);
        QCOMPARE(j.Mes()->currentIndex(), 1);
        QVERIFY(!desistir->isEnabled());
        EscolheMes(j, -1, false);
        QCOMPARE(j.Mes()->currentIndex(), 0);
        QCOMPARE(j.Texto(2)->text(), QStringLiteral("30"));
        QVERIFY(desistir->isEnabled());
        demo_->mensagens.Limpa();
        QTest::keyClick(j.Mes(), Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(demo_->mensagens.Numeros(), std::vector<int>{5997});
        QVERIFY(demo_->mensagens.chamadas.front().texto.find("Desistir da apuração retida de 30/01/") == 0);
        QVERIFY(LeRetencao(S()).Apuracao(1));
    }
};

QTEST_MAIN(TestePcsApuracaoDia)
#include "pcs_apuracao_dia_test.moc"
