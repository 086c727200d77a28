/*
 * Finds the main window through the parent of the asking window and has it close the other open
 * windows, turning one that stays open into message 5080 and a refusal.
 */
#include "maintenance/ui/FechaJanelas.h"

#include "data/ApoioRotinas.h"
#include "platform/Sessao.h"
#include "shell/ui/MDISistema.h"

namespace ledra::ui {

bool FechaOutrasJanelas(Sessao& s, QWidget* janela) {
    QWidget* topo = janela && janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
    auto* principal = qobject_cast<MDISistema*>(topo);
    if (!principal) return true;
    QWidget* ficou = principal->FechaTodasOuNenhuma(principal->JanelasAbertas(janela));
    if (!ficou) return true;
    apoio::Mostra(s, 5080, ficou->windowTitle().toStdString());
    return false;
}

}  // namespace ledra::ui
