#pragma once
// One rule for every modal window the program runs (a picker, a message box, a dialog, the print
// preview, a file dialog), kept by a filter of the whole program that sees each of them open and
// close: when a modal window closes, the keyboard goes back to the window that was active when it
// opened (the main window, a tool window such as the entry card, another top-level window or
// another modal window), with its child window active again when it was one of the main
// window's, and the focus on the widget that had it, or where the caller puts it once the modal
// window is gone.
//
// The window system activates the modal window's owner as it goes, and under a window manager it
// may do so well after the window is gone, more than once: that activation does not win. Until
// the person's own click or key in a window of the program, an activation of the owner makes the
// window that was active again the active one, and a key the window system hands to the owner in
// that time goes to that window.
//
// Where the rule gives nothing back:
//  - the window that was active is no longer shown (the modal window's answer closed it);
//  - a window brought forward for the person (`MostraEAtiva`) while the modal window was up, or
//    once it closed, keeps the keyboard (`JanelaTrazidaAposCaixa`);
//  - the person's own click or key in another window ends the watch;
//  - progress and waiting windows, shown without taking the activation, are no modal windows of
//    the rule: they never take the keys, and the keys stay where they were when one closes.
#include <QWidget>

namespace ledra {

// Puts the rule on the running application; a second call does nothing. The program calls it as
// it starts; the message service on screen calls it as it is made, so that every window test with
// message boxes runs under it too.
void InstalaVoltaDoTeclado();

// A window the program brings forward for the person (a window they opened, shown and activated):
// the watch that gives the keyboard back to the window that was active before the last modal
// window ends, and one not yet begun for a modal window that has just closed does not begin, so
// that the window system's late activation of that window does not take the keyboard from it.
void JanelaTrazidaAposCaixa(QWidget* janela);

}  // namespace ledra
