#include "platform/ui/EdicoesAbertas.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/workbook/ui/GradePlanilha.h"

namespace ledra::ui {

namespace {

// Whether an item view has an edit open (its state is protected: read through a member pointer).
struct EstadoVisao : QAbstractItemView {
    static bool Editando(const QAbstractItemView* v) {
        return (v->*(&EstadoVisao::state))() == QAbstractItemView::EditingState;
    }
};

// The widgets of type T in the window, the window itself included.
template <typename T>
QList<T*> DaJanela(QWidget* janela) {
    QList<T*> achados = janela->findChildren<T*>();
    if (auto* propria = qobject_cast<T*>(janela)) achados.prepend(propria);
    return achados;
}

// The window that kept its edit in front, the focus in the edit, for the person to mend it.
void MostraEdicao(QWidget* janela) {
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela)) {
        if (QMdiArea* area = moldura->mdiArea()) area->setActiveSubWindow(moldura);
    }
    janela->window()->raise();
    janela->window()->activateWindow();
    for (GradePlanilha* g : DaJanela<GradePlanilha>(janela))
        if (QLineEdit* editor = g->EmEdicao() ? g->EditorAtivo() : nullptr) {
            editor->setFocus(Qt::OtherFocusReason);
            return;
        }
}

}  // namespace

void EncerraEdicaoDaVisao(QAbstractItemView* v) {
    const QModelIndex i = v->currentIndex();
    QWidget* editor = i.isValid() ? v->indexWidget(i) : nullptr;
    QAbstractItemDelegate* delegado = i.isValid() ? v->itemDelegateForIndex(i) : nullptr;
    if (!editor || !delegado) return;
    emit delegado->commitData(editor);
    emit delegado->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

bool EncerraEdicoesAbertas(QWidget* janela) {
    if (!janela) return true;
    for (QPointer<GradePlanilha> g : DaJanela<GradePlanilha>(janela)) {
        if (!g || !g->EmEdicao()) continue;
        g->EncerraParaComando();
        if (g && g->EmEdicao()) return false;
    }
    for (QPointer<QAbstractItemView> v : DaJanela<QAbstractItemView>(janela)) {
        if (!v || !EstadoVisao::Editando(v)) continue;
        if (auto* comRegra = dynamic_cast<EdicaoDeItensComRegra*>(v.data())) {
            if (!comRegra->EncerraEdicaoDeItem()) return false;
            continue;
        }
        EncerraEdicaoDaVisao(v);
        if (v && EstadoVisao::Editando(v)) return false;
    }
    return true;
}

bool EncerraEdicaoParaComando(GradePlanilha* grade) { return !grade || grade->EncerraParaFerramenta(); }

QWidget* EncerraEdicoes(const std::vector<QPointer<QWidget>>& janelas) {
    for (const QPointer<QWidget>& j : janelas) {
        // a refusal's box may have closed another window of the list
        if (!j || EncerraEdicoesAbertas(j)) continue;
        if (j) MostraEdicao(j);
        return j;
    }
    return nullptr;
}

}  // namespace ledra::ui
