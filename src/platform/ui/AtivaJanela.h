#pragma once
// A window the program shows without blocking because the person asked for it (a tool, a menu
// item, a double click, a key), or asked for again while it is shown, takes the keyboard: what is
// typed next goes to it, not to the window the person asked from. A window manager activates no
// tool window shown by itself, and raises none shown already, so the keys would stay where they
// were. A companion shown again only because its owner window was activated (the entry card with
// its batch window, the balance viewer with the chart editor) is shown by `show()` alone: the
// owner keeps the keys. Progress and waiting windows are no windows the person asked for.
#include <QWidget>

namespace ledra::ui {

// Shows `janela` (when hidden), raises it over the program's other windows and activates it; the
// window gives the focus to its focus widget as it becomes active (a window the caller puts the
// focus on first, as it opens, keeps that place).
void MostraEAtiva(QWidget* janela);

// A command that returns the keyboard to a widget of another window (Shift+Esc from the balance
// viewer to the chart editor's grid): that window is raised and activated as by `MostraEAtiva`,
// its child window made the active one when it is one of the main window's, and the widget takes
// the focus. A widget not shown is left as it is.
void AtivaNoCampo(QWidget* campo);

}  // namespace ledra::ui
