// The removal and reorganisation windows on the demo company in April (30 days): the tabs, the
// options and the range fields of the removal window as a person uses them, a run that keeps a
// posted entry and offers its list, the step box of the reorganisation window, and a user with
// consultation rights, who can run neither.
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/ui/frmOrganizar.h"
#include "maintenance/ui/pcsDeletar.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "shell/ui/MDISistema.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace ledra;
using namespace ledra::ui;
namespace C = ledra::db::campos;

class TestePcsDeletar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // Types `texto` over the field's text and leaves it with Tab.
    static void Digita(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Clicks an option on its caption (a wide option button takes clicks only there).
    static void Clica(QRadioButton* o) { QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2)); }
    void ClicaAba(QTabBar* abas, int i) { QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center()); }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(4); }
    void cleanupTestCase() { demo_.reset(); }

    void AbasOpcoesECampos() {
        pcsDeletar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // "&De :" and "&Até :" show their access keys, not an "&", on every tab
        QVERIFY2(teste::RotulosComEComercial(&j).isEmpty(), qPrintable(teste::RotulosComEComercial(&j).join(", ")));
        const QString ano = QString::number(demo_->Ano());
        QCOMPARE(j.txtPeriodo(1)->text(), QStringLiteral("01/04/") + ano);
        QCOMPARE(j.txtPeriodo(2)->text(), QStringLiteral("30/04/") + ano);
        QVERIFY(j.optOpcoes(1)->isChecked());
        QVERIFY(j.txtPeriodo(1)->isVisible() && !j.txtPeriodo(1)->isEnabled());
        QVERIFY(j.optOpcoes(7)->isEnabled());
        QCOMPARE(j.lblAlerta()->text().toStdString(), demo_->mensagens.TextoMensagem(10971));

        // "&Período indicado:" shows the dates; "&Mês ativo" leaves them visible but disabled.
        Clica(j.optOpcoes(7));
        QVERIFY(j.txtLote(1)->isVisible() && !j.txtPeriodo(1)->isVisible());
        Clica(j.optOpcoes(5));
        QVERIFY(j.txtPeriodo(1)->isVisible() && j.txtPeriodo(1)->isEnabled() && !j.txtLote(1)->isVisible());
        Clica(j.optOpcoes(1));
        QVERIFY(j.txtPeriodo(1)->isVisible() && !j.txtPeriodo(1)->isEnabled());
        QVERIFY(!j.cmdPasta(1)->isEnabled());

        // A date that is none, then one of the next year: the previous date comes back.
        Clica(j.optOpcoes(5));
        demo_->mensagens.Limpa();
        Digita(j.txtPeriodo(1), QStringLiteral("31/02/") + ano);
        QCOMPARE(j.txtPeriodo(1)->text(), QStringLiteral("01/04/") + ano);
        Digita(j.txtPeriodo(1), QStringLiteral("10/01/") + QString::number(demo_->Ano() + 1));
        QCOMPARE(j.txtPeriodo(1)->text(), QStringLiteral("01/04/") + ano);
        Digita(j.txtPeriodo(1), QStringLiteral("0504"));
        QCOMPARE(j.txtPeriodo(1)->text(), QStringLiteral("05/04/") + ano);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{215, 221}));

        // Tab 2: the batches are not offered; its default option is every account.
        ClicaAba(j.ssTabs(), 1);
        QCOMPARE(j.TipoEliminacao(), 2);
        QVERIFY(!j.optOpcoes(7)->isEnabled() && !j.optOpcoes(1)->isEnabled());
        QVERIFY(j.optOpcoes(3)->isChecked());
        QVERIFY(j.txtConta(1)->isVisible() && !j.txtPeriodo(1)->isVisible());
        QCOMPARE(j.lblAlerta()->text().toStdString(), demo_->mensagens.TextoMensagem(10972));
        // A reduced code becomes the account number; an unknown one restores the previous text.
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        p.MoveLast();
        const QString reduzido = QString::fromStdString(p.Campo(C::Plano::Reduzido).ComoTexto()).trimmed();
        const QString conta = QString::fromStdString(p.Campo(C::Plano::Conta).ComoTexto()).trimmed();
        Clica(j.optOpcoes(6));
        Digita(j.txtConta(1), reduzido);
        QCOMPARE(j.txtConta(1)->text(), conta);
        demo_->mensagens.Limpa();
        Digita(j.txtConta(1), QStringLiteral("ZZZZZ"));
        QCOMPARE(j.txtConta(1)->text(), conta);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{1705});

        // Tab 3: the batch fields; a negative number restores, 7 shows 007.
        ClicaAba(j.ssTabs(), 2);
        QVERIFY(j.optOpcoes(4)->isChecked() && j.optOpcoes(7)->isEnabled());
        Clica(j.optOpcoes(7));
        QVERIFY(j.txtLote(2)->isVisible() && j.txtLote(2)->isEnabled());
        Digita(j.txtLote(1), QStringLiteral("7"));
        QCOMPARE(j.txtLote(1)->text(), QStringLiteral("007"));
        Digita(j.txtLote(1), QStringLiteral("-2"));
        QCOMPARE(j.txtLote(1)->text(), QStringLiteral("007"));
        QCOMPARE(j.txtLote(2)->text(), QStringLiteral("999"));
    }

    void ExecutarMantemOContabilizadoEMostraALista() {
        db::Tabela& l = *S().Fonte.TabLancamentos;
        QVERIFY(LocalizaLancamento(S(), 2, 0, 4, 0, -1, true, ">="));
        QCOMPARE(l.Campo(C::Lancamentos::Contabilizado).ComoTexto(), std::string("S"));
        const long registro = static_cast<long>(l.Campo(C::Lancamentos::Registro).ComoLong());
        l.Edit();
        l.Define(C::Lancamentos::Deletado, db::Valor("S"));
        l.Update();

        pcsDeletar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // No: nothing happens.
        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaNao};
        QTest::mouseClick(j.ssExecutar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{188});
        QVERIFY(!j.lblErros()->isVisible());
        QVERIFY(!S().Fonte.BancoLancamentos->Exclusivo());

        demo_->mensagens.Limpa();
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.ssExecutar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{188});
        QVERIFY(j.lblErros()->isVisible());
        QVERIFY(!j.picProgresso()->isVisible());
        QVERIFY(j.ssTabs()->isEnabled());
        QVERIFY(LocalizaLancamento(S(), 1, registro, 0, 0, -1, true));
        QVERIFY(!S().Fonte.BancoLancamentos->Exclusivo());
    }

    // A range the pass would refuse is refused before 188 is asked and before any other window
    // closes, and the box it names takes the focus back with its text selected.
    void FaixaRecusadaAntesDaPerguntaVoltaACaixa() {
        db::Tabela& p = *S().Fonte.TabPlano;
        p.Index("Conta");
        // accounts typed by their numbers (with dots; a text without one is a reduced code)
        for (p.MoveFirst(); !p.Eof() && p.Campo(C::Plano::Conta).ComoTexto().find('.') == std::string::npos;) p.MoveNext();
        const QString primeira = QString::fromStdString(p.Campo(C::Plano::Conta).ComoTexto()).trimmed();
        p.MoveLast();
        const QString ultima = QString::fromStdString(p.Campo(C::Plano::Conta).ComoTexto()).trimmed();
        const QString ano = QString::number(demo_->Ano());
        struct Caso {
            const char* nome;
            int aba, opcao;
            QString de, ate;
            bool mesFechado;
            int mensagem;
            QLineEdit* (pcsDeletar::*caixa)(int) const;
        };
        const Caso casos[] = {
            {"datas invertidas", 0, 5, "20/04/" + ano, "10/04/" + ano, false, 1167, &pcsDeletar::txtPeriodo},
            {"lotes invertidos", 0, 7, "009", "003", false, 1194, &pcsDeletar::txtLote},
            {"capas de lotes invertidos", 2, 7, "009", "003", false, 1194, &pcsDeletar::txtLote},
            {"contas invertidas", 1, 6, ultima, primeira, false, 1174, &pcsDeletar::txtConta},
            {"mês fechado", 1, 3, "", "", true, 1463, nullptr},
        };
        for (const Caso& c : casos) {
            MDISistema principal(S());
            principal.MostraJanela();
            QVERIFY(principal.AbreEditor(33));
            QPointer<QMdiSubWindow> plano = principal.JanelaFilha(33);
            QVERIFY(plano);
            pcsDeletar j(S(), &principal);
            j.show();
            j.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&j));
            ClicaAba(j.ssTabs(), c.aba);
            Clica(j.optOpcoes(c.opcao));
            if (c.caixa) {
                Digita((j.*c.caixa)(1), c.de);
                Digita((j.*c.caixa)(2), c.ate);
                QCOMPARE((j.*c.caixa)(2)->text(), c.ate);
            }
            S().MesesFechados[1] = c.mesFechado;
            demo_->mensagens.Limpa();
            demo_->mensagens.respostas = {RespostaSim};
            QTest::mouseClick(j.ssExecutar(), Qt::LeftButton);
            S().MesesFechados[1] = false;
            QCOMPARE(demo_->mensagens.Numeros(), std::vector<int>{c.mensagem});
            QVERIFY2(plano && plano->isVisible(), c.nome);
            QVERIFY2(!S().Fonte.BancoLancamentos->Exclusivo(), c.nome);
            if (c.caixa) {
                QLineEdit* caixa = (j.*c.caixa)(2);
                QTRY_VERIFY2(caixa->hasFocus(), c.nome);
                QCOMPARE(caixa->selectedText(), c.ate);
            }
            j.close();
            principal.UnloadTudo();
        }
    }

    void CaixaDoPasso() {
        frmOrganizar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QCOMPARE(j.Modo(), 1);
        QVERIFY(!j.txtPasso()->isEnabled());
        QVERIFY(j.picObs()->text().contains(QString::fromStdString(demo_->mensagens.TextoMensagem(11515))));
        QTest::mouseClick(j.ssTabs(), Qt::LeftButton, {}, j.ssTabs()->tabRect(1).center());
        QCOMPARE(j.Modo(), 2);
        QVERIFY(j.txtPasso()->isEnabled());
        QVERIFY(j.picObs()->text().contains(QStringLiteral("OBRIGATORIAMENTE")));
        Digita(j.txtPasso(), QStringLiteral("5"));
        QCOMPARE(j.txtPasso()->text(), QStringLiteral("05"));
        Digita(j.txtPasso(), QStringLiteral("51"));
        QCOMPARE(j.txtPasso()->text(), QStringLiteral("05"));
        Digita(j.txtPasso(), QStringLiteral("abc"));
        QCOMPARE(j.txtPasso()->text(), QStringLiteral("05"));
        QTest::mouseClick(j.ssTabs(), Qt::LeftButton, {}, j.ssTabs()->tabRect(0).center());
        QVERIFY(!j.txtPasso()->isEnabled());
    }

    void ConsultaNaoExecuta() {
        const std::string direitos = S().DireitosUsuario;
        S().DireitosUsuario[187] = 'C';
        S().DireitosUsuario[188] = 'C';
        {
            pcsDeletar d(S());
            frmOrganizar o(S());
            d.show();
            o.show();
            QVERIFY(!d.ssExecutar()->isEnabled());
            QVERIFY(!o.ssExecutar()->isEnabled());
        }
        S().DireitosUsuario = direitos;
    }
};

QTEST_MAIN(TestePcsDeletar)
#include "pcs_deletar_test.moc"
