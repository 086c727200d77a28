#include "platform/ui/AtivaJanela.h"

#include "platform/ui/VoltaDoTeclado.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

void AtivaNoCampo(QWidget* campo) {
    if (!campo || !campo->isVisible()) return;
    // the child window of the main window's area that holds it becomes the active one
    for (QWidget* w = campo; w && !w->isWindow(); w = w->parentWidget())
        if (auto* filha = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = filha->mdiArea(); area && area->activeSubWindow() != filha) area->setActiveSubWindow(filha);
            break;
        }
    MostraEAtiva(campo->window());
    campo->setFocus(Qt::OtherFocusReason);
}

}  // namespace ledra::ui
