// The disk functions window on the demo company: the tab each command opens, the destination
// fields as a person types them (each tab keeps its own), the options of the chart copy, a
// transport run, and a user with consultation rights for one tab's command.
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/ui/frmCopiar.h"
#include "maintenance/ui/pcsRelacionar.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

using namespace ledra;
using namespace ledra::ui;
namespace C = ledra::db::campos;

// Runs the two windows on one demo session shared by the whole class, so what a test writes to the
// company table, the user's rights or the closed months is still there for the next one; tests
// that change rights or months put them back. A test for frmCopiar sets IndiceSelecao before
// building the window, which opens on that tab, then types destinations and clicks the process
// button. The outcome is read from the recorded message numbers, the disk and the state of the
// controls. The last test replaces the session's message service to look at the window while a
// message is up.
class TesteFrmCopiar : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    Sessao& S() { return demo_->S(); }

    // The closing Tab takes the focus out of the box, so the callers can compare the completed or
    // restored text right after this returns.
    static void Digita(QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Tabs count from 0 and modes from 1, so tab 2 is mode 3, the same number that IndiceSelecao
    // takes.
    void ClicaAba(frmCopiar& j, int i) {
        QTest::mouseClick(j.ssTabs(), Qt::LeftButton, {}, j.ssTabs()->tabRect(i).center());
        QCOMPARE(j.Modo(), i + 1);
    }

private slots:
    void initTestCase() { demo_ = std::make_unique<teste::SessaoDemo>(12); }
    void cleanupTestCase() { demo_.reset(); }

    void AbasECampos() {
        const QString ano = QString::number(demo_->Ano());
        S().IndiceSelecao = 3;
        frmCopiar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY2(teste::RotulosComEComercial(&j).isEmpty(), qPrintable(teste::RotulosComEComercial(&j).join(", ")));
        // The window has used the selection and set it back to 0, so a window opened later does
        // not inherit it.
        QCOMPARE(S().IndiceSelecao, 0L);
        QCOMPARE(j.Modo(), 3);
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("002"));
        QCOMPARE(j.txtPara(1)->text(), ano);
        QVERIFY(j.txtPara(0)->isEnabled() && j.txtPara(1)->isEnabled() && j.cmbMoeda()->isEnabled());
        // A short year is completed: "9" becomes 2009. "150" is not accepted and the box goes back
        // to the last good value, 2009.
        Digita(j.txtPara(1), QStringLiteral("9"));
        QCOMPARE(j.txtPara(1)->text(), QStringLiteral("2009"));
        Digita(j.txtPara(1), QStringLiteral("150"));
        QCOMPARE(j.txtPara(1)->text(), QStringLiteral("2009"));
        // The company follows the same pattern: "5" is padded to "005", and "0", which is no
        // company, brings "005" back.
        Digita(j.txtPara(0), QStringLiteral("5"));
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("005"));
        Digita(j.txtPara(0), QStringLiteral("0"));
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("005"));

        // Box 5 copies only the referential accounts: the others are disabled, the warning hidden.
        QVERIFY(j.picPLC()->isVisible());
        // The second click undoes the first, so the test also sees the other boxes and the warning
        // return.
        j.chkDestino(5)->click();
        QVERIFY(!j.chkDestino(1)->isEnabled() && !j.chkDestino(4)->isEnabled() && !j.picPLC()->isVisible());
        j.chkDestino(5)->click();
        QVERIFY(j.chkDestino(1)->isEnabled() && j.picPLC()->isVisible());

        // Each tab keeps its own destination.
        ClicaAba(j, 1);
        // The "005" typed on the third tab does not show here: this tab starts from "002" and
        // leaves only the company open to typing.
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("002"));
        QVERIFY(j.txtPara(0)->isEnabled() && !j.txtPara(1)->isEnabled() && !j.cmbMoeda()->isEnabled());
        ClicaAba(j, 0);
        // The first tab's destination is fixed: company 001 itself in the following year, with the
        // company box and the folder button disabled.
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("001"));
        QCOMPARE(j.txtPara(1)->text(), QString::number(demo_->Ano() + 1));
        QVERIFY(!j.txtPara(0)->isEnabled() && !j.cmdPasta()->isEnabled());
        QVERIFY(j.picOBS()->text().contains(QStringLiteral("ano seguinte")));
        ClicaAba(j, 2);
        // Back on the third tab, both typed values have survived the visits to the other two.
        QCOMPARE(j.txtPara(0)->text(), QStringLiteral("005"));
        QCOMPARE(j.txtPara(1)->text(), QStringLiteral("2009"));
    }

    void TransporteDoAno() {
        db::Tabela& e = *S().TabEmpresas;
        // Edit works on the table's current record, so the company has to be found before its
        // systems are set.
        QVERIFY(LocalizaEmpresa(S(), 1, 1, "", true));
        e.Edit();
        e.Define(C::Empresas::Sistemas, db::Valor("1"));
        e.Update();
        S().IndiceSelecao = 1;
        frmCopiar j(S());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        demo_->mensagens.Limpa();
        // One yes is queued for the run, which shows 1211 and then 1190. The exact list below also
        // fails on an extra message.
        demo_->mensagens.respostas = {RespostaSim};
        QTest::mouseClick(j.ssProcessar(), Qt::LeftButton);
        QCOMPARE(demo_->mensagens.Numeros(), (std::vector<int>{1211, 1190}));
        // The proof of the transport is on disk: a "P_" database for the following year in company
        // 1's folder.
        QVERIFY(std::filesystem::exists(PastaEmpresa(S(), 1) / NomeBancoAno("P_", 0, demo_->Ano() + 1)));
        // After the run the plan database must not be left open in exclusive mode, and the
        // controls must be usable again.
        QVERIFY(!S().Fonte.BancoPlano->Exclusivo());
        QVERIFY(j.ssTabs()->isEnabled() && j.ssProcessar()->isEnabled());
    }

    void ConsultaNumaAba() {
        const std::string direitos = S().DireitosUsuario;
        // The rights string has one letter per command and commands count from 1, so command 93 is
        // at index 92. With 'C' there, mode 2 cannot run while the first tab still can.
        S().DireitosUsuario[93 - 1] = 'C';
        S().IndiceSelecao = 2;
        {
            // The inner block destroys the window before the rights are put back, so it lives
            // wholly under the reduced rights.
            frmCopiar j(S());
            j.show();
            QVERIFY(!j.ssProcessar()->isEnabled());
            ClicaAba(j, 0);
            QVERIFY(j.ssProcessar()->isEnabled());
        }
        S().DireitosUsuario = direitos;
    }

    // A destination refused by "Processar", under real message boxes answered as a person does:
    // once the box is answered the focus is in the box the refusal names, its text selected,
    // whichever box the person left for the button.
    void DestinoRecusadoVoltaACaixa() {
        const QString ano = QString::number(demo_->Ano());
        struct Caso {
            const char* nome;
            int modo;
            QString empresa, ano;
            const char* sistemas;  // the active company's systems
            // Apart from the first row, this differs from the box named, so the focus has to move
            // to another box and cannot pass by merely staying where it was.
            int deixada;           // the box left for the button: 0 company, 1 year
            int mensagem;
            int recusada;          // the box named
        };
        // Each row meets one refusal. Company 001 in its own year gives 1462; with the next year
        // that no longer applies, and systems "0" brings 1313 instead. The first row has no year
        // because mode 2 disables that box.
        const Caso casos[] = {
            {"dados: a própria empresa", 2, "001", "", "1", 0, 1209, 0},
            {"plano: empresa não cadastrada", 3, "999", ano, "1", 1, 1312, 0},
            {"plano: a própria empresa no mesmo ano", 3, "001", ano, "1", 1, 1462, 0},
            {"plano: empresa não liberada para o sistema", 3, "001", QString::number(demo_->Ano() + 1), "0", 1, 1313, 0},
            {"plano: ano fora do calendário", 3, "001", "1899", "1", 0, 83, 1},
        };
        db::Tabela& e = *S().TabEmpresas;
        for (const Caso& c : casos) {
            QVERIFY(LocalizaEmpresa(S(), 1, 1, "", true));
            e.Edit();
            e.Define(C::Empresas::Sistemas, db::Valor(c.sistemas));
            e.Update();
            S().IndiceSelecao = c.modo;
            frmCopiar j(S());
            // Declared after the window it is given, so it goes first at the end of each round.
            teste::CaixasRespondidas caixas(S(), &j);
            j.show();
            j.activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(&j), c.nome);
            Digita(j.txtPara(0), c.empresa);
            if (j.txtPara(1)->isEnabled()) Digita(j.txtPara(1), c.ano);
            QCOMPARE(j.txtPara(0)->text(), c.empresa);
            // Digita ends with a Tab, which has moved the focus on, so the box to be left is given
            // it explicitly before the click.
            j.txtPara(c.deixada)->setFocus();
            QTRY_VERIFY2(j.txtPara(c.deixada)->hasFocus(), c.nome);
            QTest::mouseClick(j.ssProcessar(), Qt::LeftButton);
            // The box is answered while events run, so the test waits for its text to be recorded
            // before looking at the focus.
            QTRY_COMPARE(caixas.textos.size(), 1);
            QCOMPARE(caixas.textos[0], QString::fromStdString(MontaTextoMensagem(c.mensagem)));
            QLineEdit* caixa = j.txtPara(c.recusada);
            QTRY_VERIFY2(caixa->hasFocus(), c.nome);
            // The whole text is selected, so the next keys typed replace the refused value.
            QCOMPARE(caixa->selectedText(), caixa->text());
        }
        // Leaves the shared company with systems "1" for the tests that follow, whatever the last
        // row of the table was.
        QVERIFY(LocalizaEmpresa(S(), 1, 1, "", true));
        e.Edit();
        e.Define(C::Empresas::Sistemas, db::Valor("1"));
        e.Update();
    }

    // The relation window: a centre typed short takes the register's form; without full rights
    // for its command it cannot run.
    void RelacionarCentros() {
        const auto fechados = S().MesesFechados;
        // Cleared so that months closed in the demo play no part in whether the run is allowed;
        // the saved value returns at the end.
        S().MesesFechados = {};
        {
            pcsRelacionar j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            // "&Até :" of both frames shows its access key, not an "&"
            QVERIFY2(teste::RotulosComEComercial(&j).isEmpty(), qPrintable(teste::RotulosComEComercial(&j).join(", ")));
            QVERIFY(j.ssExecutar()->isEnabled());
            QVERIFY(!j.txtDados(14)->isEnabled());
            // A radio button reacts only over its indicator and label, and the default click lands
            // in the middle of the widget, which may be beyond them. Eight pixels from the left is
            // on the indicator.
            QTest::mouseClick(j.optSelecao(3), Qt::LeftButton, {}, QPoint(8, j.optSelecao(3)->height() / 2));
            QVERIFY(j.txtDados(14)->isEnabled());
            // The first two digits stand before the dot and the rest is padded on the left to
            // three: "1001" splits into 10 and 01, giving 10.001. A lone "5" gives 05 and no rest,
            // so 05.000.
            Digita(j.txtDados(14), QStringLiteral("1001"));
            QCOMPARE(j.txtDados(14)->text(), QStringLiteral("10.001"));
            Digita(j.txtDados(15), QStringLiteral("5"));
            QCOMPARE(j.txtDados(15)->text(), QStringLiteral("05.000"));
        }
        const std::string direitos = S().DireitosUsuario;
        // The relation window answers to command 95, index 94.
        S().DireitosUsuario[95 - 1] = 'C';
        demo_->mensagens.Limpa();
        {
            pcsRelacionar j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            // The notice may come only after the window is on screen, so the test waits for it
            // before checking the button.
            QTRY_VERIFY(demo_->mensagens.Mostrou(80));
            QVERIFY(!j.ssExecutar()->isEnabled());
        }
        S().DireitosUsuario = direitos;
        S().MesesFechados = fechados;
    }

    // A run that adds rows: while its closing message 1710 is up, the run panel names its boxes
    // "Contas processadas" and "Centros relacionados:" and shows the two counts, the accounts in
    // bold and centred, the running notice hidden.
    void RelacionarMostraOsTotais() {
        struct Painel {
            QString lblConta, lblCentro, txtConta, txtCentro;
            // The defaults are the opposite of what is expected, so a field that was not filled in
            // would fail its check.
            bool negrito = false, centrado = false, aviso = true;
        };
        struct Mensagens : ServicoMensagensRoteiro {
            std::function<void()> em1710;
            // The hook runs before the scripted answer is given, so it sees the window as the
            // person would with message 1710 still open.
            int MostraMensagem(int numero, const std::string& t1, const std::string& t2,
                               const std::string& t3) override {
                if (numero == 1710 && em1710) em1710();
                return ServicoMensagensRoteiro::MostraMensagem(numero, t1, t2, t3);
            }
        } mensagens;
        mensagens.respostas = {RespostaSim};
        // The session holds a bare pointer to its message service. The local one must be taken out
        // again before this function ends, and after the window, which closes with the inner
        // block, is gone.
        ServicoMensagens* antes = S().Mensagens;
        S().Mensagens = &mensagens;
        const auto fechados = S().MesesFechados;
        S().MesesFechados = {};
        {
            pcsRelacionar j(S());
            j.show();
            QVERIFY(QTest::qWaitForWindowExposed(&j));
            QVERIFY(j.ssExecutar()->isEnabled());
            // The caption before the run, so that "Contas processadas" later shows a real change.
            QCOMPARE(j.lblConta()->text(), QStringLiteral("Conta em execução:"));
            std::optional<Painel> visto;
            // The hook only copies the panel's state, and the checks come after the click. It
            // refers to the window and to visto, both of which outlive the click that calls it.
            mensagens.em1710 = [&] {
                visto = Painel{j.lblConta()->text(),         j.lblCentro()->text(),
                               j.txtConta()->text(),         j.txtCentro()->text(),
                               j.txtConta()->font().bold(),  (j.txtConta()->alignment() & Qt::AlignHCenter) != 0,
                               j.lblMsg()->isVisible()};
            };
            QTest::mouseClick(j.ssExecutar(), Qt::LeftButton);
            QCOMPARE(mensagens.Numeros(), (std::vector<int>{2318, 1710}));
            // Without a value the hook never ran, and the reads through visto below would have
            // nothing behind them.
            QVERIFY(visto.has_value());
            QVERIFY(j.Motor().ContasProcessadas > 0);
            // Holds when each account processed was given at least one centre.
            QVERIFY(j.Motor().CentrosRelacionados >= j.Motor().ContasProcessadas);
            QCOMPARE(visto->lblConta, QStringLiteral("Contas processadas"));
            QCOMPARE(visto->lblCentro, QStringLiteral("Centros relacionados:"));
            // The expected text comes from the engine's own count in the same grouping, so 1234
            // would be compared with its thousands separator and the demo's size is not fixed
            // here.
            QCOMPARE(visto->txtConta, QString::fromStdString(Format(static_cast<double>(j.Motor().ContasProcessadas), "#,##0")));
            QCOMPARE(visto->txtCentro, QString::fromStdString(Format(static_cast<double>(j.Motor().CentrosRelacionados), "#,##0")));
            QVERIFY(visto->negrito);
            QVERIFY(visto->centrado);
            QVERIFY(!visto->aviso);
            // the message itself holds both counts: the window closes as soon as it is answered
            QCOMPARE(QString::fromStdString(mensagens.chamadas.back().texto),
                     QStringLiteral("Relacionamento concluído.\nContas processadas: %1\nCentros relacionados: %2")
                         .arg(visto->txtConta, visto->txtCentro));
            QVERIFY(!j.isVisible());
        }
        S().MesesFechados = fechados;
        S().Mensagens = antes;
    }
};

// Qt Test runs the slots in the order they are declared, which matters here because they share one
// demo session.
QTEST_MAIN(TesteFrmCopiar)
#include "frm_copiar_test.moc"
