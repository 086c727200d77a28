// Every access key of the program reaches one control: within a window, no two controls that can
// take Alt+letter at the same time (shown and enabled, on the same tab page or on none) share the
// letter, else the first press only moves the focus to one of them; within a menu, no two items
// share a letter (a shared letter only selects the first item: a second press moves on, and Enter
// opens it) but where the menu has more items than its captions give letters of their own, and
// then only as few as those letters force.
//
// The windows are every window of the program as the program makes them (the one list of
// JanelasDoPrograma.h), each as it opens and with each of its tab pages in front; the child windows
// of the command table, opened by their commands, with the main window's menu bar, whose letters
// they share a window with; the main window's menus with their sub-menus; the pop-up menus of
// every window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ui/JanelasDoPrograma.h"
#include "shell/Comandos.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

using Cria = teste::CriaJanela;

// The letter of an access key in a caption ("&Fechar": F); none when it has none.
QChar Letra(const QString& texto) {
    const QKeySequence s = QKeySequence::mnemonic(texto);
    if (s.isEmpty()) return {};
    const int tecla = s[0].key();
    return tecla > 0 && tecla < 0x10000 ? QChar(tecla).toUpper() : QChar();
}

// Alt+letter of a key sequence (a shortcut of the window); none for any other.
QChar LetraAlt(const QKeySequence& s) {
    if (s.count() != 1 || s[0].keyboardModifiers() != Qt::AltModifier) return {};
    const int tecla = s[0].key();
    return (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) || (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) ? QChar(tecla)
                                                                                                   : QChar();
}

// The tab pages a widget lies on: (the tab widget or stack, the page's index), innermost first.
using Paginas = std::vector<std::pair<const QWidget*, int>>;

// Whether `w` is a page of a stack (a tab widget's pages live in one).
const QStackedWidget* PilhaDaPagina(const QWidget* w) {
    return w->parentWidget() ? qobject_cast<const QStackedWidget*>(w->parentWidget()) : nullptr;
}

// Whether `w` can take its access key when its pages are in front: shown (its pages apart) and
// enabled; and the pages it lies on.
bool Ativo(const QWidget* w, const QWidget* janela, Paginas& paginas) {
    paginas.clear();
    if (!w->isEnabled()) return false;
    for (const QWidget* a = w; a && a != janela; a = a->parentWidget()) {
        if (const QStackedWidget* pilha = PilhaDaPagina(a)) {
            const QWidget* dona = pilha->parentWidget() && qobject_cast<const QTabWidget*>(pilha->parentWidget())
                                      ? pilha->parentWidget()
                                      : pilha;
            paginas.emplace_back(dona, pilha->indexOf(const_cast<QWidget*>(a)));
            continue;
        }
        if (a->isHidden()) return false;
    }
    return true;
}

// Two controls can take a key at once unless they lie on different pages of one tab widget.
bool Juntos(const Paginas& a, const Paginas& b) {
    for (const auto& [dona, i] : a)
        for (const auto& [outra, j] : b)
            if (dona == outra && i != j) return false;
    return true;
}

struct Acesso {
    QChar letra;
    QString controle;
    Paginas paginas;
};

QString Nome(const QObject* o, const QString& texto) {
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(o->metaObject()->className()), texto);
}

// Every access key of the window's controls: buttons and check boxes, labels with a buddy, group
// boxes, tabs, the window's own Alt shortcuts and the letters of its menu bar.
std::vector<Acesso> AcessosDaJanela(const QWidget* janela) {
    std::vector<Acesso> r;
    Paginas p;
    const auto acrescenta = [&](const QWidget* w, QChar letra, const QString& texto) {
        if (letra.isNull() || !Ativo(w, janela, p)) return;
        r.push_back({letra, Nome(w, texto), p});
    };
    for (const QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->window() != janela) continue;  // another window of its own
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) acrescenta(b, Letra(b->text()), b->text());
        else if (auto* l = qobject_cast<const QLabel*>(w); l && l->buddy()) acrescenta(l, Letra(l->text()), l->text());
        else if (auto* g = qobject_cast<const QGroupBox*>(w)) acrescenta(g, Letra(g->title()), g->title());
        else if (auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i)) acrescenta(t, Letra(t->tabText(i)), t->tabText(i));
        } else if (auto* m = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : m->actions())
                if (a->isVisible() && a->isEnabled()) acrescenta(m, Letra(a->text()), a->text());
        }
    }
    for (const QShortcut* s : janela->findChildren<QShortcut*>()) {
        const auto* dono = qobject_cast<const QWidget*>(s->parent());
        if (s->isEnabled() && dono && dono->window() == janela)
            acrescenta(dono, LetraAlt(s->key()), s->key().toString());
    }
    return r;
}

