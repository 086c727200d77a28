#pragma once
// One rule for the keys of every window, kept by a filter of the whole program:
//
// A text box (a line, a text area, a spin box, a combo box and their editors) takes no character
// from a key held with Alt alone: Alt+letter is an access key or a window's own command, never
// text ("0", Alt+Q, Alt+Z in a period box stay "0"). The key goes on to the box's window as a key
// the box did not use, so that a window's own Alt keys (Alt+F to close, Alt+K for Ok, Alt+C to
// cancel) act from whatever box has the focus; its own filters on the box still see it. Ctrl and
// Alt held together, which some systems report for AltGr ("/" is AltGr+Q on a Brazilian
// keyboard), type. A grid's cell and an item view's item keep their editors' own rule
// (ChordSemTexto): the cell takes nothing and the key goes no further; the item takes nothing
// and the key goes on to its window, a key the window declared its own ending the item's edit
// first (EdicaoDeItens.h).
//
// A window's own keys are taken before any shortcut of the program: a window declares them
// (TeclasProprias), and while the focus is in it they reach it and not the main window's menus,
// whose access keys a tool window of the main window shares (Alt+C on the batch's card is the
// card's "Cancelar", never the menu "Configuração").
#include <QKeyCombination>
#include <QKeyEvent>
#include <QWidget>

#include <initializer_list>

namespace ledra::ui {

// Puts the rule on the running application; a second call does nothing. The program calls it as
// it starts, before any window is made; a window test that types chords calls it too.
void InstalaRegraDasTeclas();

// Declares `teclas` (a key with its modifiers: Qt::ALT | Qt::Key_K) as `janela`'s own: while the
// focus is in `janela`, none of them starts a shortcut of the program, and the key reaches the
// focused control and then the window. A second call adds to the first.
void TeclasProprias(QWidget* janela, std::initializer_list<QKeyCombination> teclas);

// Whether the window that holds `w` (or a widget between them) declared the key as its own.
bool TeclaPropria(const QWidget* w, const QKeyEvent* tecla);

}  // namespace ledra::ui
