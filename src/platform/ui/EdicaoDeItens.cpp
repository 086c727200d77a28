#include "platform/ui/EdicaoDeItens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "platform/ui/FerramentaPropria.h"

namespace ledra::ui {

bool FocoSoEmprestado(const QWidget* dono, const QWidget* antigo, const QWidget* novo) {
    if (!novo) return false;
    if (qobject_cast<const QMenuBar*>(novo) || qobject_cast<const QMenu*>(novo)) return true;
    if (FocoEmprestadoAFerramenta(antigo, novo)) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == dono->window()) return false;  // the edit's own dialog: another of its controls
    return novo->window() == modal;
}

namespace {

// The window the person works in that holds `w`: its child window of the main window's area, or
// else its own top-level window.
const QWidget* JanelaDeTrabalho(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)) return w;
    return nullptr;
}

}  // namespace

bool FocoNaPropriaMoldura(const QWidget* dono, const QWidget* novo) {
    return dono && novo && novo == JanelaDeTrabalho(dono) && novo != dono;
}

bool FocoEmOutraJanela(const QWidget* dono, const QWidget* novo) {
    if (!dono || !novo) return false;
    const QWidget* para = JanelaDeTrabalho(novo);
    return para && para != JanelaDeTrabalho(dono) && para != dono->window();
}

bool ChordSemTexto(const QKeyEvent* tecla) {
    const QString texto = tecla->text();
    if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
    const bool alt = tecla->modifiers() & Qt::AltModifier, ctrl = tecla->modifiers() & Qt::ControlModifier;
    return alt != ctrl;
}

DelegadoEdicaoRetida::DelegadoEdicaoRetida(QObject* pai) : QStyledItemDelegate(pai) {
    connect(qApp, &QApplication::focusChanged, this, &DelegadoEdicaoRetida::MudaFoco);
}

bool DelegadoEdicaoRetida::eventFilter(QObject* o, QEvent* e) {
    // an item's editor takes no letter from a chord of Alt alone, as a grid's cell takes none
    if (e->type() == QEvent::KeyPress && ChordSemTexto(static_cast<QKeyEvent*>(e)) &&
        (static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier))
        return true;
    if (e->type() == QEvent::FocusOut && o->isWidgetType()) {
        auto* editor = static_cast<QWidget*>(o);
        // Qt's focus change has already put the focus where it goes (nowhere: another program)
        QWidget* novo = QApplication::focusWidget();
        const bool dentro = novo && (novo == editor || editor->isAncestorOf(novo));
        if (!dentro && (!novo || FocoSoEmprestado(editor->parentWidget(), editor, novo) ||
                        FocoNaPropriaMoldura(editor, novo))) {
            emprestado_ = editor;
            return false;  // the editor's own focus-out runs; the edit stays open
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void DelegadoEdicaoRetida::MudaFoco(QWidget* antigo, QWidget* novo) {
    QWidget* editor = emprestado_;
    if (!editor || !novo) return;  // nothing lent, or still nowhere
    if (novo == editor || editor->isAncestorOf(novo)) {
        emprestado_ = nullptr;  // back in the edit
        return;
    }
    if (FocoSoEmprestado(editor->parentWidget(), antigo, novo)) return;  // lent on
    // the window's own frame, which gives the keys back to the edit
    if (FocoNaPropriaMoldura(editor, novo)) return;
    // the person left the edit: it ends as Qt ends an edit whose editor loses the focus
    emprestado_ = nullptr;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void MantemEdicaoDeItens(QAbstractItemView* visao) { visao->setItemDelegate(new DelegadoEdicaoRetida(visao)); }

}  // namespace ledra::ui
