// The main window's child windows and pop-ups, driven through its tools: the "Janelas" list and
// its check mark, the batch windows, the periodic-functions window, arranging, the wait pop-up of
// every kind, the conversion notes, the file dialog, help and the menu headers. Child windows that
// this version does not have yet are stood in for by plain widgets registered in the catalogue.
#include "data/Arquivos.h"
#include "data/RelatorioErros.h"
#include "platform/Sessao.h"
#include "platform/workbook/Pasta.h"
#include "platform/messages/ServicoMensagens.h"
#include "shell/Aguarde.h"
#include "shell/Comandos.h"
#include "shell/Ferramentas.h"
#include "shell/ui/DialogoArquivoQt.h"
#include "shell/ui/MDISistema.h"
#include "shell/ui/MsgWaita.h"
#include "shell/ui/frmVersao6.h"
#include "shell/ui/verAjuda.h"
#include "shell/ui/verErros.h"
#include "support/RaizTemporaria.h"
#include "support/JanelaTeste.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

using namespace ledra;
using namespace ledra::ui;
namespace fs = std::filesystem;

namespace {

// The widget comes back without a parent, so whoever runs the factory has to take it over. Its
// small fixed size also makes sure that a child window filling the area got that size from the
// shell.
QWidget* FilhaFalsa(const QString& titulo) {
    auto* w = new QWidget;
    w->setWindowTitle(titulo);
    w->resize(240, 160);
    return w;
}

// The ids of the window-list tools after the six fixed ones, and the one that is checked.
QStringList Lista(QMenu* menu) {
    QStringList ids;
    const QList<QAction*> acoes = menu->actions();
    // Index 6 skips the fixed entries, counting the separator, which is an action too. With just
    // the fixed six the loop never runs and the list comes back empty.
    for (qsizetype i = 6; i < acoes.size(); ++i) ids << acoes[i]->objectName();
    return ids;
}
// Returns the id of the checked action, or an empty string when none is checked.
QString Marcada(QMenu* menu) {
    QString marcada;
    for (QAction* a : menu->actions())
        if (a->isChecked()) {
            // This text is no tool id and is not empty, so two marks at once fail a comparison
            // with an id as well as one that expects no mark.
            if (!marcada.isEmpty()) return QStringLiteral("mais de uma");
            marcada = a->objectName();
        }
    return marcada;
}

}  // namespace

// Qt Test runs the private slots on a single object, with init before and cleanup after each, so a
// test starts from a new session, message service and main window. Tests drive the window by
// triggering its tools, then compare three things: the window area, the "Janelas" menu and the
// session's own values. The message service records the numbers it was asked to show, and an empty
// record means that nothing was reported.
class TesteJanelasMDI : public QObject {
    Q_OBJECT

    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<ServicoMensagensRoteiro> mensagens;
    std::unique_ptr<MDISistema> janela;
    // How often the periodic-functions factory ran; reusing the open window must leave it at 1.
    int criadasPeriodicos = 0;
    // ModoFormulario as the factory saw it. It has to be captured there, because the session's
    // value has changed again by the time a test can look.
    long modoAoCriarPeriodicos = 0;

    QMenu* Menu() const { return janela->MenuJanelas(); }

private slots:
    void init() {
        sessao = std::make_unique<Sessao>();
        mensagens = std::make_unique<ServicoMensagensRoteiro>();
        // The session only borrows this pointer, so the service has to live as long as the session
        // does.
        sessao->Mensagens = mensagens.get();
        janela = std::make_unique<MDISistema>(*sessao);
        janela->MostraJanela();
        // The test object is shared by the slots, so a count left by an earlier test would carry
        // over without this.
        criadasPeriodicos = 0;
        CatalogoJanelas& c = janela->Catalogo();
        c.RegistraJanela("EditarPlano", [](int, QWidget*) { return FilhaFalsa("Plano de Contas"); });
        // The title built here differs on purpose from the caption the batch test expects: batch 3
        // would give "Lote 3" here, while its list tool must read "Lançamentos: Lote 003". That
        // caption therefore has to come from the shell.
        c.RegistraJanela("EditarLance", [](int id, QWidget*) { return FilhaFalsa(QString("Lote %1").arg(id)); });
        c.RegistraJanela("prnDiario", [](int, QWidget*) { return FilhaFalsa("Diário"); });
        c.RegistraJanela("verTextos", [](int, QWidget*) { return FilhaFalsa("Texto"); });
        c.RegistraJanela("EditarPeriodicos", [this](int, QWidget*) {
            ++criadasPeriodicos;
            modoAoCriarPeriodicos = sessao->ModoFormulario;
            QWidget* w = FilhaFalsa("Funções periódicas");
            // A child of the widget, so findChild can reach it and it is deleted along with the
            // window. It must be checkable, since an action that is not can never report itself as
            // checked.
            auto* provisao = new QAction(w);
            provisao->setObjectName("ID_10");
            provisao->setCheckable(true);
            return w;
        });
    }
    void cleanup() {
        // The main window goes first because it was built on a reference to the session, and the
        // session goes before the message service it points to.
        janela.reset();
        sessao.reset();
        mensagens.reset();
    }

