#pragma once
// The text of a window's box (a line edit, an editable combo box, a spin or date box) is selected
// when the person enters the box: by Tab or Backtab, a click, an access key, the program moving
// there, or the window opening with the box first; what is typed then replaces it.
//
// The focus that comes back to a box is no entering: the box had only lent it, to one of the
// program's boxes or tools (F10's calculator, a message, a picker), to a context menu or a list's
// pop-up, to another program, or while its window was minimised. Then nothing is selected and the
// cursor stays where it was, so that the keys typed next go on after what was typed (a check that
// rewrote the text meanwhile leaves the cursor at its end). Only the person's own Tab, Backtab,
// click or access key enter it again. A text its check refused is selected by the refusal itself
// (`VoltaACaixaRecusada`), whichever way the focus came back.
//
// One rule for every window: a window marks its boxes with `SelecionaAoEntrar` as it makes them,
// and keeps no selection of its own on the focus's arrival.
#include <QEvent>
#include <QWidget>

namespace ledra::ui {

// How a box's text is selected when the person enters it.
struct FormaSelecao {
    // The first `caracteres` characters (a record's code in front of what follows it); 0: the
    // whole text.
    int caracteres = 0;
    // Selected at once, while the event that gave the focus is still being handled: a click then
    // puts the cursor where it was clicked. Otherwise once that event is done, so that a click
    // leaves the text selected too.
    bool logo = false;
};

// Marks `caixa` as a box whose text is selected when the person enters it, in the way `forma`
// says. Called once, as the window makes the box; where the window's own handling of the box's
// focus changes its text on the focus's arrival (a value shown formatted and edited plain), before
// the window installs that handling, so that the selection comes after the change.
void SelecionaAoEntrar(QWidget* caixa, FormaSelecao forma = {});

// Whether the focus of `caixa`'s window is, right now, only lent: the window is not the active one
// (one of the program's boxes or tools, another program, the window minimised) or a pop-up is up.
// A box losing the focus then is not left: the focus comes back to it. What the window does as the
// person leaves the box (what selects its text or moves the focus on) waits for the person.
bool FocoEmprestado(const QWidget* caixa);

// Whether the focus-in event `e` of a box marked by `SelecionaAoEntrar` brings back the focus the
// box had lent (see above), not the person entering it.
bool FocoDeVolta(const QWidget* caixa, const QEvent* e);

// Selects the whole text of a box of any of the kinds above.
void SelecionaTexto(QWidget* caixa);

}  // namespace ledra::ui