// The controls of the window that share a letter and can take it at once.
QStringList Repetidas(const std::vector<Acesso>& acessos) {
    QStringList r;
    for (size_t i = 0; i < acessos.size(); ++i)
        for (size_t j = i + 1; j < acessos.size(); ++j)
            if (acessos[i].letra == acessos[j].letra && Juntos(acessos[i].paginas, acessos[j].paginas))
                r << QStringLiteral("Alt+%1: %2 e %3").arg(acessos[i].letra, acessos[i].controle, acessos[j].controle);
    return r;
}

// Each option of the window chosen in turn (a radio button enables the boxes it goes with), `olha`
// called with the window as it opens and after each choice.
void CadaOpcao(QWidget* janela, const std::function<void()>& olha) {
    olha();
    for (QRadioButton* r : janela->findChildren<QRadioButton*>()) {
        if (!r->isVisible() || !r->isEnabled() || r->isChecked()) continue;
        r->click();
        QApplication::processEvents();
        olha();
    }
}

// Every tab page of the window in front in turn (one tab widget at a time), and each option on it,
// `olha` called on each.
void CadaPagina(QWidget* janela, const std::function<void()>& olhaPagina) {
    const auto olha = [&] { CadaOpcao(janela, olhaPagina); };
    olha();
    for (QTabWidget* t : janela->findChildren<QTabWidget*>()) {
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == antes || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            olha();
        }
        t->setCurrentIndex(antes);
    }
    // a tab bar of its own: the window shows each tab's controls as the tab is chosen
    for (QTabBar* t : janela->findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(t->parentWidget()) || !t->isVisible()) continue;
        const int antes = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == antes || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            olha();
        }
    }
}

// The letters of the ASCII letters and digits of a caption (its access key left where it is).
std::set<QChar> LetrasPossiveis(const QString& texto) {
    std::set<QChar> r;
    const QString semE = QString(texto).remove(QLatin1Char('&'));
    for (QChar c : semE)
        if (c.unicode() < 128 && c.isLetterOrNumber()) r.insert(c.toUpper());
    return r;
}

// How many items of a menu can have a letter of their own from their captions (a maximum
// matching of items to letters).
int LetrasPropriasPossiveis(const std::vector<std::set<QChar>>& itens) {
    std::map<QChar, int> dono;
    std::function<bool(int, std::set<QChar>&)> aumenta = [&](int i, std::set<QChar>& vistas) {
        for (QChar c : itens[static_cast<size_t>(i)]) {
            if (!vistas.insert(c).second) continue;
            auto it = dono.find(c);
            if (it == dono.end() || aumenta(it->second, vistas)) {
                dono[c] = i;
                return true;
            }
        }
        return false;
    };
    int n = 0;
    for (int i = 0; i < static_cast<int>(itens.size()); ++i) {
        std::set<QChar> vistas;
        if (aumenta(i, vistas)) ++n;
    }
    return n;
}

// A menu's items that share a letter, when more share than its captions force; empty otherwise.
QString MenuRepetido(const QMenu* menu) {
    std::map<QChar, QStringList> porLetra;
    std::vector<std::set<QChar>> itens;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar c = Letra(a->text());
        if (c.isNull()) continue;
        porLetra[c] << a->text();
        itens.push_back(LetrasPossiveis(a->text()));
    }
    if (static_cast<int>(porLetra.size()) == LetrasPropriasPossiveis(itens)) return {};
    QStringList r;
    for (const auto& [c, textos] : porLetra)
        if (textos.size() > 1) r << QStringLiteral("%1: %2").arg(c, textos.join(QStringLiteral(", ")));
    return QStringLiteral("menu \"%1\" — %2").arg(menu->title(), r.join(QStringLiteral("; ")));
}

