#include "platform/ui/TeclasDaJanela.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include "platform/ui/EdicaoDeItens.h"

namespace ledra::ui {

namespace {

constexpr const char* kPropriedadeTeclas = "ledraTeclasProprias";
constexpr const char* kNomeRegra = "ledraRegraDasTeclas";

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

class RegraDasTeclas : public QObject {
public:
    explicit RegraDasTeclas(QObject* pai) : QObject(pai) { setObjectName(kNomeRegra); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::ShortcutOverride) {
            if (!TeclaPropria(w, k)) return false;
            e->accept();  // no shortcut: the key press comes to the control and its window
            return true;
        }
        if (!(k->modifiers() & Qt::AltModifier) || !ChordSemTexto(k) || !CaixaDeTexto(w)) return false;
        // The same key without its character: the box's own filters see it as they always did,
        // the box has nothing to type and leaves it, and it goes on to the box's parents and its
        // window as any key the box does not use.
        QKeyEvent semTexto(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                           k->nativeModifiers(), QString(), k->isAutoRepeat(), k->count(), k->device());
        QCoreApplication::sendEvent(w, &semTexto);
        // it went all the way up already: the key with its character goes nowhere else
        e->accept();
        return true;
    }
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

}  // namespace ledra::ui
