#include "platform/ui/EdicaoDeItens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include "platform/ui/EdicoesAbertas.h"
#include "platform/ui/FerramentaPropria.h"
#include "platform/ui/TeclasDaJanela.h"

namespace ledra::ui {

bool FocoSoEmprestado(const QWidget* dono, const QWidget* antigo, const QWidget* novo) {
    if (!novo) return false;
    if (qobject_cast<const QMenuBar*>(novo) || qobject_cast<const QMenu*>(novo)) return true;
    if (FocoEmprestadoAFerramenta(antigo, novo)) return true;
    // A modal window of the program over the edit's own (a picker, a box) takes the focus as it
    // opens and hands it back as it closes; on a loaded machine it may be closed (Esc typed at
    // once) before the window system's word of its activation comes, and the focus then still
    // reaches it, or a window of it no longer shown: that is no leave of the edit either.
    if (const QWidget* para = novo->window(); para != dono->window() && (para->isModal() || !para->isVisible()))
        return true;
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
    if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (ChordSemTexto(k) && (k->modifiers() & Qt::AltModifier)) {
            PassaChord(static_cast<QWidget*>(o), k);
            return true;
        }
    }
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

void DelegadoEdicaoRetida::PassaChord(QWidget* editor, const QKeyEvent* k) {
    // An item's editor types nothing from a chord of Alt alone, as a text box types nothing from
    // it: the same key without its character goes on, as one the editor does not use, to the view
    // and the window, whose own keys act from the item being typed.
    QKeyEvent semTexto(QEvent::KeyPress, k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                       k->nativeModifiers(), QString(), k->isAutoRepeat(), k->count(), k->device());
    QWidget* alvo = editor;
    if (TeclaPropria(editor, k)) {
        // A key of the window's own acts on what the item holds: the edit ends first as Enter
        // ends it, and a value refused keeps it open with its text, the key going no further.
        QAbstractItemView* visao = nullptr;
        for (QWidget* w = editor->parentWidget(); w && !visao; w = w->parentWidget())
            visao = qobject_cast<QAbstractItemView*>(w);
        if (visao) {
            QPointer<QAbstractItemView> guarda(visao);
            if (auto* comRegra = dynamic_cast<EdicaoDeItensComRegra*>(visao)) {
                if (!comRegra->EncerraEdicaoDeItem()) return;
            } else {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            }
            if (!guarda) return;
            alvo = visao;
        }
    }
    QCoreApplication::sendEvent(alvo, &semTexto);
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
