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
// A tool window of the program (a window of its own beside the one that owns it: the entry
// card beside a batch, the balance viewer, the desk tools) shares the owner's menu bar, whose
// access keys stay live while it is active. Its own keys come first: Alt with a letter acts in
// the active tool window when one of its controls shown and enabled has that letter for access
// key ("&Padrão" of the card, never the main window's "Processo"), or when the window takes the
// key itself (the card's Alt+K and Alt+C, the viewer's Alt+F); only a letter the window does
// not use goes on to the owner's menus (Alt+E from the balance viewer opens "Edição").
// `TeclasProprias` is left for the keys that must also come before an item's editor (an item
// being typed ends first, EdicaoDeItens.h) and before the program's other shortcuts.
//
// F10, without Shift, Ctrl or Alt, shows the program's calculator modally over whatever window
// of the program has the keys, and the keys go back to where they were when it closes (the box
// as it was: its text, caret and selection). It does nothing while a run, a save or a wait of the
// program is under way (its progress or waiting window shown); a window whose F10 is its own
// (the calculator itself, a window where it does nothing) keeps it, and a window that ignores
// every key while a cell edit is open in it shows the calculator only with no edit open.
#include <QKeyCombination>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <initializer_list>

namespace ledra::ui {

// Puts the rule on the running application; a second call does nothing. The program calls it as
// it starts, before any window is made; a window test that types chords calls it too.
void InstalaRegraDasTeclas();

// Declares `teclas` (a key with its modifiers: Qt::ALT | Qt::Key_F) as `janela`'s own: while the
// focus is in `janela`, none of them starts a shortcut of the program, and the key reaches the
// focused control and then the window. A second call adds to the first.
void TeclasProprias(QWidget* janela, std::initializer_list<QKeyCombination> teclas);

// Whether the window that holds `w` (or a widget between them) declared the key as its own.
bool TeclaPropria(const QWidget* w, const QKeyEvent* tecla);

// The program's calculator, shown modally over `dono` and back when it closes; installed once as
// the program starts (tests install their own).
using Calculadora = std::function<void(QWidget* dono)>;
void DefineCalculadora(Calculadora c);
// Shows the installed calculator over `dono`; nothing happens while none is installed.
void MostraCalculadora(QWidget* dono);

// `janela`'s F10 is its own: the rule leaves the key to it (the calculator itself; a window where
// F10 does nothing).
void F10DaJanela(QWidget* janela);

// `janela` ignores every key while a cell edit is open in one of its grids: F10 then too.
void IgnoraTeclasEmEdicao(QWidget* janela);

// `w`, while shown, says that a run, a save or a wait of the program is under way (a progress or
// a waiting window): F10 opens nothing meanwhile, as it opens nothing in a pass of a run's event
// pump (NaBombaDaExecucao, platform/Progresso.h).
void MarcaTrabalhoEmCurso(QWidget* w);

}  // namespace ledra::ui