    void FerramentasDoMenuEDaBarra() {
        // every command of the table and every menu tool, keyed by its id
        QVERIFY(janela->Ferramenta("ID_001"));
        QCOMPARE(janela->Ferramenta("ID_001")->text(), QStringLiteral("&Empresa fonte de trabalho"));
        QCOMPARE(janela->Ferramenta("ID_001")->property("categoria").toString(), QStringLiteral("Seleção"));
        QCOMPARE(janela->Ferramenta("ID_048")->text(), QStringLiteral("&Dados básico do sistema"));
        QCOMPARE(janela->Ferramenta("ID_mnuJanelas")->text(), QStringLiteral("&Janelas"));
        QCOMPARE(janela->Ferramenta("ID_199")->property("categoria").toString(), QStringLiteral("Janelas"));
        const QStringList fixas = {"ID_194", "ID_195", "ID_196", "ID_197", "", "ID_199"};
        QStringList vistas;
        // A separator is written as an empty string, which is what the fifth entry of the expected
        // list stands for.
        for (QAction* a : Menu()->actions()) vistas << (a->isSeparator() ? QString() : a->objectName());
        QCOMPARE(vistas, fixas);
        QVERIFY(janela->BarraDeFerramentas()->actions().contains(janela->Ferramenta("ID_033")));
        // the windows built so far are in the catalogue under the command table's names
        for (const char* nome : {"SelectEmpresa", "SelectPeriodo", "SelectMoeda", "SelectLote", "frmStatus", "SelectCodigo"})
            QVERIFY2(janela->Catalogo().Modal(nome), nome);

        // the engine's tool states show on the actions, without dispatching anything
        sessao->FerramentasPrincipal->Habilita("ID_033", false);
        // The change was made on the session's tool registry, not on the action, so this shows
        // that the registry's state reaches the Qt action.
        QVERIFY(!janela->Ferramenta("ID_033")->isEnabled());
        sessao->FerramentasPrincipal->Mostra("ID_178", false);
        QVERIFY(!janela->Ferramenta("ID_178")->isVisible());
        // Running a command leaves its number in ModoFormulario, so starting from 0 gives the
        // check below something to detect: marking ID_001 must not run it.
        sessao->ModoFormulario = 0;
        sessao->FerramentasPrincipal->Marca("ID_001", true);
        QVERIFY(janela->Ferramenta("ID_001")->isChecked());
        QCOMPARE(sessao->ModoFormulario, 0L);
    }

    // Every command tool shows a picture of its own (no two alike) and its caption as the tool
    // tip; a window's list tool shows the picture of its command.
    void CadaComandoComFiguraPropria() {
        // Keyed by the raw pixels of the icon, with the id of the first command that used them as
        // the value.
        std::map<QByteArray, QString> vistas;
        for (const Comando& c : Comandos()) {
            QAction* acao = janela->Ferramenta(c.id);
            QVERIFY2(acao && !acao->icon().isNull(), c.id);
            QCOMPARE(acao->toolTip(), QString::fromUtf8(c.legenda).remove('&'));
            // One fixed format makes the bytes comparable between icons. At 32 bits a pixel the
            // rows need no padding, so no undefined filler bytes get into the key.
            QImage figura = acao->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
            const QByteArray bytes(reinterpret_cast<const char*>(figura.constBits()), figura.sizeInBytes());
            // emplace leaves an existing entry alone, so on a clash "onde" still names the earlier
            // command and the failure message can show both ids.
            const auto [onde, nova] = vistas.emplace(bytes, QString::fromLatin1(c.id));
            QVERIFY2(nova, qPrintable(QStringLiteral("%1 = %2").arg(c.id, onde->second)));
        }
        // ID_533 exists only while window 33 is open, so the command has to run before the two
        // pictures can be compared.
        janela->Ferramenta("ID_033")->trigger();
        QCOMPARE(janela->Ferramenta("ID_533")->icon().pixmap(24, 24).toImage(),
                 janela->Ferramenta("ID_033")->icon().pixmap(24, 24).toImage());
    }

