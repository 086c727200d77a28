// The text viewer on screen, opened from the main window and driven as a person would: the first
// Open dialog, typing, the save question at closing, the keys that do not change the text, zoom,
// the font, minimising, the pop-up menu, find and replace, and the rights that allow writing.
// The file dialog is scripted; the files are checked byte for byte.
#include "data/Arquivos.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/workbook/ui/AjudantesGrade.h"
#include "platform/workbook/ui/DialogoFonte.h"
#include "shell/Aguarde.h"
#include "shell/ui/MDISistema.h"
#include "support/DireitosTeste.h"
#include "support/JanelaTeste.h"
#include "support/RaizTemporaria.h"
#include "tools/ui/DialogoProcuraTexto.h"
#include "tools/ui/verTextos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <memory>
#include <vector>

using namespace ledra;
using namespace ledra::ui;
using namespace ledra::teste;
namespace fs = std::filesystem;

namespace {

// Stands in for the file dialog. A cancelled request hands back the name it came with, so the
// viewer tells a cancel from a choice only by what Mostra returns. The counter rises before the
// answer is looked up, so cancelled requests count too.
class DialogoRoteiro : public DialogoArquivo {
public:
    std::vector<std::string> respostas;  // in order; "" or none left: cancelled
    int pedidos = 0;
    std::string Mostra(const PedidoArquivo& pedido) override {
        ++pedidos;
        if (respostas.empty()) return pedido.nomeArquivo;
        // The answer is copied before the erase, which would leave a reference to the front
        // element dangling.
        std::string r = respostas.front();
        respostas.erase(respostas.begin());
        return r.empty() ? pedido.nomeArquivo : r;
    }
};

// Keeps the subtitle of each wait window asked for and shows nothing. Closing records nothing, so
// a test that counts the lines of one action clears the list just before it.
class AguardeRoteiro : public JanelaAguarde {
public:
    std::vector<std::string> linhas;
    void Abre(const TextosAguarde& t) override { linhas.push_back(t.subtitulo); }
    void Fecha() override {}
};

}  // namespace

// One object serves all the test functions, so init rebuilds the folder, the session and the main
// window and empties the scripts each time. The session holds plain pointers to the three scripted
// services; they are members of this object and outlive it.
class TesteVerTextos : public QObject {
    Q_OBJECT

    std::unique_ptr<RaizTemporaria> raiz;
    std::unique_ptr<Sessao> s;
    ServicoMensagensRoteiro mensagens;
    DialogoRoteiro dialogo;
    AguardeRoteiro aguarde;
    std::unique_ptr<MDISistema> janela;

    fs::path Textos() const { return raiz->Dados() / "Textos"; }

