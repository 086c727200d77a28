// Every window the program opens, on a 1366 x 768 screen: its whole frame (the window manager's
// caption and borders included) lies on the screen's free area, so nothing of it (a button, a
// label, a row) is out of sight: every window of the program (the one list of JanelasDoPrograma.h),
// each made as the program makes it over the main window as it opens (MDISistema); a message box
// with the catalogue's longest text; and every child window of the command table, opened by its
// command, whole inside the main window's area.
//
// Offscreen the screen is made 1366 x 768 (with a second one of 1024 x 768 beside it, for the
// boxes sized from their text) and a window's frame is counted as a caption and thin
// borders (no window manager draws one there); e2e.janelas_na_tela runs this same test on Xvfb
// with the openbox window manager, where the frame is the one openbox drew.
//
// Then the cover of batch 995, its labels whole in their column, and the error-report viewer over
// the main window maximised.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#ifdef LEDRA_TESTE_XCB
#include <xcb/xcb.h>
#endif

#include "ui/JanelasDoPrograma.h"
#include "chart/ui/verSaldo.h"
#include "platform/messages/CatalogoMensagens.h"
#include "platform/messages/ServicoMensagens.h"
#include "platform/ui/ServicoMensagensQt.h"
#include "platform/workbook/Pasta.h"
#include "platform/workbook/ui/DesenhoPlanilha.h"
#include "shell/Comandos.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/JanelaTeste.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

using Cria = teste::CriaJanela;

// Whether a window manager frames the windows: the run on the X server under openbox
// (e2e.janelas_na_tela); offscreen none does.
bool ComGerenciador() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Whether the window gets a frame of the window manager's (a caption and borders).
bool Emoldurada(const QWidget* w) {
    return !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
           w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen;
}

// The frame the window manager draws around a window of the program: the main window's, once it
// has it (a dialog gets the same caption and borders). Offscreen, where none is drawn, a caption
// and borders as a window manager draws them.
QMargins& MargensDaMoldura() {
    static QMargins m(4, 28, 4, 4);
    return m;
}

// Waits a while for the frame the window manager draws around `w` (a loaded machine draws it
// late); a window that closes itself as it shows gets none.
void EsperaMoldura(const QWidget* w) {
    if (!Emoldurada(w)) return;
    (void)QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry() || !w->isVisible(); },
                          ComGerenciador() ? 10000 : 1000);
}

// The frame of a top-level window: the one drawn, or, where Qt has not learnt it (the window
// manager's word of it late, or none drawn offscreen), the window manager's frame around it.
QRect Moldura(const QWidget* w) {
    const QRect moldura = w->frameGeometry();
    if (moldura != w->geometry() || !Emoldurada(w)) return moldura;
    return w->geometry().marginsAdded(MargensDaMoldura());
}

// The frame of a top-level window as the X server has it: the window the window manager put it in
// (the child of the root that holds it), where it lies on the screen, whatever Qt believes; the
// window's own rectangle while no window manager has taken it in (`emoldurada` false then). Null
// where there is no X server.
QRect MolduraNoServidor(const QWidget* w, bool* emoldurada = nullptr) {
    if (emoldurada) *emoldurada = false;
#ifdef LEDRA_TESTE_XCB
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->internalWinId()) return {};
    xcb_connection_t* c = x11->connection();
    const auto propria = static_cast<xcb_window_t>(w->internalWinId());
    xcb_window_t janela = propria;
    for (;;) {
        xcb_query_tree_reply_t* arvore = xcb_query_tree_reply(c, xcb_query_tree(c, janela), nullptr);
        if (!arvore) return {};
        const xcb_window_t pai = arvore->parent, raiz = arvore->root;
        std::free(arvore);
        if (pai == raiz || pai == XCB_NONE) break;
        janela = pai;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, janela), nullptr);
    if (!g) return {};
    const QRect moldura(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    std::free(g);
    if (emoldurada) *emoldurada = janela != propria;
    return moldura;
#else
    (void)w;
    return {};
#endif
}