    void CabecalhoDeMenuSoZeraOsValoresDePassagem() {
        // Both values start away from their reset state; otherwise the checks below would pass
        // even if the header did nothing.
        sessao->IndiceSelecao = 5;
        sessao->AbertoParaEdicao = true;
        QMenu* selecao = janela->Ferramenta("ID_201")->menu();
        QVERIFY(selecao);
        // Emitting the signal stands for the user opening the menu, without putting a real pop-up
        // on the screen.
        emit selecao->aboutToShow();
        QCOMPARE(sessao->IndiceSelecao, 0L);
        QVERIFY(!sessao->AbertoParaEdicao);
        // The header behaves like a command in one respect: its own number, 201, becomes the mode.
        QCOMPARE(sessao->ModoFormulario, 201L);
        QVERIFY(mensagens->chamadas.empty());
    }

    void MesmaJanelaDuasVezesUmaEntrada() {
        janela->Ferramenta("ID_033")->trigger();
        janela->Ferramenta("ID_033")->trigger();
        QCOMPARE(janela->Area()->subWindowList().size(), 1);
        // A list tool's number is the window's number plus 500: 33 gives ID_533, 111 gives ID_611,
        // 181 gives ID_681. Batch windows opened through an ID_9xx tool keep that id instead.
        QCOMPARE(Lista(Menu()), QStringList{"ID_533"});
        QCOMPARE(janela->Ferramenta("ID_533")->text(), QStringLiteral("Plano de Contas"));
        QCOMPARE(janela->Ferramenta("ID_533")->property("grupo").toString(), QStringLiteral("WindowList"));
        QCOMPARE(janela->Ferramenta("ID_533")->property("categoria").toString(), QStringLiteral("Janelas"));
        QCOMPARE(Marcada(Menu()), QStringLiteral("ID_533"));
        // The list entry lives in two places, as a Qt action and in the session's registry. Both
        // must gain it, carry the mark and lose it together.
        QVERIFY(sessao->FerramentasPrincipal->Existe("ID_533"));
        QVERIFY(sessao->FerramentasPrincipal->Estado("ID_533").marcada);

        // closing the only listed window leaves the six fixed tools and no mark
        // (at once, while the closed window still waits to be deleted)
        janela->JanelaFilha(33)->close();
        QVERIFY(!janela->JanelaFilha(33));
        QCOMPARE(Menu()->actions().size(), 6);
        QCOMPARE(Marcada(Menu()), QString());
        QVERIFY(!janela->Ferramenta("ID_533"));
        QVERIFY(!sessao->FerramentasPrincipal->Existe("ID_533"));
    }

