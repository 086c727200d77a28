// The folder picker as a person uses it: the start folder under the tree's cursor, a subfolder
// reached with the keyboard, Selecionar, Alt+F, the fallback to the model folder, and no test
// file left behind.
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "shell/ui/SelectDiretorio.h"
#include "support/JanelaTeste.h"
#include "support/RaizTemporaria.h"

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>

using namespace ledra;
using namespace ledra::ui;
using teste::QuandoModal;
namespace fs = std::filesystem;

// Runs the modal folder picker against a temporary tree built anew for each test and compares the
// path it returns. Escolhe is the common route: it stores the start path in RetornoSelecao, queues
// an action for the dialog and then opens it. RaizesNoLugarDasUnidades instead builds the dialog
// itself and reads the answer straight from the session.
class TesteSelectDiretorio : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::RaizTemporaria> raiz;
    std::unique_ptr<Sessao> s;
    // One log serves every test: each new session gets a pointer to it, so it has to outlive the
    // session, which cleanup destroys.
    RegistroErrosMemoria erros;
    fs::path trabalho;

    // The action is queued first because MostraSelectDiretorio does not return until the dialog is
    // closed. For the same reason f must end by closing it, through Selecionar or Alt+F, or the
    // test would hang.
    std::string Escolhe(const std::string& inicio, std::function<void(SelectDiretorio*)> f) {
        s->RetornoSelecao = inicio;
        QuandoModal([f](QWidget* w) { f(qobject_cast<SelectDiretorio*>(w)); });
        return MostraSelectDiretorio(*s);
    }

private slots:
    void init() {
        raiz = std::make_unique<teste::RaizTemporaria>();
        s = std::make_unique<Sessao>();
        raiz->Prepara(*s);
        s->Erros = &erros;
        fs::create_directories(raiz->Dados() / "Modelos");
        // The dot makes this folder look like a file name with an extension, so the tests also
        // show that it is still taken as a folder.
        trabalho = raiz->Base() / "Trabalho.2024";
        fs::create_directories(trabalho / "Balancetes");
        teste::RaizTemporaria::GravaBytes(trabalho / "Modelo.Blt", "x");
    }
    // The session goes before the temporary root that it was prepared on.
    void cleanup() {
        s.reset();
        raiz.reset();
    }

    // The answer is the start folder with a "/" added at the end. The last check makes sure that
    // opening and choosing left no Bruvi.err in it.
    void SelecionaAPastaDeInicio() {
        const std::string r = Escolhe(trabalho.string(), [](SelectDiretorio* j) {
            QVERIFY(j);
            QCOMPARE(j->windowTitle(), QStringLiteral("Selecionar pasta de trabalho"));
            QTest::mouseClick(j->BotaoSelecionar(), Qt::LeftButton);
        });
        QCOMPARE(QString::fromStdString(r), QString::fromStdString(trabalho.string() + "/"));
        QVERIFY(!fs::exists(trabalho / "Bruvi.err"));
    }

    // The start path names a file, so the picker must open on its parent: Trabalho.2024/Modelo.Blt
    // gives Trabalho.2024/.
    void CaminhoDeArquivoComecaNaSuaPasta() {
        const std::string r = Escolhe((trabalho / "Modelo.Blt").string(),
                                      [](SelectDiretorio* j) { j->BotaoSelecionar()->click(); });
        QCOMPARE(QString::fromStdString(r), QString::fromStdString(trabalho.string() + "/"));
    }

    void SubpastaPeloTeclado() {
        const std::string r = Escolhe(trabalho.string(), [this](SelectDiretorio* j) {
            auto* modelo = qobject_cast<QFileSystemModel*>(j->Pastas()->model());
            const QModelIndex pai = modelo->index(QString::fromStdString(trabalho.string()));
            // QFileSystemModel reads folders in the background, so the test waits for the children
            // to arrive. Without them the Down key would have no subfolder to move to.
            QTRY_VERIFY(modelo->rowCount(pai) > 0);
            QTest::keyClick(j->Pastas(), Qt::Key_Down);
            QTest::keyClick(j, Qt::Key_S, Qt::AltModifier);
        });
        QCOMPARE(QString::fromStdString(r), QString::fromStdString((trabalho / "Balancetes").string() + "/"));
    }

    // RetornoSelecao holds the start path on entry, so an empty answer shows that leaving without
    // a choice does not hand that path back.
    void AltFFechaSemEscolha() {
        const std::string r = Escolhe(trabalho.string(), [](SelectDiretorio* j) {
            QTest::keyClick(j, Qt::Key_F, Qt::AltModifier);
        });
        QVERIFY(r.empty());
    }

    // "Sumiu" is never created, so the dialog has to fall back to the Modelos folder that init
    // made under the data root.
    void InicioInexistenteVaiParaModelos() {
        const std::string r = Escolhe((raiz->Base() / "Sumiu").string(),
                                      [](SelectDiretorio* j) { j->BotaoSelecionar()->click(); });
        QCOMPARE(QString::fromStdString(r), QString::fromStdString((raiz->Dados() / "Modelos").string() + "/"));
        const std::string v = Escolhe("", [](SelectDiretorio* j) { j->BotaoSelecionar()->click(); });
        QCOMPARE(QString::fromStdString(v), QString::fromStdString((raiz->Dados() / "Modelos").string() + "/"));
    }

    // Elsewhere the answer is the folder plus "/", but the root already ends in one and adding
    // another would give "//". The dialog is shown without a modal loop, so the click can be made
    // directly.
    void RaizesNoLugarDasUnidades() {
        s->RetornoSelecao.assign(1, '/');
        SelectDiretorio j(*s);
        QCOMPARE(j.Unidades()->itemData(0).toString(), QStringLiteral("/"));
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        // the root comes back with one "/" only
        j.BotaoSelecionar()->click();
        QCOMPARE(QString::fromStdString(s->RetornoSelecao), QStringLiteral("/"));
    }
};

QTEST_MAIN(TesteSelectDiretorio)
#include "select_diretorio_test.moc"