    // Command 181 from the main window; waits for the first activation (its Open dialog).
    verTextos* Abre() {
        janela->Ferramenta("ID_181")->trigger();
        QMdiSubWindow* filha = janela->JanelaFilha(181);
        if (!filha) return nullptr;
        auto* v = qobject_cast<verTextos*>(filha->widget());
        // The viewer is not ready when the trigger returns, so the event loop has to turn, for two
        // seconds at most. The result is dropped because the return below asks again: a null
        // pointer means no window, another type of window, or one not ready in time.
        if (v) (void)QTest::qWaitFor([v] { return v->Preparada(); }, 2000);
        return v && v->Preparada() ? v : nullptr;
    }
    // Types as a keyboard does, accented letters and symbols included.
    void Digita(verTextos* v, const QString& texto, Qt::KeyboardModifiers m = Qt::NoModifier) {
        for (QChar c : texto) {
            // keyClick takes a plain char, which is enough for ASCII. Other characters need an
            // event built by hand, with the character carried as the event's text.
            if (c.unicode() < 128) {
                QTest::keyClick(v->TX(), c.toLatin1(), m);
                continue;
            }
            // Qt's key codes for Latin-1 letters are those of the capitals: "ç" (U+00E7) goes as
            // U+00C7. The arrow "→" (U+2192) lies beyond 0xFF, so it goes as an unknown key and
            // only its text says what was typed.
            const int tecla = c.toUpper().unicode() <= 0xFF ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
            QKeyEvent aperta(QEvent::KeyPress, tecla, m, QString(c));
            QApplication::sendEvent(v->TX(), &aperta);
            QKeyEvent solta(QEvent::KeyRelease, tecla, m, QString(c));
            QApplication::sendEvent(v->TX(), &solta);
        }
    }

private slots:
    void init() {
        raiz = std::make_unique<RaizTemporaria>();
        s = std::make_unique<Sessao>();
        raiz->Prepara(*s);
        s->DireitosUsuario = TodosOsDireitos({1});
        // Joining an empty name leaves the folder with a separator at its end. The tests look for
        // a new file, NovoArq.Txt, in this folder.
        s->PreferenciasUsuario[2] = (Textos() / "").string();
        mensagens.chamadas.clear();
        mensagens.respostas.clear();
        dialogo.respostas.clear();
        dialogo.pedidos = 0;
        aguarde.linhas.clear();
        // The services are in place before the main window is built on this session, so nothing it
        // does can find them unset.
        s->Mensagens = &mensagens;
        s->Dialogo = &dialogo;
        s->Aguarde = &aguarde;
        janela = std::make_unique<MDISistema>(*s);
        janela->MostraJanela();
    }
    void cleanup() {
        // A test may leave a changed text open. No as the standing answer lets the window unload
        // without writing; Ok is put back at the end for the next test.
        mensagens.respostaPadrao = RespostaNao;
        if (janela) janela->UnloadTudo();
        // The window was built on the session and the session was prepared from the temporary
        // folder, so they go in the reverse order of their making.
        janela.reset();
        s.reset();
        raiz.reset();
        mensagens.respostaPadrao = RespostaOk;
    }

    void PrimeiroAbrirCanceladoEFecharPerguntaESalva() {
        // Starts without the folder: the save at the end must still leave NovoArq.Txt in it.
        fs::remove_all(Textos());
        verTextos* v = Abre();
        QVERIFY(v);
        QCOMPARE(dialogo.pedidos, 1);
        QCOMPARE(v->windowTitle(), QStringLiteral("Arquivo Texto - [NovoArq.Txt]"));
        QVERIFY(v->TX()->toPlainText().isEmpty());
        QCOMPARE(v->TX()->objectName(), QStringLiteral("TX"));
        QVERIFY(janela->Ferramenta("ID_681"));
        QCOMPARE(janela->Ferramenta("ID_681")->text(), QStringLiteral("&Visualizar Arquivo Texto"));
        QCOMPARE(v->Pagina(), QStringLiteral("Página 1"));

        Digita(v, "a");
        QVERIFY(v->Regras().TextoAlterado());
        mensagens.respostas = {RespostaSim};
        janela->JanelaFilha(181)->close();
        QVERIFY(mensagens.Mostrou(5660));
        QCOMPARE(mensagens.chamadas.back().texto, std::string("O arquivo NovoArq.Txt foi alterado. Deseja salvar as alterações?"));
        // Read straight after close returns, with no waiting: the save is over by then. The child
        // window itself goes only later, hence the retry on the next check.
        QCOMPARE(RaizTemporaria::LeBytes(Textos() / "NovoArq.Txt"), std::string("a"));
        QTRY_VERIFY(!janela->JanelaFilha(181));
        QVERIFY(!janela->Ferramenta("ID_681"));
    }

    void AbreArquivoEGravaNaSuaCodificacao() {
        const fs::path arquivo = Textos() / "Notas.Txt";
        fs::create_directories(Textos());
        // The file has CR LF line ends and the editor shows plain LF; the bytes compared at the
        // end show that CR LF comes back on writing.
        RaizTemporaria::GravaBytes(arquivo, "Linha 1\r\nLinha 2\r\n");
        dialogo.respostas = {arquivo.string()};
        verTextos* v = Abre();
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Arquivo Texto - [Notas.Txt]"));
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("Linha 1\nLinha 2\n"));
        QCOMPARE(aguarde.linhas, std::vector<std::string>{"=> Lendo Arquivo Texto..."});
        QVERIFY(!v->Regras().TextoAlterado());