    void MarcaSegueAJanelaAtivaEAListaTrazDeVolta() {
        janela->Ferramenta("ID_033")->trigger();
        janela->Ferramenta("ID_111")->trigger();
        janela->Ferramenta("ID_181")->trigger();
        // Entries follow the order in which the windows were opened.
        QCOMPARE(Lista(Menu()), (QStringList{"ID_533", "ID_611", "ID_681"}));
        QCOMPARE(janela->Ferramenta("ID_681")->text(), QStringLiteral("&Visualizar Arquivo Texto"));
        QCOMPARE(Marcada(Menu()), QStringLiteral("ID_681"));

        // Activation goes through the window area here rather than through a tool, so the mark has
        // to follow the area's own change of active window.
        janela->Area()->setActiveSubWindow(janela->JanelaFilha(33));
        QCOMPARE(Marcada(Menu()), QStringLiteral("ID_533"));

        // the list tool brings its window back, minimised or not
        janela->JanelaFilha(111)->showMinimized();
        janela->Ferramenta("ID_611")->trigger();
        QVERIFY(!janela->JanelaFilha(111)->isMinimized());
        QCOMPARE(janela->Area()->currentSubWindow(), janela->JanelaFilha(111));
        QCOMPARE(Marcada(Menu()), QStringLiteral("ID_611"));
        // Still three: the list tool restored the minimised window and did not create another.
        QCOMPARE(janela->Area()->subWindowList().size(), 3);

        // the unload of every window empties the list
        janela->UnloadTudo();
        // No event loop runs in between, so the unload has to take the windows out of the area
        // before it returns.
        QVERIFY(janela->Area()->subWindowList().isEmpty());
        QCOMPARE(Menu()->actions().size(), 6);
    }

    // Follows the batch limit, which is the highest batch number among the open batch windows.
    // Opening 3 and then 12 moves it from 0 to 3 to 12; closing 12 drops it to 3 and closing 3
    // drops it to 0.
    void JanelasDeLoteCrescemEEncolhem() {
        QCOMPARE(janela->LimiteJanelasLote(), 0);
        // The batch number is what follows 900: ID_903 opens batch 3 and ID_912 opens batch 12.
        janela->Clique("ID_903");
        QCOMPARE(janela->LimiteJanelasLote(), 3);
        QCOMPARE(janela->Ferramenta("ID_903")->text(), QStringLiteral("Lançamentos: Lote 003"));
        janela->Clique("ID_912");
        QCOMPARE(janela->LimiteJanelasLote(), 12);
        QVERIFY(janela->JanelaLote(12));
        janela->Ferramenta("ID_037")->trigger();
        QCOMPARE(sessao->LoteAtual, 0);
        QVERIFY(janela->JanelaLote(0));
        // Batch 0 is opened by the ordinary command 37, so it is listed under the 500 rule as
        // ID_537, not as an ID_9xx entry.
        QCOMPARE(Lista(Menu()), (QStringList{"ID_903", "ID_912", "ID_537"}));
        QCOMPARE(janela->Ferramenta("ID_537")->text(), QStringLiteral("Lançamentos: Lote 000"));

        // closing batch 12 while batch 3 stays: 0..3
        janela->JanelaLote(12)->close();
        // The limit falls to the highest batch still open, not by one: batches 0 and 3 remain.
        QCOMPARE(janela->LimiteJanelasLote(), 3);
        QCOMPARE(Lista(Menu()), (QStringList{"ID_903", "ID_537"}));
        // the window of batch 3 again, not a second one
        janela->Clique("ID_903");
        QCOMPARE(janela->Area()->subWindowList().size(), 2);
        // the last batch window closed: back to element 0 only
        janela->JanelaLote(3)->close();
        // Batch 0 is still open at this point, so a limit of 0 does not mean that no batch window
        // exists.
        QCOMPARE(janela->LimiteJanelasLote(), 0);
    }

    void FuncoesPeriodicasUmaJanelaSo() {
        // Commands 51 and 52 share one window, number 50. The factory sees the mode of the command
        // that was used, 51 here, so it can tell which function was asked for.
        janela->Ferramenta("ID_051")->trigger();
        QCOMPARE(criadasPeriodicos, 1);
        QCOMPARE(modoAoCriarPeriodicos, 51L);
        QVERIFY(janela->JanelaFilha(50));
        // This pointer is used again after the second command, which works only because that
        // command reuses the same widget.
        auto* provisao = janela->JanelaFilha(50)->widget()->findChild<QAction*>("ID_10");
        QVERIFY(!provisao->isChecked());

        janela->Ferramenta("ID_052")->trigger();
        QCOMPARE(criadasPeriodicos, 1);
        // Command 52 finds the window open and checks the ID_10 action inside it instead of
        // building a second window.
        QVERIFY(provisao->isChecked());
        // Once the command is done the mode is the shared window's number, 50, and no longer the
        // 52 that was clicked.
        QCOMPARE(sessao->ModoFormulario, 50L);
        QCOMPARE(Lista(Menu()), QStringList{"ID_550"});
        QCOMPARE(janela->Ferramenta("ID_550")->text(), QStringLiteral("Funções periódicas"));

        // its list tool brings it back; closing it removes ID_550
        janela->Clique("ID_550");
        QCOMPARE(criadasPeriodicos, 1);
        janela->JanelaFilha(50)->close();
        QCOMPARE(Menu()->actions().size(), 6);
    }