// The menu and its sub-menus.
void CadaMenu(const QMenu* menu, QStringList& repetidos) {
    if (const QString r = MenuRepetido(menu); !r.isEmpty()) repetidos << r;
    for (const QAction* a : menu->actions())
        if (a->menu()) CadaMenu(a->menu(), repetidos);
}

}  // namespace

class TesteTeclasDeAcesso : public QObject {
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
    }
    void cleanupTestCase() {
        principal_.reset();
        demo_.reset();
    }

    void CadaJanelaUmaLetraPorControle_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<Cria>("cria");
        const auto linha = [](const char* nome, Cria cria) { QTest::newRow(nome) << QString::fromUtf8(nome) << cria; };
        teste::CadaJanelaDoPrograma(linha);
    }
    void CadaJanelaUmaLetraPorControle() {
        QFETCH(QString, nome);
        QFETCH(Cria, cria);
        // a box a window opens on its own as it shows is answered at once
        QObject guarda;
        bool seguir = true;
        QWidget* janela = nullptr;
        std::function<void()> vigia = [&] {
            if (!seguir) return;
            if (QWidget* m = QApplication::activeModalWidget(); m && m->inherits("QMessageBox")) m->close();
            else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != janela) d->reject();
            QTimer::singleShot(100, &guarda, vigia);
        };
        QTimer::singleShot(100, &guarda, vigia);
        std::unique_ptr<QWidget> w(cria(S(), principal_.get()));
        QVERIFY(w);
        janela = w.get();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(50);  // the window's first activation
        QStringList repetidas, menus;
        CadaPagina(w.get(), [&] {
            for (const QString& r : Repetidas(AcessosDaJanela(w.get())))
                if (!repetidas.contains(r)) repetidas << r;
        });
        for (const QMenu* m : w->findChildren<QMenu*>())
            if (!m->parentWidget() || !qobject_cast<QMenu*>(m->parentWidget())) CadaMenu(m, menus);
        seguir = false;
        w->hide();
        QVERIFY2(repetidas.isEmpty(), qPrintable(nome + QStringLiteral(": ") + repetidas.join(QStringLiteral("; "))));
        QVERIFY2(menus.isEmpty(), qPrintable(nome + QStringLiteral(": ") + menus.join(QStringLiteral("; "))));
    }

    // The child windows of the command table share the main window with its menu bar.
    void CadaJanelaFilhaUmaLetraPorControle() {
        QTimer fecha;
        connect(&fecha, &QTimer::timeout, this, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        fecha.start(100);
        QStringList repetidas, menus;
        int abertas = 0;
        for (const Comando& c : Comandos()) {
            if (c.abertura != TipoAbertura::Filha) continue;
            QAction* acao = principal_->Ferramenta(c.id);
            QVERIFY2(acao, c.id);
            acao->trigger();
            QApplication::processEvents();
            QMdiSubWindow* filha = principal_->Area()->activeSubWindow();
            if (!filha) continue;
            ++abertas;
            const QString nome = QString::fromUtf8(c.legenda);
            CadaPagina(filha, [&] {
                std::vector<Acesso> acessos = AcessosDaJanela(principal_.get());
                for (const QString& r : Repetidas(acessos))
                    if (!repetidas.contains(nome + QStringLiteral(": ") + r)) repetidas << nome + QStringLiteral(": ") + r;
            });
            if (QWidget* dentro = filha->widget())
                for (const QMenu* m : dentro->findChildren<QMenu*>())
                    if (!m->parentWidget() || !qobject_cast<QMenu*>(m->parentWidget())) CadaMenu(m, menus);
            principal_->UnloadTudo();
        }
        QVERIFY(abertas > 20);
        QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QStringLiteral("\n"))));
        QVERIFY2(menus.isEmpty(), qPrintable(menus.join(QStringLiteral("\n"))));
    }

    // The main window's menus and sub-menus, as the program opens.
    void MenusDaJanelaPrincipal() {
        QStringList repetidos;
        for (const QAction* a : principal_->menuBar()->actions())
            if (a->menu()) CadaMenu(a->menu(), repetidos);
        QVERIFY2(repetidos.isEmpty(), qPrintable(repetidos.join(QStringLiteral("\n"))));
        QVERIFY(Repetidas(AcessosDaJanela(principal_.get())).isEmpty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TesteTeclasDeAcesso t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "teclas_de_acesso_test.moc"