// The window manager's process, when the run gives it (e2e.janelas_na_tela); 0 otherwise.
pid_t PidDoGerenciador() {
    bool ok = false;
    const int pid = qEnvironmentVariableIntValue("LEDRA_E2E_GERENCIADOR", &ok);
    return ok && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// The window manager held still a moment in the middle of framing a window, as a window manager on
// a loaded machine is now and then: when it has put the window into the frame it has just made
// (still a pixel in the screen's corner) and before it has sized and placed that frame. It watches
// the X server on a connection and a thread of its own, so that the window manager is stopped
// (SIGSTOP) as it reparents the window, whatever the program is doing, and let go (SIGCONT) a moment
// later from the same thread. Armed for the next window framed; does nothing without the window
// manager's process or an X server.
class GerenciadorParadoAoEmoldurar {
public:
    explicit GerenciadorParadoAoEmoldurar(int ms) : pid_(PidDoGerenciador()), ms_(ms) {
#ifdef LEDRA_TESTE_XCB
        if (pid_ <= 0) return;
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_)) return;
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, raiz_, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(c_);
        vigia_ = std::thread([this] { Vigia(); });
#endif
    }
    ~GerenciadorParadoAoEmoldurar() {
        fim_ = true;
        if (vigia_.joinable()) vigia_.join();
#ifdef LEDRA_TESTE_XCB
        if (c_) xcb_disconnect(c_);
#endif
    }
    GerenciadorParadoAoEmoldurar(const GerenciadorParadoAoEmoldurar&) = delete;
    GerenciadorParadoAoEmoldurar& operator=(const GerenciadorParadoAoEmoldurar&) = delete;

    bool Ativo() const { return vigia_.joinable(); }
    void Arma() { armado_ = true; }
    int Paradas() const { return paradas_; }

private:
#ifdef LEDRA_TESTE_XCB
    void Vigia() {
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        while (!fim_ && !xcb_connection_has_error(c_)) {
            if (::poll(&p, 1, 50) <= 0) continue;
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
                if ((e->response_type & 0x7f) == XCB_REPARENT_NOTIFY && armado_ && r->parent != raiz_ &&
                    ::kill(pid_, SIGSTOP) == 0) {
                    armado_ = false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
                    // Counted before the window manager goes on: once it frames the box, the test
                    // may close it and read the count before this thread is scheduled again.
                    ++paradas_;
                    ::kill(pid_, SIGCONT);
                }
                std::free(e);
            }
        }
    }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t raiz_ = 0;
#endif
    pid_t pid_;
    int ms_;
    std::thread vigia_;
    std::atomic<bool> fim_{false}, armado_{false};
    std::atomic<int> paradas_{0};
};

// The screen of `largura` x 768; null when there is none.
QScreen* TelaDe(int largura) {
    for (QScreen* t : QGuiApplication::screens())
        if (t->geometry().width() == largura && t->geometry().height() == 768) return t;
    return nullptr;
}

}  // namespace