    void JanelaQueNaoExisteAindaNaoQuebra() {
        // Taking the name out of the catalogue leaves command 94 with no window to build, whatever
        // the catalogue held before.
        janela->Catalogo().Remove("pcsAgrupar");
        janela->Ferramenta("ID_094")->trigger();
        // The command answers with message 5000 alone and leaves both the window area and the list
        // as they were.
        QCOMPARE(mensagens->Numeros(), (std::vector<int>{5000}));
        QVERIFY(janela->Area()->subWindowList().isEmpty());
        QCOMPARE(Menu()->actions().size(), 6);
    }

    void JanelaNaoBloqueanteUmaSo() {
        int criadas = 0;
        // The factory holds a reference to a local counter, so it may run only while this slot
        // does. The next test gets a new window and a new catalogue.
        janela->Catalogo().RegistraJanela("frmCalendario", [&](int, QWidget*) {
            ++criadas;
            return FilhaFalsa("Calendário");
        });
        janela->Ferramenta("ID_183")->trigger();
        janela->Ferramenta("ID_183")->trigger();
        QCOMPARE(criadas, 1);
        // A QPointer turns null when its widget is destroyed, so the last check proves that the
        // calendar was deleted and not merely hidden.
        QPointer<QWidget> calendario = janela->JanelaDona("frmCalendario");
        // It is a window of its own, outside the MDI area, although the main window is its parent.
        QVERIFY(calendario && calendario->isVisible() && calendario->isWindow());
        QCOMPARE(calendario->parentWidget(), static_cast<QWidget*>(janela.get()));
        janela->UnloadMEs();
        QVERIFY(!calendario);
    }

    // Each child window opens at the top left of the window area, as large as the area less a
    // caption's height; the batch covers less a frame's thickness, the text viewer less 60 twips.
    // Opened one after the other, each covers the area the same way.
    void FilhasAbremNoCantoComOTamanhoDaArea() {
        janela->Catalogo().RegistraJanela("EditarLote", [](int, QWidget*) { return FilhaFalsa("Capa de Lotes"); });
        janela->resize(1280, 800);
        // Lets the resize and layout events run first; the area measured next would otherwise
        // still have its old size.
        QCoreApplication::processEvents();
        const QSize area = janela->Area()->viewport()->size();
        // The session keeps these heights in twips, at 15 to a pixel. The text viewer's 60 twips
        // are therefore the margin of 4 in the table below.
        const int titulo = static_cast<int>(sessao->AlturaTitulo / 15);
        const int moldura = static_cast<int>(sessao->AlturaMoldura / 15);
        // With margins of zero the size check could not tell a shell that subtracts them from one
        // that does not.
        QVERIFY(titulo > 0 && moldura > 0);
        const struct {
            const char* ferramenta;
            int idJanela;
            int margem;
        } casos[] = {{"ID_033", 33, titulo}, {"ID_038", 38, moldura}, {"ID_111", 111, titulo}, {"ID_181", 181, 4},
                     {"ID_903", 903, titulo}};
        for (const auto& c : casos) {
            janela->Clique(c.ferramenta);
            QMdiSubWindow* filha = janela->JanelaFilha(c.idJanela);
            QVERIFY2(filha, c.ferramenta);
            // With an area of 1200 by 700, the text viewer must be 1196 by 696. The earlier
            // windows stay open through the loop, so a cascading offset on a later one would show
            // up here.
            QCOMPARE(filha->geometry(), QRect(0, 0, area.width() - c.margem, area.height() - c.margem));
            QCOMPARE(janela->Area()->currentSubWindow(), filha);
        }
    }

