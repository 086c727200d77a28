// Every child window of the command table, opened by the menu's keys as a person opens it (Alt and
// the menu's letter, the item's letter; a letter that two items of the menu share pressed until it
// reaches the item, then Enter): a key typed at once reaches the place where the window's work
// starts, the grid at its current cell or the first box (of the window, or of the process window
// it opens over itself), and never the window's container, where it would be lost.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Sessao.h"
#include "platform/workbook/ui/GradePlanilha.h"
#include "shell/Comandos.h"
#include "shell/ui/MDISistema.h"
#include "support/DialogoRoteiro.h"
#include "support/SessaoDemoTeste.h"

using namespace ledra;
using namespace ledra::ui;

namespace {

// The actions of the menu bar down to `alvo`: its menu, the sub-menus, the item itself.
bool CaminhoAte(const QList<QAction*>& acoes, QAction* alvo, std::vector<QAction*>& caminho) {
    for (QAction* a : acoes) {
        if (a == alvo || (a->menu() && CaminhoAte(a->menu()->actions(), alvo, caminho))) {
            caminho.insert(caminho.begin(), a);
            return true;
        }
    }
    return false;
}

// The letter an item's caption marks with "&".
QChar Letra(const QAction* a) {
    const QKeySequence s = QKeySequence::mnemonic(a->text());
    return s.isEmpty() ? QChar() : QChar(s[0].key() & 0xffff).toLower();
}

// Where the window system delivers a key: the open menu, else the control that has the focus, else
// the active window.
void Digita(int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) return;
    if (tecla < 0x80) QTest::keyClick(w, static_cast<char>(tecla), mod);
    else QTest::keyClick(w, static_cast<Qt::Key>(tecla), mod);
}

// `alvo` reached through the menu bar by the keys, as a person does: Alt and the letter of its
// menu, then the letter of each sub-menu and of the item; a letter that items of the same menu
// share is pressed until the item is the one lit, and Enter takes it (a sub-menu lit opens).
void AbrePeloTeclado(QMenuBar* barra, QAction* alvo) {
    std::vector<QAction*> caminho;
    QVERIFY(CaminhoAte(barra->actions(), alvo, caminho));
    Digita(Letra(caminho.front()).toLatin1(), Qt::AltModifier);
    for (std::size_t i = 1; i < caminho.size(); ++i) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, qPrintable(caminho[i]->text()));
        const QChar letra = Letra(caminho[i]);
        int iguais = 0;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && Letra(a) == letra) ++iguais;
        if (iguais == 1) {
            Digita(letra.toLatin1());
            continue;
        }
        for (int vezes = 0; menu->activeAction() != caminho[i] && vezes < iguais; ++vezes) Digita(letra.toLatin1());
        QCOMPARE(menu->activeAction(), caminho[i]);
        // a sub-menu lit opens by itself
        if (caminho[i]->menu()) QTRY_COMPARE(QApplication::activePopupWidget(), caminho[i]->menu());
        else Digita(Qt::Key_Return);
    }
}

// A control where a window's work is done: a grid (its view or the editor of its cell), a box, a
// text, a chart.
bool LugarDeTrabalho(const QWidget* w) {
    if (!w || w->focusPolicy() == Qt::NoFocus) return false;
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QGraphicsView*>(w);
}

// Notes the control that received the first key pressed while armed.
class Receptor : public QObject {
public:
    QPointer<QWidget> recebeu;
    bool armado = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (armado && e->type() == QEvent::KeyPress && o->isWidgetType()) {
            armado = false;
            recebeu = static_cast<QWidget*>(o);
        }
        return false;
    }
};

}  // namespace

class TesteTecladoAoAbrir : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::SessaoDemo> demo_;
    teste::DialogoRoteiro dialogo_;  // every file dialog cancelled
    std::unique_ptr<MDISistema> principal_;
    Sessao& S() { return demo_->S(); }

    // The menu closed, the window system gives the activation back to the main window (offscreen
    // it stays with the menu's window, hidden).
    void DevolveAtivacao() {
        if (QApplication::activePopupWidget()) return;
        if (QWidget* ativa = QApplication::activeWindow(); ativa && ativa->isVisible()) return;
        QApplication::setActiveWindow(principal_.get());
    }

private slots:
    void initTestCase() {
        demo_ = std::make_unique<teste::SessaoDemo>(3, 60);
        S().Dialogo = &dialogo_;
        principal_ = std::make_unique<MDISistema>(S());
        principal_->MostraJanela();
        QVERIFY(QTest::qWaitForWindowExposed(principal_.get()));
        principal_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(principal_.get()));
    }
    void cleanupTestCase() {
        principal_.reset();
        demo_.reset();
    }

    void UmaTeclaLogoAoAbrirChegaAoTrabalho_data() {
        QTest::addColumn<int>("numero");
        for (const Comando& c : Comandos())
            if (c.abertura == TipoAbertura::Filha)
                QTest::newRow(c.id) << c.numero;
    }
    void UmaTeclaLogoAoAbrirChegaAoTrabalho() {
        QFETCH(int, numero);
        const Comando* c = ProcuraComando(numero);
        QAction* acao = principal_->Ferramenta(c->id);
        QVERIFY(acao);
        Receptor receptor;
        qApp->installEventFilter(&receptor);
        // A key typed now: what is wrong with where it went in `janela`, empty when it reached the
        // place where the window's work starts.
        const auto tecla = [&](QWidget* janela) -> QString {
            receptor.armado = true;
            Digita('a');
            receptor.armado = false;
            QWidget* recebeu = receptor.recebeu;
            if (!janela) return QStringLiteral("a janela não abriu");
            if (!recebeu) return QStringLiteral("a tecla não chegou a nada em %1").arg(janela->objectName());
            const QString onde = QStringLiteral("a tecla chegou a %1 (%2) em %3")
                                     .arg(QString::fromLatin1(recebeu->metaObject()->className()),
                                          recebeu->objectName(), janela->objectName());
            if (!janela->isAncestorOf(recebeu) || !LugarDeTrabalho(recebeu)) return onde;
            // a model's grid: at its current cell
            if (auto* grade = janela->findChild<GradePlanilha*>(QStringLiteral("F1Book1")))
                if (!grade->isAncestorOf(recebeu)) return onde;
            return {};
        };
        // A process window the child opens over itself (modal) takes the key in its own loop, and
        // is closed after it.
        bool processo = false;
        QString falha;
        QObject guarda;
        // The key is typed once the process window is in front, as a person sees it: the active
        // window, no menu still open (on a loaded machine both come a moment after it shows).
        int esperas = 0;
        std::function<void()> vigia = [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (d && (QApplication::activeWindow() != d || QApplication::activePopupWidget()) && ++esperas < 100) d = nullptr;
            if (d) {
                processo = true;
                falha = tecla(d);
                d->close();
                return;
            }
            QTimer::singleShot(50, &guarda, vigia);
        };
        QTimer::singleShot(50, &guarda, vigia);
        AbrePeloTeclado(principal_->menuBar(), acao);
        QApplication::processEvents();
        DevolveAtivacao();
        if (!processo) {
            QMdiSubWindow* filha = principal_->Area()->activeSubWindow();
            falha = tecla(filha ? filha->widget() : nullptr);
        }
        qApp->removeEventFilter(&receptor);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }
    void cleanup() {
        while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        principal_->UnloadTudo();
        QApplication::processEvents();
        DevolveAtivacao();
    }
};

QTEST_MAIN(TesteTecladoAoAbrir)
#include "teclado_ao_abrir_test.moc"
