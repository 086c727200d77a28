/*
 * Finds the closing question behind a window or its MDI frame, and puts a list of windows through
 * it in order, stopping at the first refusal.
 */
#include "platform/ui/FechamentoPerguntado.h"

#include <QMdiSubWindow>

namespace ledra::ui {

FechamentoPerguntado* FechamentoDe(QWidget* janela) {
    if (!janela) return nullptr;
    // FechamentoPerguntado is neither a QWidget nor a QObject, so qobject_cast cannot reach it.
    if (auto* f = dynamic_cast<FechamentoPerguntado*>(janela)) return f;
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela))
        return dynamic_cast<FechamentoPerguntado*>(moldura->widget());
    return nullptr;
}

void EsqueceRespostas(const std::vector<QPointer<QWidget>>& janelas) {
    for (const QPointer<QWidget>& j : janelas)
        if (FechamentoPerguntado* f = FechamentoDe(j)) f->EsqueceResposta();
}

QWidget* PerguntaATodas(const std::vector<QPointer<QWidget>>& janelas) {
    for (const QPointer<QWidget>& j : janelas) {
        // a question answered may have closed another window of the list
        FechamentoPerguntado* f = FechamentoDe(j);
        if (!f || f->PerguntaAntes()) continue;
        QWidget* ficou = j;
        // If A agreed and B refuses, A's kept consent must go, or A would later close unasked.
        EsqueceRespostas(janelas);
        return ficou;
    }
    return nullptr;
}

}  // namespace ledra::ui
