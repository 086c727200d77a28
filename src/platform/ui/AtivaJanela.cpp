#include "platform/ui/AtivaJanela.h"

namespace ledra::ui {

void MostraEAtiva(QWidget* janela) {
    if (!janela) return;
    if (!janela->isVisible()) janela->show();
    janela->raise();
    // Asked of the window manager once the window is mapped, when it has just been shown.
    janela->activateWindow();
}

}  // namespace ledra::ui
