// The equity-correction and conversion-by-divisor windows on the demo data root in March: the
// correction typed by keyboard, generated, then removed from the "&Remoção" tab; the conversion
// window opening on the tab that the month's batch 998 allows; consultation without "&Executar".
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/Correcao.h"
#include "periodic/ui/pcsMoedaFator.h"
#include "periodic/ui/pcsMoedaTabela.h"
#include "periodic/ui/pcsPatrimonio.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
namespace P = ledra::db::campos::Plano;

// Drives the windows as a user would, with typed fields and mouse clicks, and checks field texts,
// recorded messages and the session's tables. Each test slot gets a fresh demo session from init()
// and loses it in cleanup(), so batches, settings and rights changed in one slot do not reach the
// next. The windows are locals of the slots, which means they are destroyed before the session
// they refer to.
class TestePcsPatrimonio : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    // Dereferences demo_, so it may be called only between init() and cleanup().
    Sessao& S() { return demo_->S(); }

    // The analytic accounts without centres of group `grupo`, in account order.
    std::vector<std::string> Analiticas(char grupo) {
        std::vector<std::string> r;
        db::Tabela& t = *S().Fonte.TabPlano;
        // The index gives the account order that front() and back() rely on in CorrigeERemove. The
        // scan also moves the cursor of the session's shared table.
        t.Index("Conta");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const std::string c = t.Campo(P::Conta).ComoTexto();
            // The empty test must come first, because c[0] is read next.
            if (!c.empty() && c[0] == grupo && t.Campo(P::Tipo).ComoTexto() == "A" &&
                t.Campo(P::FlagCentro).ComoTexto() != "S" && t.Campo(P::Deletado).ComoTexto() == "N")
                r.push_back(c);
        }
        return r;
    }

