#include "platform/ui/AtivaJanela.h"

#include "platform/ui/ServicoMensagensQt.h"

namespace ledra::ui {

void MostraEAtiva(QWidget* janela) {
    if (!janela) return;
    if (!janela->isVisible()) janela->show();
    janela->raise();
    // The watch of a box just closed would give the keyboard back to the window that asked for it.
    JanelaTrazidaAposCaixa(janela);
    // Asked of the window manager once the window is mapped, when it has just been shown.
    janela->activateWindow();
}

}  // namespace ledra::ui
