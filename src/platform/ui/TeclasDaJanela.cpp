#include "platform/ui/TeclasDaJanela.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

#include <vector>

#include "platform/Progresso.h"
#include "platform/ui/EdicaoDeItens.h"
#include "platform/ui/TeclasRetidas.h"
#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {

constexpr const char* kPropriedadeTeclas = "ledraTeclasProprias";
constexpr const char* kPropriedadeF10 = "ledraF10DaJanela";
constexpr const char* kPropriedadeEdicao = "ledraIgnoraTeclasEmEdicao";
constexpr const char* kNomeRegra = "ledraRegraDasTeclas";
// the window a save shows while it waits for other stations (EsperaGravacaoQt)
constexpr const char* kJanelaEsperaGravacao = "EsperaGravacao";

Calculadora& CalculadoraInstalada() {
    static Calculadora c;
    return c;
}

std::vector<QPointer<QWidget>>& TrabalhosEmCurso() {
    static std::vector<QPointer<QWidget>> lista;
    return lista;
}

int Combinada(const QKeyEvent* k) {
    return QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(k->key())).toCombined();
}

// A cell's or an item's editor: a child of an item view or of its viewport.
bool EditorDeItem(const QWidget* w) {
    const QWidget* pai = w->parentWidget();
    if (!pai) return false;
    if (qobject_cast<const QAbstractItemView*>(pai)) return true;
    const auto* visao = qobject_cast<const QAbstractItemView*>(pai->parentWidget());
    return visao && visao->viewport() == pai;
}

bool CaixaDeTexto(const QWidget* w) {
    if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractSpinBox*>(w) &&
        !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QTextEdit*>(w) &&
        !qobject_cast<const QPlainTextEdit*>(w))
        return false;
    return !EditorDeItem(w);
}

// A window of its own beside the window that owns it, whose shortcuts (the menu bar's access
// keys) the window system keeps live while it is active.
bool JanelaDeFerramenta(const QWidget* janela) {
    return janela && janela->windowType() == Qt::Tool && janela->parentWidget();
}

// ---- a window's own access keys

struct Acesso {
    QWidget* controle;
    int aba = -1;  // a tab of a tab bar
};

// The controls of `janela` shown and enabled whose access key is `tecla`, in the window's order.
std::vector<Acesso> AcessosDaJanela(QWidget* janela, const QKeySequence& tecla) {
    std::vector<Acesso> r;
    const auto usa = [&tecla](const QString& texto) { return !texto.isEmpty() && QKeySequence::mnemonic(texto) == tecla; };
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (w->window() != janela || !w->isVisible() || !w->isEnabled()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (usa(b->text())) r.push_back({w});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy() && usa(l->text())) r.push_back({w});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (usa(g->title())) r.push_back({w});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && usa(t->tabText(i))) r.push_back({w, i});
        }
    }
    return r;
}

void FocaPrimeiroDe(QWidget* grupo) {
    for (QWidget* w : grupo->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
}

// What the window system does with a control's access key: a button is pressed (its focus not
// moved), a label gives the focus to its buddy, a group box to its first control (a box with a
// mark toggles it), a tab is brought in front. A letter that several controls share moves the
// focus from one to the next and presses nothing.
void Aciona(const Acesso& a, bool varios) {
    QWidget* w = a.controle;
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        t->setCurrentIndex(a.aba);
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) w = l->buddy();
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->isCheckable() && !varios) {
            g->setChecked(!g->isChecked());
            g->setFocus(Qt::ShortcutFocusReason);
        } else {
            FocaPrimeiroDe(g);
        }
        return;
    }
    const bool doRotulo = w != a.controle;
    if ((varios || doRotulo) && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::ShortcutFocusReason);
    if (b && !varios) b->animateClick();
}

// The active tool window's own access key: true when `tecla` is one of its controls' (acted on).
bool AcessoProprio(QWidget* janela, const QKeyEvent* k) {
    const QKeySequence tecla(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(k->key())));
    const std::vector<Acesso> acessos = AcessosDaJanela(janela, tecla);
    if (acessos.empty()) return false;
    if (acessos.size() == 1) {
        Aciona(acessos.front(), false);
        return true;
    }
    // several: the focus goes to the one after the control that has it
    size_t proximo = 0;
    QWidget* foco = QApplication::focusWidget();
    for (size_t i = 0; i < acessos.size(); ++i) {
        QWidget* c = acessos[i].controle;
        if (auto* l = qobject_cast<QLabel*>(c)) c = l->buddy();
        if (foco && (c == foco || c->isAncestorOf(foco))) proximo = (i + 1) % acessos.size();
    }
    Aciona(acessos[proximo], true);
    return true;
}

// ---- F10

// A run, a save or a wait under way: a key that comes in a pass of a run's event pump, a window
// marked as one shown (a progress window), or the save's waiting window shown.
bool TrabalhoEmCurso() {
    if (NaBombaDaExecucao()) return true;
    for (const QPointer<QWidget>& w : TrabalhosEmCurso())
        if (w && w->isVisible()) return true;
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible() && janela->objectName() == QLatin1String(kJanelaEsperaGravacao)) return true;
    return false;
}

bool EdicaoAberta(const QWidget* janela) {
    if (const auto* g = qobject_cast<const GradePlanilha*>(janela); g && g->EmEdicao()) return true;
    for (const GradePlanilha* g : janela->findChildren<GradePlanilha*>())
        if (g->EmEdicao()) return true;
    return false;
}

