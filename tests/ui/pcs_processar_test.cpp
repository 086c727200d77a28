// The processing window on the demo company: the last month (posted by the demo) unposted through
// the "Descontabili&zar" tab changes the balances; posted again through "C&ontabilizar" they are
// back to what they were, and the closing message counts the month's entries. The tabs of each
// opener, and the checks of the period and batches.
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "posting/ui/frmContarLan.h"
#include "posting/ui/pcsIndicadorDC.h"
#include "posting/ui/pcsProcessar.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <map>
#include <vector>

using namespace ledra;
using namespace ledra::ui;

class TestePcsProcessar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    std::map<std::pair<long long, std::string>, std::vector<std::string>> Saldos() {
        std::map<std::pair<long long, std::string>, std::vector<std::string>> f;
        for (auto& l : S().Conexao->Executa("SELECT * FROM " + S().Fonte.BancoPlano->NomeQualificado("Plano"))) {
            std::vector<std::string> v;
            for (auto& x : l) v.push_back(x.ComoTexto());
            f[{l[0].ComoLong(), ""}] = v;
        }
        for (auto& l : S().Conexao->Executa("SELECT * FROM " + S().Fonte.BancoPlano->NomeQualificado("Centros"))) {
            std::vector<std::string> v;
            for (auto& x : l) v.push_back(x.ComoTexto());
            f[{l[0].ComoLong(), l[1].ComoTexto()}] = v;
        }
        return f;
    }
    long long Conta(const std::string& onde) {
        return S().Conexao->Executa("SELECT COUNT(*) FROM " + S().Fonte.BancoLancamentos->NomeQualificado("Lançamentos") +
                                    " WHERE " + onde)[0][0]
            .ComoLong();
    }
    void ClicaAba(pcsProcessar& j, int indice) {
        QTest::mouseClick(j.Abas(), Qt::LeftButton, {}, j.Abas()->tabRect(indice).center());
        QCOMPARE(j.ModoProcesso(), indice + 1);
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(12); }
    void cleanupTestCase() { demo_.reset(); }

    void DescontabilizaEContabilizaOMes() {
        const long long mes = Conta("\"Mês\" = 12");
        QVERIFY(mes > 0);
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
        const auto antes = Saldos();

        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.Abas()->isTabVisible(0) && j.Abas()->isTabVisible(2) && !j.Abas()->isTabVisible(3));
        QVERIFY(j.OpcaoPeriodo(0)->isChecked());
        QCOMPARE(j.TextoPeriodo(0)->text(), QStringLiteral("01/12/%1").arg(demo_->Ano()));

        ClicaAba(j, 1);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1146, 1309}));
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0),
                 demo_->mensagens.TextoMensagem(1216, std::to_string(mes)));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), 0LL);
        QVERIFY(Saldos() != antes);
        QVERIFY(!j.LabelErros()->isVisible());
        QVERIFY(!j.Executando());

        ClicaAba(j, 0);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1145, 1309}));
        QCOMPARE(demo_->mensagens.chamadas.back().textos.at(0),
                 demo_->mensagens.TextoMensagem(1216, std::to_string(mes)));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
        QVERIFY(Saldos() == antes);

        // Answering No to the question runs nothing.
        ClicaAba(j, 1);
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1146}));
        QCOMPARE(Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S'"), mes);
    }

    void ChecagensDoPeriodoELotes() {
        S().ParametroForm = 1;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // A typed range reversed: 1168 before any question.
        QTest::mouseClick(j.OpcaoLotes(1), Qt::LeftButton);
        j.TextoLote(1)->setFocus();
        QTest::keyClick(j.TextoLote(1), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.TextoLote(1), QStringLiteral("7"));
        j.TextoLote(2)->setFocus();
        QCOMPARE(j.TextoLote(1)->text(), QStringLiteral("007"));
        QTest::keyClick(j.TextoLote(2), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j.TextoLote(2), QStringLiteral("-5"));
        j.TextoLote(1)->setFocus();
        QCOMPARE(j.TextoLote(2)->text(), QStringLiteral("999"));
        QTest::keyClick(j.TextoLote(2), Qt::Key_Tab);
        j.TextoLote(2)->setText(QStringLiteral("003"));
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1168}));
        // The reset tab disables the batch frame.
        ClicaAba(j, 2);
        QVERIFY(!j.QuadroLotes()->isEnabled());
    }

    void IndicadorConfereAsDatasDigitadas() {
        pcsIndicadorDC j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTest::mouseClick(j.OpcaoPeriodo(2), Qt::LeftButton);
        QLineEdit* de = j.TextoPeriodo(0);
        QVERIFY(de->isEnabled());
        de->setFocus();
        de->setText(QStringLiteral("15/03/%1").arg(demo_->Ano()));
        j.TextoPeriodo(1)->setFocus();  // leaving the box checks it
        de->setFocus();
        // A date of another year gives 221 and the box gets its former text back.
        de->setText(QStringLiteral("15/03/%1").arg(demo_->Ano() - 1));
        demo_->mensagens.Limpa();
        j.TextoPeriodo(1)->setFocus();
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{221}));
        QCOMPARE(de->text(), QStringLiteral("15/03/%1").arg(demo_->Ano()));
        j.close();
    }

    void ContagemMostraOsNumerosDoMes() {
        const long long postados = Conta("\"Mês\" = 12 AND \"Contabilizado\" = 'S' AND \"Deletado\" = 'N'");
        const long long todos = Conta("\"Mês\" = 12");
        S().ParametroForm = 5;
        pcsProcessar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QString qtde, total;
        teste::QuandoModal([&](QWidget* w) {
            auto* r = qobject_cast<frmContarLan*>(w);
            if (r) {
                qtde = r->Texto(1, 4, 2);
                total = r->Texto(1, 7, 2);
            }
            w->close();
        });
        demo_->mensagens.Limpa();
        QTest::mouseClick(j.Executar(), Qt::LeftButton);
        // No question in this mode.
        QVERIFY(!demo_->mensagens.Mostrou(1145));
        QCOMPARE(qtde.trimmed(), QString::number(postados));
        QCOMPARE(total.trimmed().remove('.'), QString::number(todos));
    }

    void AbasDeCadaChamador() {
        for (int modo : {4, 5, 6}) {
            S().ParametroForm = modo;
            pcsProcessar j(S());
            for (int n = 0; n < 6; ++n) QCOMPARE(j.Abas()->isTabVisible(n), n == modo - 1);
            QCOMPARE(j.OpcaoLotes(2)->isEnabled(), modo == 4 || modo == 5);
        }
    }
};

QTEST_MAIN(TestePcsProcessar)
#include "pcs_processar_test.moc"