    void OrganizaLadoALadoUmaSobreAOutraEIcones() {
        janela->resize(900, 700);
        janela->Ferramenta("ID_033")->trigger();
        janela->Ferramenta("ID_111")->trigger();
        QMdiSubWindow* plano = janela->JanelaFilha(33);
        QMdiSubWindow* diario = janela->JanelaFilha(111);
        const QRect area = janela->Area()->viewport()->rect();

        janela->Ferramenta("ID_194")->trigger();  // side by side
        // Halves are whole-number divisions, so with an odd width of 901 the first window is 450
        // wide and the second starts at 450.
        QCOMPARE(plano->geometry(), QRect(0, 0, area.width() / 2, area.height()));
        QCOMPARE(diario->geometry().left(), area.width() / 2);
        QCOMPARE(diario->geometry().height(), area.height());

        janela->Ferramenta("ID_195")->trigger();  // one above the other
        QCOMPARE(plano->geometry(), QRect(0, 0, area.width(), area.height() / 2));
        QCOMPARE(diario->geometry().top(), area.height() / 2);

        janela->Ferramenta("ID_196")->trigger();  // cascade
        QVERIFY(diario->geometry().topLeft() != plano->geometry().topLeft());

        plano->showMinimized();
        diario->showMinimized();
        janela->Ferramenta("ID_197")->trigger();  // icons along the bottom
        // QRect counts its bottom as top + height - 1, so an icon touching the lower edge of an
        // area 600 high has its bottom at 599.
        QCOMPARE(plano->geometry().bottom(), area.height() - 1);
        QCOMPARE(plano->geometry().left(), 0);
        // The first icon starts at 0, so its width is also the position where the second one must
        // begin.
        QCOMPARE(diario->geometry().left(), plano->geometry().width());

        // without a child window nothing happens (and nothing fails)
        janela->UnloadTudo();
        janela->Ferramenta("ID_194")->trigger();
        QVERIFY(mensagens->chamadas.empty());
    }

    void AguardeDeCadaTipo() {
        QCOMPARE(sessao->Aguarde != nullptr, true);
        sessao->TextoAguarde = "Lendo o arquivo";
        // Kind 8 shows the session's own text behind the "=> " prefix; the other kinds tested here
        // have fixed wording.
        MostraAguarde(*sessao, 8);
        MsgWaita* w = janela->Aguarde();
        QVERIFY(w && w->isVisible());
        QVERIFY(sessao->AguardeAberto);
        QCOMPARE(w->windowTitle(), QStringLiteral("Processando..."));
        QCOMPARE(w->Label01()->text(), QStringLiteral("=> Lendo o arquivo"));
        QCOMPARE(w->Label02()->text(), QStringLiteral("( Aguarde o final do processo )"));
        QVERIFY(!w->Cancelar());

        // a second kind replaces the pop-up: one window, the second texts
        MostraAguarde(*sessao, 3);
        // findChildren also finds a pop-up that is only waiting to be deleted, so the old one must
        // be gone by the time the new one is up.
        QCOMPARE(janela->findChildren<MsgWaita*>().size(), 1);
        QCOMPARE(janela->Aguarde()->Label01()->text(), QStringLiteral("=> Montando Relatório"));

        // Kind 0 shows nothing: it closes the pop-up, lowers the session's flag and empties the
        // text, so that a later wait does not start with an old one.
        MostraAguarde(*sessao, 0);
        QVERIFY(!janela->Aguarde());
        QCOMPARE(janela->findChildren<MsgWaita*>().size(), 0);
        QVERIFY(!sessao->AguardeAberto);
        QCOMPARE(sessao->TextoAguarde, std::string());

        struct Caso {
            int tipo;
            const char* linha;
        } casos[] = {{1, "=> Importando Dados"}, {5, "=> Gerando Arquivo Xls"}, {6, "=> Gerando Arquivo Txt"}};
        for (const Caso& c : casos) {
            MostraAguarde(*sessao, c.tipo);
            QCOMPARE(janela->Aguarde()->Label01()->text(), QString::fromUtf8(c.linha));
        }

        // printing: its own title, the cancel button, and the request it raises
        sessao->TextoAguarde.clear();
        MostraAguarde(*sessao, 9);
        // Fetched again because the pop-up that "w" pointed to was closed above.
        w = janela->Aguarde();
        QCOMPARE(w->windowTitle(), QStringLiteral("Imprimindo..."));
        QCOMPARE(w->Label01()->text(), QStringLiteral("=> Emitindo Páginas do Relatório"));
        QCOMPARE(w->Label02()->text(), QStringLiteral("( Aguarde o final do processo, ou cancele )"));
        QVERIFY(w->Cancelar());
        QVERIFY(!sessao->Aguarde->CancelamentoPedido());
        QTest::mouseClick(w->Cancelar(), Qt::LeftButton);
        // The button only records a request, and the running job is expected to poll for it.
        QVERIFY(sessao->Aguarde->CancelamentoPedido());
        QVERIFY(janela->Aguarde());  // the run closes it, not the button
        MostraAguarde(*sessao, 0);
        // Closing also clears the request; the next run would otherwise begin already cancelled.
        QVERIFY(!sessao->Aguarde->CancelamentoPedido());
    }