        // the status bar follows the insertion point
        QTest::keyClick(v->TX(), Qt::Key_Down);
        QTest::keyClick(v->TX(), Qt::Key_End);
        QCOMPARE(v->Linha(), QStringLiteral("Linha 2"));
        // Columns count from 1: "Linha 2" has seven characters, so the insertion point after the
        // last one is at column 8.
        QCOMPARE(v->Coluna(), QStringLiteral("Coluna 8"));
        QVERIFY(!v->Regras().TextoAlterado());

        Digita(v, QStringLiteral("ç"));
        mensagens.respostas = {RespostaSim};
        janela->JanelaFilha(181)->close();
        // The letter goes in before the line end as the single byte E7; in UTF-8 it would be the
        // two bytes C3 A7.
        QCOMPARE(RaizTemporaria::LeBytes(arquivo), std::string("Linha 1\r\nLinha 2\xE7\r\n"));
    }

    void GravacaoQueFalhaMantemAJanelaEAsEdicoes() {
        verTextos* v = Abre();
        QVERIFY(v);
        // The arrow has no code in a one-byte Western encoding such as the one the previous test
        // writes, and the save is expected to fail on it.
        Digita(v, QStringLiteral("a → b"));
        mensagens.respostas = {RespostaSim};
        // close returns false when the window refuses to close. The save question (5660) comes
        // first and the failure message (23) after it, and no file is left behind, not even a
        // partial one.
        QVERIFY(!janela->JanelaFilha(181)->close());
        QCOMPARE(mensagens.Numeros(), (std::vector<int>{5660, 23}));
        QVERIFY(janela->JanelaFilha(181));
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("a → b"));
        QVERIFY(!fs::exists(Textos() / "NovoArq.Txt"));
        // answered No: the window goes without writing
        mensagens.respostas = {RespostaNao};
        janela->JanelaFilha(181)->close();
        QTRY_VERIFY(!janela->JanelaFilha(181));
        QVERIFY(!fs::exists(Textos() / "NovoArq.Txt"));
    }

    // "Fechar" over a changed text answered "Cancelar" (a click or Esc) keeps the window and its
    // text, and "Abrir" answered so shows no dialog; only "Não" closes without writing.
    void CancelarMantemAJanelaEOTexto() {
        verTextos* v = Abre();
        QVERIFY(v);
        Digita(v, "a");
        mensagens.respostas = {RespostaCancelar};
        v->Clique("ID_218");
        QCOMPARE(mensagens.Numeros(), std::vector<int>{5660});
        // Gives a closing put off to the event loop time to happen; a check made at once would
        // pass even if the window were about to go.
        QTest::qWait(50);
        QVERIFY(janela->JanelaFilha(181));
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("a"));
        QVERIFY(v->Regras().TextoAlterado());
        // Opening the viewer has already asked for a file once, so the count is compared with its
        // value here and not with zero.
        const int pedidos = dialogo.pedidos;
        mensagens.respostas = {RespostaCancelar};
        v->Clique("ID_215");
        QCOMPARE(dialogo.pedidos, pedidos);
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("a"));
        QVERIFY(!fs::exists(Textos() / "NovoArq.Txt"));
        mensagens.respostas = {RespostaNao};
        v->Clique("ID_218");
        QTRY_VERIFY(!janela->JanelaFilha(181));
        QVERIFY(!fs::exists(Textos() / "NovoArq.Txt"));
    }

    void TeclasQueNaoAlteramOTexto() {
        verTextos* v = Abre();
        QVERIFY(v);
        Digita(v, "ABC", Qt::ShiftModifier);
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("ABC"));
        for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                          Qt::Key_PageUp, Qt::Key_PageDown})
            QTest::keyClick(v->TX(), k);
        QVERIFY(!v->Regras().TextoAlterado());
        // Insert switches overwriting, and changes nothing either
        QTest::keyClick(v->TX(), Qt::Key_Home);
        QTest::keyClick(v->TX(), Qt::Key_Insert);
        QVERIFY(v->TX()->overwriteMode());
        QVERIFY(!v->Regras().TextoAlterado());
        Digita(v, "x");
        // Home put the insertion point before "A" and overwriting is on, so "x" takes the place of
        // "A"; with inserting it would be "xABC".
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("xBC"));
        QVERIFY(v->Regras().TextoAlterado());
        QTest::keyClick(v->TX(), Qt::Key_Insert);
        QVERIFY(!v->TX()->overwriteMode());
    }

    void CopiarNaoMarcaColarMarca() {
        verTextos* v = Abre();
        QVERIFY(v);
        v->TX()->setPlainText("abc");
        v->TX()->selectAll();
        v->Clique("ID_110");
        QVERIFY(!v->Regras().TextoAlterado());
        // End drops the selection and goes past the "c". Without it the paste would replace the
        // selected "abc" with itself, and the text would not show that anything was pasted.
        QTest::keyClick(v->TX(), Qt::Key_End);
        v->Clique("ID_111");
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("abcabc"));
        QVERIFY(v->Regras().TextoAlterado());
        QVERIFY(v->TX()->hasFocus());
    }

    // The main window activated again (back from a message box or another program) while
    // another child window is the active one: that window keeps the focus and its place in front;
    // the viewer takes the focus only when it is the active child.
    void AtivacaoDaPrincipalNaoTiraOFocoDeOutraFilha() {
        verTextos* v = Abre();
        QVERIFY(v);
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        auto* campo = new QLineEdit;
        QMdiSubWindow* outra = janela->Area()->addSubWindow(campo);
        outra->show();
        janela->Area()->setActiveSubWindow(outra);
        campo->setFocus();
        QTRY_VERIFY(campo->hasFocus());
        // A separate top-level window plays the other program: activating it takes the activation
        // from the main window, so that the main window can be activated again.
        QWidget fora;
        fora.show();
        fora.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fora));
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        // Leaves time for a focus change queued by the activation; only then does the unchanged
        // focus prove anything.
        QTest::qWait(50);
        QCOMPARE(janela->Area()->activeSubWindow(), outra);
        QVERIFY(campo->hasFocus());
        // back to the viewer: its text takes the focus
        janela->Area()->setActiveSubWindow(janela->JanelaFilha(181));
        fora.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fora));
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTRY_VERIFY(v->TX()->hasFocus());
        outra->close();
    }

    void ZoomEntre30E300() {
        verTextos* v = Abre();
        QVERIFY(v);
        // The zoom is kept as a property of the editor, so the test can start next to a limit.
        // From 295 one click gives 300 and a second stays there; from 35 the way down stops at 30
        // likewise.
        v->TX()->setProperty(PropriedadeZoom, 295);
        v->Clique("ID_208");
        QCOMPARE(v->TX()->property(PropriedadeZoom).toInt(), 300);
        v->Clique("ID_208");
        QCOMPARE(v->TX()->property(PropriedadeZoom).toInt(), 300);
        v->TX()->setProperty(PropriedadeZoom, 35);
        v->Clique("ID_209");
        QCOMPARE(v->TX()->property(PropriedadeZoom).toInt(), 30);
        v->Clique("ID_209");
        QCOMPARE(v->TX()->property(PropriedadeZoom).toInt(), 30);
    }

    void FonteIgualNaoMudaNadaOutraVaiParaOTextoTodo() {
        verTextos* v = Abre();
        QVERIFY(v);
        v->TX()->setPlainText("texto");
        aguarde.linhas.clear();
        const QFont antes = v->TX()->font();
        // Armed before the click, because the click returns only after the font dialog has closed.
        QuandoModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        v->Clique("ID_101");
        QVERIFY(aguarde.linhas.empty());
        QCOMPARE(v->TX()->font(), antes);

        QuandoModal([](QWidget* w) {
            auto* d = qobject_cast<DialogoFonte*>(w);
            // The dialog is accepted even if it is not the expected type, so the test fails on its
            // checks instead of hanging in a modal window.
            if (d) d->Negrito()->setChecked(true);
            static_cast<QDialog*>(w)->accept();
        });
        v->Clique("ID_101");
        QVERIFY(v->TX()->font().bold());
        QCOMPARE(aguarde.linhas, std::vector<std::string>{"=> Trocando Fonte de Letras."});
        QVERIFY(!v->Regras().TextoAlterado());  // a plain file keeps no font
    }

    void MinimizarDesabilitaRestaurarHabilita() {
        verTextos* v = Abre();
        QVERIFY(v);
        QMdiSubWindow* filha = janela->JanelaFilha(181);
        filha->showMinimized();
        QTRY_VERIFY(!v->TX()->isEnabled());
        filha->showNormal();
        QTRY_VERIFY(v->TX()->isEnabled());
    }

    void MenuComBarraEscondida() {
        verTextos* v = Abre();
        QVERIFY(v);
        v->Clique("ID_200");
        QVERIFY(v->Barra()->isHidden());
        // Starts as true, so the check after the click fails if the menu never opened and nothing
        // was read.
        bool marcada = true;
        auto* t = new QTimer;
        t->setInterval(10);
        // The right click does not return while the menu is open, so a timer looks for the menu
        // every 10 ms. It stops itself at the first sight of it, before the key is sent, and is
        // deleted later because this code runs inside its own signal.
        QObject::connect(t, &QTimer::timeout, [t, v, &marcada] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            t->stop();
            t->deleteLater();
            QAction* barra = v->Ferramenta("ID_200");
            // Read before Return, which triggers the item and brings the bar back.
            marcada = barra->isChecked();
            menu->setActiveAction(barra);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        t->start();
        // The click goes to the viewport, the widget inside the editor that receives the mouse.
        QTest::mouseClick(v->TX()->viewport(), Qt::RightButton);
        QVERIFY(!marcada);
        QTRY_VERIFY(!v->Barra()->isHidden());
        QCOMPARE(v->MenuPopUp()->objectName(), QStringLiteral("ID_mnuPopUp"));
    }

    void ProcurarETrocar() {
        verTextos* v = Abre();
        QVERIFY(v);
        v->TX()->setPlainText("um dois um tres");
        v->Clique("ID_115");
        QVERIFY(v->Procura());
        v->Procura()->CampoProcurar()->setText("um");
        QVERIFY(v->Procura()->ProcuraProxima());
        QCOMPARE(v->TX()->textCursor().selectedText(), QStringLiteral("um"));
        QVERIFY(!v->Regras().TextoAlterado());
        v->Clique("ID_116");
        // The text counts as changed as soon as replace is opened, before any word is replaced;
        // finding alone leaves it unchanged.
        QVERIFY(v->Regras().TextoAlterado());
        v->Troca()->CampoProcurar()->setText("um");
        v->Troca()->CampoTrocar()->setText("1");
        QCOMPARE(v->Troca()->TrocaTudo(), 2);
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("1 dois 1 tres"));
        // One undo brings back both words, so the whole replacement has to be a single step in the
        // editor's history.
        v->TX()->undo();
        QCOMPARE(v->TX()->toPlainText(), QStringLiteral("um dois um tres"));
    }

    void ConsultaNaoGravaNemPergunta() {
        // Set before the viewer opens: position 180 of the rights governs the viewer of command
        // 181. With "C" the save command is disabled, and closing after typing asks nothing and
        // writes nothing.
        s->DireitosUsuario[180] = 'C';
        verTextos* v = Abre();
        QVERIFY(v);
        QVERIFY(!v->Ferramenta("ID_217")->isEnabled());
        Digita(v, "perdido");
        janela->JanelaFilha(181)->close();
        QTRY_VERIFY(!janela->JanelaFilha(181));
        QVERIFY(mensagens.chamadas.empty());
        QVERIFY(!fs::exists(Textos() / "NovoArq.Txt"));
    }
};

// Provides the main function with the QApplication that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TesteVerTextos)
#include "ver_textos_test.moc"