private slots:
    void init() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 120);
        // Questions put by the windows are answered yes, so a click on the execute button can run
        // through to its final message.
        demo_->mensagens.respostaPadrao = RespostaSim;
    }
    void cleanup() { demo_.reset(); }

    void CorrigeERemove() {
        const std::vector<std::string> ativo = Analiticas('1'), passivo = Analiticas('2');
        // Two accounts are needed for front() and back() to differ, and both calls need a
        // non-empty vector.
        QVERIFY(ativo.size() >= 2 && !passivo.empty());
        pcsPatrimonio j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(!j.Abas()->isTabEnabled(1));
        QCOMPARE(j.Taxa(3)->text(), QStringLiteral("100,0000"));
        teste::DigitaCampo(j.Taxa(1), "1,25");
        teste::DigitaCampo(j.Taxa(2), "1,30");
        QCOMPARE(j.Taxa(1)->text(), QStringLiteral("1,25000"));
        // Derived from the two rates just typed: 1,30 / 1,25 = 1,04, an increase of 4 percent.
        QCOMPARE(j.Taxa(3)->text(), QStringLiteral("4,0000"));
        teste::DigitaCampo(j.Conta(1), ativo.front());
        teste::DigitaCampo(j.Conta(2), ativo.back());
        teste::DigitaCampo(j.Conta(3), passivo.front());
        QCOMPARE(j.Conta(3)->text().toStdString(), passivo.front());
        teste::DigitaCampo(j.Taxa(4), "5");
        // Field 4 is the day, padded to two digits when the field is left.
        QCOMPARE(j.Taxa(4)->text(), QStringLiteral("05"));
        // Cleared so that the 1216 checked below can only come from this run.
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY2(demo_->mensagens.Mostrou(1216),
                 demo_->mensagens.chamadas.empty() ? "" : demo_->mensagens.chamadas.back().texto.c_str());
        // The same lookup is repeated after the removal, where it must fail.
        QVERIFY(LocalizaLancamento(S(), 4, 0, 3, 0, kLotePatrimonio, true));
        QVERIFY(j.Abas()->isTabEnabled(1));

        // The removal tab takes the batch out and brings the correction tab back.
        j.Abas()->setCurrentIndex(1);
        // Aba() counts from 1 while the tab bar counts from 0, so index 1 is tab 2.
        QCOMPARE(j.Aba(), 2);
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QVERIFY(demo_->mensagens.Mostrou(1216));
        QVERIFY(!LocalizaLancamento(S(), 4, 0, 3, 0, kLotePatrimonio, true));
        // The batch header has to go as well as its entries.
        QVERIFY(!LeCapa(S(), 3, kLotePatrimonio));
        QCOMPARE(j.Aba(), 1);
        QVERIFY(!j.Abas()->isTabEnabled(1));
        QTest::mouseClick(j.Fechar(), Qt::LeftButton);
        QVERIFY(S().Confirmado);
    }

    // The settings keep the last run's day, February's 28th: in March both windows propose the
    // 31st.
    void DiaPropostoEOUltimoDoMes() {
        ParametrosCorrecao c;
        // 28 differs from March's last day, so a window that merely repeated the saved day would
        // fail here.
        c.Dia = "28";
        ParametrosDivisor d;
        d.Dia = "28";
        QVERIFY(GravaConfiguracaoCorrecao(S(), c));
        QVERIFY(GravaConfiguracaoDivisor(S(), d));
        {
            pcsPatrimonio j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QCOMPARE(j.Taxa(4)->text(), QStringLiteral("31"));
            QTest::mouseClick(j.Fechar(), Qt::LeftButton);
        }
        pcsMoedaFator k(S());
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QCOMPARE(k.Caixa(2)->text(), QStringLiteral("31"));
        QTest::mouseClick(k.Fechar(), Qt::LeftButton);
    }

    void DivisorAbreNaAbaDoLote() {
        {
            pcsMoedaFator j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QCOMPARE(j.Aba(), 1);
            QVERIFY(!j.Abas()->isTabEnabled(1));
            // A divisor of 1 is refused and the previous text comes back.
            teste::DigitaCampo(j.Caixa(4), "1");
            // The rejected 1 is replaced by the text the field held before typing.
            QCOMPARE(j.Caixa(4)->text(), QStringLiteral("0,00"));
            QVERIFY(demo_->mensagens.Mostrou(1195));
            teste::DigitaCampo(j.Caixa(4), "2000");
            QCOMPARE(j.Caixa(4)->text(), QStringLiteral("2.000,000000"));
            QTest::mouseClick(j.Fechar(), Qt::LeftButton);
        }
        // Inserted between the two windows because the starting tab is chosen when a window opens;
        // k has to be a new one.
        Insere998();
        pcsMoedaFator k(S());
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QCOMPARE(k.Aba(), 2);
        QVERIFY(!k.Abas()->isTabEnabled(0));
        // Meaningful only because k is already exposed: a child of a window not yet shown is never
        // visible.
        QVERIFY(!k.Entradas()->isVisible());
        QTest::mouseClick(k.Fechar(), Qt::LeftButton);
    }

    void ConversaoDeMoedaAbreNoSlotSeguinte() {
        pcsMoedaTabela j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.Moeda()->count(), 9);
        QCOMPARE(j.Moeda()->currentIndex(), 0);
        // Position 0 of the list carries number 1, while the session's own slot is 0.
        QVERIFY(j.Moeda()->currentText().startsWith(QStringLiteral("1 - ")));
        QVERIFY(j.Metodo(1)->isChecked());
        QCOMPARE(j.MetodoEscolhido(), 1);
        QVERIFY(!j.Erros()->isVisible());
        // Clicks near the left edge at mid-height, on the indicator. A radio button ignores clicks
        // outside its indicator and label, and the centre of a wide one may lie there.
        QTest::mouseClick(j.Metodo(3), Qt::LeftButton, {}, QPoint(6, j.Metodo(3)->height() / 2));
        QCOMPARE(j.MetodoEscolhido(), 3);
        // The session's slot is left alone.
        QCOMPARE(S().MoedaAtual, 0);
        QTest::mouseClick(j.Fechar(), Qt::LeftButton);
    }

    void ConsultaSemExecutar() {
        // Rights are indexed by window number minus one. With 'C' the window opens but cannot
        // execute; with 'N', set further down, it is refused.
        S().DireitosUsuario[52] = 'C';  // window 53
        S().DireitosUsuario[53] = 'C';  // window 54
        pcsPatrimonio j(S());
        QVERIFY(!j.Recusada());
        QVERIFY(!j.Executar()->isEnabled());
        pcsMoedaFator k(S());
        QVERIFY(!k.Executar()->isEnabled());
        S().DireitosUsuario[52] = 'N';
        demo_->mensagens.Limpa();
        pcsPatrimonio l(S());
        QVERIFY(l.Recusada());
        // Compares the whole list, so exactly one message is expected; hence the clearing before l
        // is built.
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{kMensagemSemAcesso});
    }

private:
    // Writes only a header for batch 998 in month 3, the session's month, with no entries. That is
    // enough for the divisor window to open on its second tab.
    void Insere998() {
        db::Tabela& c = *S().Fonte.TabCapaLote;
        namespace CP = db::campos::CapaLote;
        c.AddNew();
        c.Define(CP::Mes, db::Valor(3));
        c.Define(CP::Lote, db::Valor(kLoteMoedaFator));
        c.Define(CP::Descricao, db::Valor("Conversão"));
        c.Define(CP::Dia, db::Valor(31));
        c.Define(CP::Situacao, db::Valor("F"));
        c.Define(CP::Deletado, db::Valor("N"));
        c.Define(CP::Partida, db::Valor("S"));
        c.Update();
    }
};

QTEST_MAIN(TestePcsPatrimonio)
#include "pcs_patrimonio_test.moc"