    void NotasDeConversaoModais() {
        QStringList textos;
        bool modal = false;
        bool dialogoImpressao = false;
        // The hook has to be in place before the notes are shown, because that call returns only
        // once the dialog has been closed from inside the hook.
        teste::QuandoAbrir<frmVersao6>([&](frmVersao6* notas) {
            modal = notas->isModal();
            for (int i = 1; i <= 4; ++i)
                textos << notas->findChild<QLabel*>(QStringLiteral("lblTexto%1").arg(i))->text();
            // the notes panel draws the same picture every time it is painted
            const QImage a = notas->picOBS()->grab().toImage();
            const QImage b = notas->picOBS()->grab().toImage();
            // A failed QCOMPARE in here would only leave the lambda, so a failure empties the list
            // instead and the comparison of the four texts further down reports it.
            if (a != b) textos.clear();
            // printing with its dialog cancelled: the notes stay, no message
            teste::QuandoAbrir<QPrintDialog>([&](QPrintDialog* d) {
                dialogoImpressao = true;
                d->reject();
            });
            // The click stays inside the print dialog until that dialog closes, so its own hook is
            // registered first, nested in this one.
            QTest::mouseClick(notas->ssExecutar(), Qt::LeftButton);
            if (!notas->isVisible()) textos.clear();
            // Closes the notes, which lets the call that opened them return.
            QTest::mouseClick(notas->ssFechar(), Qt::LeftButton);
        });
        sessao->MostraNotasConversao();
        QVERIFY(modal);
        QVERIFY(dialogoImpressao);
        QVERIFY(mensagens->chamadas.empty());
        QCOMPARE(textos, (QStringList{"1. DIAGNOSTICAR ", "2. RECUPERAR SALDOS", "3. SOMATÓRIA DOS SALDOS INICIAIS",
                                      "4. CONTABILIZAR"}));
        // A second instance that is never shown, used to read the sheet behind the notes panel by
        // row and column.
        frmVersao6 notas;
        QCOMPARE(notas.windowTitle(), QStringLiteral("ATENÇÃO:  Siga os procedimentos abaixo"));
        QCOMPARE(QString::fromStdString(notas.F1Book1().TextRC(1, 1)), QStringLiteral("PROCEDIMENTOS "));
        QCOMPARE(QString::fromStdString(notas.F1Book1().TextRC(6, 2)),
                 QStringLiteral("( Menu Processos -> Processar lançamentos )"));
    }