class TesteJanelasNaTela : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    teste::DialogoRoteiro dialogo_;  // every file dialog cancelled
    std::unique_ptr<MDISistema> principal_;
    Sessao& S() { return demo_->S(); }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        S().Dialogo = &dialogo_;
        principal_ = std::make_unique<MDISistema>(S());
        principal_->MostraJanela();
        QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
        if (ComGerenciador()) {
            // the frame the window manager draws, from the main window's, however late it comes
            QVERIFY2(QTest::qWaitFor([this] { return principal_->frameGeometry() != principal_->geometry(); }, 60000),
                     "a janela principal sem a moldura do gerenciador de janelas");
            const QRect f = principal_->frameGeometry(), g = principal_->geometry();
            MargensDaMoldura() = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        }
        const QRect tela = principal_->screen()->availableGeometry();
        QVERIFY2(tela.width() <= 1366 && tela.height() <= 768,
                 qPrintable(QStringLiteral("tela de %1 x %2").arg(tela.width()).arg(tela.height())));
    }
    void cleanupTestCase() {
        principal_.reset();
        demo_.reset();
    }

    // Each window on the screen of 1366 x 768 and, the main window moved onto it, on the one of
    // 1024 x 768 (where there is one).
    void CadaJanelaInteiraNaTela_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<Cria>("cria");
        QTest::addColumn<int>("largura");
        for (const int largura : {1366, 1024}) {
            const auto linha = [largura](const char* nome, Cria cria) {
                const QString n = QString::fromUtf8(nome);
                QTest::newRow(qPrintable(largura == 1366 ? n : n + QStringLiteral(" em 1024 x 768"))) << n << cria << largura;
            };
            teste::CadaJanelaDoPrograma(linha);
        // the balance viewer, the chart editor's tool window
        linha("verSaldo", [](Sessao& s, QWidget* p) -> QWidget* { return new verSaldo(s, p); });
        // a box of the program with the longest text of the catalogue
        linha("caixa de mensagem", [](Sessao&, QWidget* p) -> QWidget* {
            const DefMensagem* maior = nullptr;
            for (const DefMensagem& m : ListaMensagens())
                if (!maior || std::string_view(m.texto).size() > std::string_view(maior->texto).size()) maior = &m;
            auto* caixa = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ledra"),
                                          QString::fromStdString(MontaTextoMensagem(maior->numero, "X", "Y", "Z")),
                                          QMessageBox::Ok, p);
            return caixa;
            });
        }
    }
    void CadaJanelaInteiraNaTela() {
        QFETCH(QString, nome);
        QFETCH(Cria, cria);
        QFETCH(int, largura);
        QScreen* naTela = TelaDe(largura);
        if (!naTela) QSKIP("sem uma tela deste tamanho");
        const QRect antes = principal_->geometry();
        QScreen* telaAntes = principal_->screen();
        const auto volta = qScopeGuard([&] {
            if (naTela == telaAntes) return;
            principal_->setScreen(telaAntes);
            principal_->setGeometry(antes);
        });
        if (naTela != telaAntes) {
            principal_->setScreen(naTela);
            principal_->setGeometry(naTela->availableGeometry().marginsRemoved(QMargins(4, 28, 4, 4)));
            QTest::qWait(50);
        }
        // a box or picker that a window opens on its own as it shows is answered at once; the
        // look still pending when the row ends goes with `guarda` (it reads this row's locals)
        QObject guarda;
        bool seguir = true;
        std::function<void()> vigia = [&] {
            if (!seguir) return;
            if (QWidget* m = QApplication::activeModalWidget(); m && m->inherits("QMessageBox") && nome != "caixa de mensagem")
                m->close();
            QTimer::singleShot(200, &guarda, vigia);
        };
        QTimer::singleShot(200, &guarda, vigia);
        std::unique_ptr<QWidget> w(cria(S(), principal_.get()));
        QVERIFY(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // the window manager draws the frame once the window is up
        EsperaMoldura(w.get());
        const QRect tela = w->screen()->availableGeometry();
        // and on a loaded machine it may move the framed window into the screen a moment later: a
        // window it cannot fit stays out however long it is given
        (void)QTest::qWaitFor([&] { return tela.contains(Moldura(w.get())); }, 5000);
        QApplication::processEvents();
        seguir = false;
        const QRect moldura = Moldura(w.get());
        QVERIFY2(tela.contains(moldura),
                 qPrintable(QStringLiteral("%1: moldura (%2, %3) %4 x %5 fora da tela %6 x %7")
                                .arg(nome)
                                .arg(moldura.x())
                                .arg(moldura.y())
                                .arg(moldura.width())
                                .arg(moldura.height())
                                .arg(tela.width())
                                .arg(tela.height())));
        // on the program's screen, the one the main window is on, not on another one (the
        // primary) where the person is not looking
        QVERIFY2(w->screen() == naTela && naTela->availableGeometry().contains(moldura),
                 qPrintable(QStringLiteral("%1: aberta na tela %2 x %3, não na do programa")
                                .arg(nome)
                                .arg(w->screen()->geometry().width())
                                .arg(w->screen()->geometry().height())));
        // nor larger than the main window's screen
        const QRect livre = naTela->availableGeometry();
        QVERIFY2(moldura.width() <= livre.width() && moldura.height() <= livre.height(),
                 qPrintable(QStringLiteral("%1: moldura %2 x %3 maior que a tela %4 x %5")
                                .arg(nome)
                                .arg(moldura.width())
                                .arg(moldura.height())
                                .arg(livre.width())
                                .arg(livre.height())));
        w->hide();
    }

    // A way's text on a book closed every month names every closing to undo and every entry to
    // type again: some thousands of characters. Shown by the program's message service on a screen
    // of 1366 x 768 and on one of 1024 x 768, again and again, the box's whole frame lies on the
    // screen it is on each time (under a window manager, the frame the X server has, the window
    // manager held still a moment as it frames the box: Qt read the corner of the frame just made for
    // the box's place, and a resize from it put the caption above the screen, now and then on a
    // loaded machine), every button inside the box, and the text scrolls inside it to its end; Enter
    // answers it.
    void CaixaDeTextoLongoNaTela_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("largura");
        for (const int numero : {1461, 5885, 5916})
            for (const int largura : {1366, 1024})
                QTest::newRow(qPrintable(QStringLiteral("%1 em %2 x 768").arg(numero).arg(largura))) << numero << largura;
    }
    void CaixaDeTextoLongoNaTela() {
        QFETCH(int, numero);
        QFETCH(int, largura);
        QScreen* tela = TelaDe(largura);
        if (!tela) QSKIP("sem uma tela deste tamanho");
        std::string meses, caminho;
        for (int mes = 12; mes >= 1; --mes) {
            const std::string mm = (mes < 10 ? "0" : "") + std::to_string(mes);
            caminho += (caminho.empty() ? "" : "; ") + std::string("desfaça a apuração de ") +
                       (mes == 2 ? "28" : "30") + "/" + mm +
                       "/2024 (Processo > Apuração de resultado, aba Desapuração), tirando antes os lançamentos do "
                       "lote 995 de " + mm + "/2024 listados em C:\\Ledra\\Fonte007\\Lote 995 a digitar de novo.Txt, sob "
                       "05/03/2025 14:22:07, e digite-os de novo logo depois de feita de novo a apuração";
            meses += (meses.empty() ? "" : ", ") + mm + "/2024";
        }
        const std::string registro = "C:\\Ledra\\Fonte007\\Lote 995 a digitar de novo - registro 2024.Txt";
        const QString texto = QString::fromStdString(MontaTextoMensagem(numero, "as apurações de " + meses, caminho, registro));
        QVERIFY(texto.size() > 2500);

        QWidget dono;
        dono.setScreen(tela);
        dono.setGeometry(QRect(tela->availableGeometry().topLeft() + QPoint(60, 80), QSize(700, 400)));
        dono.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dono));
        ServicoMensagensQt caixas(&dono);
        GerenciadorParadoAoEmoldurar parado(200);
        // shown again and again: the window manager frames it at its own moment each time
        for (int vez = 1; vez <= 6; ++vez) {
            parado.Arma();
            QString falha = QStringLiteral("a caixa não apareceu");
            bool olhou = false;
            QTimer olha;
            olha.setInterval(20);
            connect(&olha, &QTimer::timeout, this, [&] {
                auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caixa || olhou) return;
                olhou = true;
                (void)QTest::qWaitForWindowExposed(caixa);
                EsperaMoldura(caixa);
                // the frame judged: under a window manager, the one it put the box in, as the X
                // server has it; offscreen, the one Qt counts
                bool emoldurada = !ComGerenciador();
                const auto molduraReal = [&] { return ComGerenciador() ? MolduraNoServidor(caixa, &emoldurada) : Moldura(caixa); };
                if (ComGerenciador()) (void)QTest::qWaitFor([&] { return molduraReal(), emoldurada; }, 10000);
                const QRect livre = tela->availableGeometry();
                (void)QTest::qWaitFor([&] { return livre.contains(molduraReal()); }, 5000);
                QApplication::processEvents();
                falha.clear();
                const QRect moldura = molduraReal();
                if (!emoldurada) falha += QStringLiteral("; a caixa sem a moldura do gerenciador de janelas");
                if (caixa->screen() != tela) falha += QStringLiteral("; a caixa não está na tela da janela");
                if (!livre.contains(moldura))
                    falha += QStringLiteral("; moldura (%1, %2) %3 x %4 fora da tela %5 x %6")
                                 .arg(moldura.x())
                                 .arg(moldura.y())
                                 .arg(moldura.width())
                                 .arg(moldura.height())
                                 .arg(livre.width())
                                 .arg(livre.height());
                for (QAbstractButton* b : caixa->buttons())
                    if (!caixa->rect().contains(QRect(b->mapTo(caixa, QPoint(0, 0)), b->size())) || !b->isVisible())
                        falha += QStringLiteral("; o botão \"%1\" fora da caixa").arg(b->text());
                // the whole text is in the box, and its end is reached by scrolling inside it
                QLabel* rotulo = nullptr;
                for (QLabel* l : caixa->findChildren<QLabel*>())
                    if (l->text() == texto) rotulo = l;
                auto* area = caixa->findChild<QScrollArea*>();
                if (!rotulo) falha += QStringLiteral("; o texto não está na caixa");
                else if (!area || !area->isAncestorOf(rotulo)) falha += QStringLiteral("; o texto não rola");
                else {
                    QScrollBar* barra = area->verticalScrollBar();
                    barra->setValue(barra->maximum());
                    QApplication::processEvents();
                    const QRect fim(rotulo->mapTo(area->viewport(), QPoint(0, rotulo->height() - 1)), QSize(1, 1));
                    if (barra->maximum() == 0 || !area->viewport()->rect().contains(fim))
                        falha += QStringLiteral("; o fim do texto não se alcança");
                }
                QTest::keyClick(caixa, Qt::Key_Return);
            });
            olha.start();
            const int resposta = caixas.MostraMensagem(numero, "as apurações de " + meses, caminho, registro);
            QVERIFY2(falha.isEmpty(), qPrintable(QStringLiteral("vez %1: %2").arg(vez).arg(falha)));
            QCOMPARE(resposta, RespostaOk);
            // the run that gives the window manager's process has it held still as it framed the box:
            // the watching thread, on a loaded machine scheduled late, may read the window manager's
            // reparenting after the box is already answered; the stop is awaited, not read at once
            if (PidDoGerenciador() > 0) {
                (void)QTest::qWaitFor([&] { return !parado.Ativo() || parado.Paradas() >= vez; }, 10000);
                QVERIFY2(parado.Ativo() && parado.Paradas() == vez,
                         qPrintable(QStringLiteral("vez %1: o gerenciador de janelas não foi parado ao emoldurar a caixa").arg(vez)));
            }
        }
    }

    // The cover of batch 995: its five labels ("Partida" ... "Descritivo") whole in their column as
    // the window opens with the cursor on the day (the column of values beside them wholly shown
    // too, nothing scrolled sideways).
    void RotulosDaCapaDoLote995Inteiros() {
        pcsLote995 j(S(), principal_.get());
        QVERIFY(!j.Recusada());
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QApplication::processEvents();
        QTableView* v = j.Grade()->Visao();
        QCOMPARE(v->horizontalScrollBar()->value(), 0);
        const QRect vista = v->viewport()->rect();
        for (int r = 1; r <= 5; ++r) {
            const QString rotulo = QString::fromStdString(j.Grade()->SS().TextRC(r, 1));
            const QRect celula = v->visualRect(v->model()->index(r - 1, 0));
            const QRect valor = v->visualRect(v->model()->index(r - 1, 1));
            QVERIFY2(vista.contains(celula) && vista.contains(valor), qPrintable(rotulo));
            const QFontMetrics m(planilha::ui::FonteQt(j.Grade()->SS().EstiloSRC(1, r, 1)));
            QVERIFY2(m.horizontalAdvance(rotulo) < celula.width(), qPrintable(rotulo));
        }
        j.Cancelar()->click();
    }

    // The child windows open inside the main window's area: each whole in it, as the command
    // opens it.
    void CadaJanelaFilhaInteiraNaArea() {
        // a dialog that a child window opens over itself as it comes (a run's window) is closed:
        // its own frame is measured by the rows above
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        fecha.start(100);
        int abertas = 0;
        for (const Comando& c : Comandos()) {
            if (c.abertura != TipoAbertura::Filha) continue;
            QAction* acao = principal_->Ferramenta(c.id);
            QVERIFY2(acao, c.id);
            acao->trigger();
            QApplication::processEvents();
            QMdiSubWindow* filha = principal_->Area()->activeSubWindow();
            if (!filha) continue;  // refused here (a batch of its own, say)
            ++abertas;
            const QRect area = principal_->Area()->viewport()->rect();
            QVERIFY2(area.contains(filha->geometry()),
                     qPrintable(QStringLiteral("%1 (%2): (%3, %4) %5 x %6 fora da área %7 x %8")
                                    .arg(QString::fromUtf8(c.legenda), QString::fromUtf8(c.id))
                                    .arg(filha->x())
                                    .arg(filha->y())
                                    .arg(filha->width())
                                    .arg(filha->height())
                                    .arg(area.width())
                                    .arg(area.height())));
            principal_->UnloadTudo();
        }
        QVERIFY(abertas > 20);
    }

    // The print preview, nearly the screen's height, over a main window at the screen's top: it is
    // placed with room for a caption and borders above and around its inner rectangle before any
    // window manager has drawn its frame, and its frame, once drawn, lies on the screen. (Placed by
    // its inner rectangle alone, its caption went above the screen when the frame came late, as on
    // a loaded machine.)
    void VisualizacaoComLugarParaAMoldura() {
        const QRect antes = principal_->geometry();
        const QRect tela = principal_->screen()->availableGeometry();
        principal_->setGeometry(tela.left() + 40, tela.top() + 30, 700, 260);
        QTest::qWait(100);
        GradePlanilha grade(principal_.get());
        grade.hide();
        VisualizacaoImpressao v(grade.SS(), 1, principal_.get());
        const QRect dentro = v.geometry();  // where it goes, before it shows
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        (void)QTest::qWaitFor([&] { return v.frameGeometry() != v.geometry(); }, 1000);  // as above
        (void)QTest::qWaitFor([&] { return tela.contains(Moldura(&v)); }, 5000);
        const QRect moldura = Moldura(&v);
        v.close();
        principal_->setGeometry(antes);
        const QRect comMoldura = dentro.marginsAdded(QMargins(4, 28, 4, 4));
        QVERIFY2(tela.contains(comMoldura), qPrintable(QStringLiteral("lugar (%1, %2) %3 x %4")
                                                           .arg(dentro.x())
                                                           .arg(dentro.y())
                                                           .arg(dentro.width())
                                                           .arg(dentro.height())));
        QVERIFY2(tela.contains(moldura), qPrintable(QStringLiteral("moldura (%1, %2) %3 x %4")
                                                        .arg(moldura.x())
                                                        .arg(moldura.y())
                                                        .arg(moldura.width())
                                                        .arg(moldura.height())));
    }

    // The error-report viewer goes at the bottom left of the main window: over the main window as
    // it opens (the rows above) and maximised, shown as the program shows it (modally).
    void ListaDeErrosSobreAJanelaMaximizada() {
        principal_->showMaximized();
        // a window manager may take its time to maximise; the frame read below is what is judged
        (void)QTest::qWaitFor([&] { return principal_->isMaximized(); }, 2000);
        QTest::qWait(200);
        QRect moldura, tela;
        {
            verErros v(S(), principal_.get());
            QTimer::singleShot(0, &v, [&] {
                QVERIFY(QTest::qWaitForWindowExposed(&v));
                (void)QTest::qWaitFor([&] { return v.frameGeometry() != v.geometry(); }, 1000);  // as above
                QApplication::processEvents();
                moldura = Moldura(&v);
                tela = v.screen()->availableGeometry();
                v.close();
            });
            v.exec();
        }
        principal_->showNormal();
        QVERIFY2(tela.contains(moldura), qPrintable(QStringLiteral("moldura (%1, %2) %3 x %4")
                                                        .arg(moldura.x())
                                                        .arg(moldura.y())
                                                        .arg(moldura.width())
                                                        .arg(moldura.height())));
    }
};

int main(int argc, char** argv) {
    // Offscreen, the screen of 1366 x 768 the windows have to fit.
    QTemporaryDir pasta;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen") && pasta.isValid()) {
        const QString arquivo = pasta.filePath(QStringLiteral("tela.json"));
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                                     {"name": "tela1024", "x": 1366, "y": 0, "width": 1024, "height": 768,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + arquivo.toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TesteJanelasNaTela t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "janelas_na_tela_test.moc"