// F10 over `w`'s window: true when the rule took the key.
bool CalculadoraPorF10(QWidget* w) {
    QWidget* janela = w->window();
    if (!CalculadoraInstalada() || janela->windowType() == Qt::Popup) return false;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property(kPropriedadeF10).toBool()) return false;
        if (p->isWindow()) break;
    }
    if (TrabalhoEmCurso()) return true;  // nothing opens while the program works
    if (janela->property(kPropriedadeEdicao).toBool() && EdicaoAberta(janela)) return false;
    MostraCalculadora(janela);
    return true;
}

class RegraDasTeclas : public QObject {
public:
    explicit RegraDasTeclas(QObject* pai) : QObject(pai) { setObjectName(kNomeRegra); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        if (!o->isWidgetType()) return false;
        if (e == entregando_) {
            sobrepoe_ = 0;  // the rule's own delivery going up
            return false;
        }
        auto* w = static_cast<QWidget*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::ShortcutOverride) {
            if (sobrepoe_ && Combinada(k) == sobrepoe_) {
                // the key the rule delivers was past the shortcuts already: straight to the controls
                sobrepoe_ = 0;
                e->accept();
                return true;
            }
            entregue_ = 0;
            if (TeclaPropria(w, k)) {
                e->accept();  // no shortcut: the key press comes to the control and its window
                return true;
            }
            return AcessoDaFerramenta(w, k);
        }
        if (entregue_ && Combinada(k) == entregue_) {
            // the window had this key already, before the shortcuts
            entregue_ = 0;
            e->accept();
            return true;
        }
        const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (k->key() == Qt::Key_F10 && m == Qt::NoModifier && CalculadoraPorF10(w)) {
            e->accept();
            return true;
        }
        if (!(k->modifiers() & Qt::AltModifier) || !ChordSemTexto(k) || !CaixaDeTexto(w)) return false;
        // The same key without its character: the box's own filters see it as they always did,
        // the box has nothing to type and leaves it, and it goes on to the box's parents and its
        // window as any key the box does not use.
        Entrega(w, k);
        // it went all the way up already: the key with its character goes nowhere else
        e->accept();
        return true;
    }

private:
    // The key press `k` delivered now to `w` and up to its window, without its character (a text
    // box's, or one offered to a window); whether a control or the window took it.
    bool Entrega(QWidget* w, const QKeyEvent* k) {
        const bool semTexto = w->isWindow() || (CaixaDeTexto(w) && ChordSemTexto(k));
        QKeyEvent tecla(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                        k->nativeModifiers(), semTexto ? QString() : k->text(), k->isAutoRepeat(), k->count(),
                        k->device());
        QEvent* antes = entregando_;
        entregando_ = &tecla;
        sobrepoe_ = Combinada(&tecla);  // the override the delivery sends first
        QCoreApplication::sendEvent(w, &tecla);
        entregando_ = antes;
        sobrepoe_ = 0;
        return tecla.isAccepted();
    }

    // Alt with a letter while a tool window is active, before the shortcuts: its own access key
    // acts in it; a key the window takes itself (its own handling, not a control's: a grid takes
    // every key) goes to it; the owner's menus have only the rest, and with none of theirs the key
    // press goes its usual way.
    bool AcessoDaFerramenta(QWidget* w, QKeyEvent* k) {
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || k->key() >= Qt::Key_Escape) return false;
        QWidget* janela = w->window();
        if (!JanelaDeFerramenta(janela) || janela != QApplication::activeWindow()) return false;
        if (!AcessoProprio(janela, k) && !Entrega(janela, k)) return false;
        entregue_ = Combinada(k);
        // the key press that follows is this rule's: a hold the button's press began keeps it not
        TeclasRetidas::PressaoDaRegra(k);
        Esquece();
        k->accept();
        return true;
    }

    // The key press that follows an override comes at once, in the same pass of the event loop.
    void Esquece() {
        QTimer::singleShot(0, this, [this] { entregue_ = 0; });
    }

    QEvent* entregando_ = nullptr;  // the key press the rule is delivering
    int sobrepoe_ = 0;              // its shortcut override, not come yet
    int entregue_ = 0;  // the key whose press the rule delivered already
};

}  // namespace

void InstalaRegraDasTeclas() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(kNomeRegra, Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new RegraDasTeclas(app));
}

bool TeclaPropria(const QWidget* w, const QKeyEvent* k) {
    const int tecla = Combinada(k);
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPropriedadeTeclas);
        if (v.isValid() && v.value<QList<int>>().contains(tecla)) return true;
        if (w->isWindow()) break;
    }
    return false;
}

void TeclasProprias(QWidget* janela, std::initializer_list<QKeyCombination> teclas) {
    QList<int> lista = janela->property(kPropriedadeTeclas).value<QList<int>>();
    for (QKeyCombination t : teclas) lista.append(t.toCombined());
    janela->setProperty(kPropriedadeTeclas, QVariant::fromValue(lista));
}

void DefineCalculadora(Calculadora c) { CalculadoraInstalada() = std::move(c); }

void MostraCalculadora(QWidget* dono) {
    if (const Calculadora& c = CalculadoraInstalada()) c(dono);
}

void F10DaJanela(QWidget* janela) { janela->setProperty(kPropriedadeF10, true); }

void IgnoraTeclasEmEdicao(QWidget* janela) { janela->setProperty(kPropriedadeEdicao, true); }

void MarcaTrabalhoEmCurso(QWidget* w) {
    auto& lista = TrabalhosEmCurso();
    std::erase_if(lista, [](const QPointer<QWidget>& p) { return p.isNull(); });
    lista.emplace_back(w);
}

}  // namespace ledra::ui