    void DialogoDeArquivosDeModelo() {
        teste::RaizTemporaria raiz;
        raiz.Prepara(*sessao);
        // The folders have to exist, since a file dialog cannot start in a directory that is not
        // there.
        fs::create_directories(raiz.Programa() / "Modelos");
        fs::create_directories(raiz.Dados() / "Textos");
        // Entry 2 of the user's preferences holds the folder for texts. Joining an empty last part
        // gives the path a trailing separator.
        sessao->PreferenciasUsuario[2] = (raiz.Dados() / "Textos" / "").string();

        // save of a tax-provision model: starts in the program's Modelos folder proposing its name;
        // closed without a new choice: nothing
        QString pasta, proposto, filtro;
        teste::QuandoAbrir<QFileDialog>([&](QFileDialog* d) {
            pasta = d->directory().absolutePath();
            // Reads the file name box as a child widget, which works only with Qt's own dialog and
            // not with the platform's.
            proposto = d->findChild<QLineEdit*>()->text();
            filtro = d->selectedNameFilter();
            d->reject();
        });
        // The proposed path lies in a folder "x" that the test never creates. Only its file name
        // may be used, while the starting folder comes from the program's Modelos; rejecting the
        // dialog gives an empty string.
        QCOMPARE(EscolheArquivoModelo(*sessao, false, (raiz.Base() / "x" / "Modelo1.Prv").string(), "PRV"),
                 std::string());
        QCOMPARE(pasta, QString::fromStdString((raiz.Programa() / "Modelos").string()));
        QCOMPARE(proposto, QStringLiteral("Modelo1.Prv"));
        QCOMPARE(filtro, QStringLiteral("Provisão de Impostos (*.Prv)"));

        // a text file typed without extension comes back with the kind's
        teste::QuandoAbrir<QFileDialog>([&](QFileDialog* d) {
            QLineEdit* nome = d->findChild<QLineEdit*>();
            nome->setText("nota");
            QTest::keyClick(nome, Qt::Key_Return);
        });
        const std::string nota = EscolheArquivoModelo(*sessao, false, "", "TXT");
        // "nota" gains ".Txt", spelled as the kind's extension and not as the "TXT" passed in, and
        // lands in the texts folder from the preferences.
        QCOMPARE(QString::fromStdString(nota), QString::fromStdString((raiz.Dados() / "Textos" / "nota.Txt").string()));

        // The input alternates caption and patterns between bars, so four parts make two filters.
        // Semicolons between patterns become the spaces that Qt expects.
        QCOMPARE(DialogoArquivoQt::FiltrosQt("Exportação|*.Exp|Tudo|*.a;*.b"),
                 (QStringList{"Exportação (*.Exp)", "Tudo (*.a *.b)"}));
    }

    void VisorDeErrosForaDaListaDeJanelas() {
        const int antes = static_cast<int>(Menu()->actions().size());
        bool abriu = false;
        teste::QuandoAbrir<verErros>([&](verErros* v) {
            abriu = true;
            // Retries while events are processed, so the title may be set shortly after the viewer
            // appears.
            QTRY_COMPARE(v->windowTitle(), QStringLiteral("/tmp/nada.Txt"));
            // Compared while the viewer is still open, the only moment at which a wrong list entry
            // would be visible.
            QCOMPARE(static_cast<int>(Menu()->actions().size()), antes);
            v->Clique("ID_Sair");
        });
        MostraRelatorioErros(*sessao, "/tmp/nada.Txt");
        QVERIFY(abriu);
        // The braces make a list holding the one number 21, not a vector of 21 zeros.
        QCOMPARE(mensagens->Numeros(), std::vector<int>{21});
        QVERIFY(janela->Area()->subWindowList().isEmpty());
    }

    void AjudaAbreOArquivoOuDizQueNaoHa() {
        teste::RaizTemporaria raiz;
        // The path points into the temporary folder, where no such file exists yet, so the first
        // trigger takes the branch without a help file.
        sessao->ArquivoAjuda = (raiz.Programa() / "Ledra.htm").string();
        janela->Ferramenta("ID_193")->trigger();
        QVERIFY(!janela->Ajuda());
        // no help file: the command says so (5350)
        QCOMPARE(mensagens->Numeros(), std::vector<int>{5350});
        // Empties the record so that the check after the second trigger sees only what that one
        // reported.
        mensagens->Limpa();

        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the help command reads it.
        std::ofstream(sessao->ArquivoAjuda) << "<html><body><h1>Índice da Ajuda</h1></body></html>";
        janela->Ferramenta("ID_193")->trigger();
        QVERIFY(janela->Ajuda() && janela->Ajuda()->isVisible());
        QVERIFY(janela->Ajuda()->Navegador()->toPlainText().contains(QStringLiteral("Índice da Ajuda")));
        QVERIFY(mensagens->chamadas.empty());
        QPointer<verAjuda> ajuda = janela->Ajuda();
        janela->FechaAjuda();
        // FechaAjuda must delete the help window before it returns, since no events are processed
        // before this check.
        QVERIFY(!ajuda);
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TesteJanelasMDI)
#include "janelas_mdi_test.moc"
