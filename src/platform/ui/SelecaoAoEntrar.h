#pragma once
// The text of a window's box (a line edit, an editable combo box, a spin or date box) is selected
// when the person enters the box: by Tab or Backtab, a click, an access key, the program moving
// there, or the window opening with the box first; what is typed then replaces it.
//
// The focus that comes back to a box is no entering: the box had only lent it, to one of the
// program's boxes or tools (F10's calculator, a message, a picker), to a context menu or a list's
// pop-up, to another program, or while its window was minimised. Then nothing is selected and the
// cursor stays where it was, so that the keys typed next go on after what was typed; nor does the
// window check the box meanwhile (see "leaving a box" below). Only the person's own Tab, Backtab,
// click or access key enter it again. A text its check refused is selected by the refusal itself
// (`VoltaACaixaRecusada`), whichever way the focus came back.
//
// One rule for every window: a window marks its boxes with `SelecionaAoEntrar` as it makes them,
// keeps no selection of its own on the focus's arrival, and checks a box as it is left only when
// `CaixaDeixada` says so.
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>


namespace ledra {
class Sessao;
}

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
// A box losing the focus then is not left: the focus comes back to it.
bool FocoEmprestado(const QWidget* caixa);

// Whether the focus-in event `e` of a box marked by `SelecionaAoEntrar` or `ConfereAoDeixar`
// brings back the focus the box had lent (see above), not the person entering it.
bool FocoDeVolta(const QWidget* caixa, const QEvent* e);

// The person's own ways into or out of a box (Tab, Shift+Tab, a click, an access key); any other
// focus change (a window's activation, a pop-up closing, the program putting the focus back) is
// the program's or the window system's.
bool PelaPessoa(Qt::FocusReason motivo);

// Selects the whole text of a box of any of the kinds above.
void SelecionaTexto(QWidget* caixa);

// Gives the focus to `caixa` as the person left it, not as an entry: its text kept, the caret at
// its end, nothing selected (a selection its entry would make is not made), so that the next key
// typed goes on after what is there. The same when the focus comes into the box only later, as
// the window system activates its window again (under a window manager, after the give-back): a
// select-on-entry never runs on an activation that gives a box back. For the box a save given up
// gives back (the person was typing in it) and for an empty box a command refused for want of it.
void DevolveCaixa(QWidget* caixa);

// ------------------------------------------------------------------ leaving a box
//
// What a window does as the person leaves one of its boxes (the check of what was typed, which
// completes it, clears it, gives back the text it had or refuses it with a box; taking a code and
// moving on) runs when the box is left: by the person's Tab or Backtab, a click elsewhere in the
// window or an access key, or by the program moving the focus on in the window for the person
// (Executar taking it, so that the box's check runs before the boxes are read). The focus only
// lent (one of the program's boxes or tools, a context menu or a list's pop-up, the menu bar,
// another program, the window minimised) leaves nothing: what the person typed stays as it is,
// no box pops up over where the person went, and the check runs when the person comes back and
// leaves the box. What the window notes as the person enters the box (the text to compare with,
// or to give back) is not noted again as the focus comes back (`FocoDeVolta`).

// Whether the focus-out event `e` of `caixa` leaves the box (see above).
bool CaixaDeixada(const QWidget* caixa, const QEvent* e);

// Marks `caixa` as a box that its window checks as it is left, so that `FocoDeVolta` tells the
// focus coming back to it. Called once, as the window makes the box; a box marked by
// `SelecionaAoEntrar` is marked already. A spin box, which checks itself as it loses the focus
// (a value half typed becomes the one it held, or takes its full form), gets back what was typed
// as the lent focus comes back.
void ConfereAoDeixar(QWidget* caixa);

// In place of a line edit's editingFinished as it loses the focus, which also comes as the focus
// is lent and, once it came, not again for the same text: `confere` runs as `caixa` is left (see
// above) with text typed into it since it was last left or Enter was pressed in it. Enter stays
// the window's own to handle.
void AoDeixar(QLineEdit* caixa, std::function<void()> confere);

// ------------------------------------------------------------------ a command started by a key
//
// A run, a save or an Ok started without a click leaves the box being typed in first, as a click
// on the command does, so that the command reads what the box's check or computation leaves in
// it, or does not start when the check refuses it. Without a click the box would keep the focus:
// a push button's access key presses the button without moving the focus, Enter presses a
// default button, and a window's own shortcut, a tool button or a menu item take no focus.
//
// `RecusaAoDeixar` is called by the command's slot (or the window's key handling) before anything
// else. When the focus is in a box on the rule above (marked by `SelecionaAoEntrar`,
// `ConfereAoDeixar` or `AoDeixar`), that box is left as a click on `comando` (the button the
// command belongs to; none for a shortcut, tool button or menu item without one) leaves it:
// `comando` takes the focus, or, when it takes none, the box gets the same focus-out (and keeps
// the focus). The box's check or computation then runs by the rule above.
// A click on the command, which left the box already, or a closing key ("Fechar", Esc) leave
// nothing more; nor does a focus only lent: the key that starts the command is what leaves the
// box.
//
// The focus in an item's in-place editor (a tree's folder renamed with F2, a cell of a list or
// table being typed in) is ended as a click on `comando` ends it: the editor's own check first (a
// line edit's validator: what it does not accept refuses, the editor keeping the text and the
// focus), then the edit committed as the view commits it, `comando` taking the focus when it takes
// one, so that the command reads the item as typed.
//
// Yes when that leave refused anything: a box shown by the session's message service while it ran
// (any box, a question answered included: the person presses the key again once it is answered)
// or `VoltaACaixaRecusada` called, or an item's editor kept open. The command then does not start,
// and the refused box has the focus back with its text selected.
bool RecusaAoDeixar(Sessao& sessao, QWidget* comando);

// ------------------------------------------------------------------ a box's own picker
//
// A box's own picker (F3 in the box, or a click on its picker button, which takes no focus) is
// neither a leave of the box nor a command that reads it: it opens without the box's check, and
// its answer is no entry by the person. Answered without a pick, the box comes back as it was,
// its text, caret and selection, what was typed still to be checked as the box is left or before
// a run; a pick enters the box as the window's rule for that picker says.
class CaixaComoEstava {
public:
    // Notes `caixa` as the picker opens.
    explicit CaixaComoEstava(QLineEdit* caixa);
    // Gives the box back as it was noted: the picker was answered without a pick.
    void Devolve() const;
    // Whether the box had the focus as the picker opened.
    bool TinhaOFoco() const { return foco_; }

private:
    QPointer<QLineEdit> caixa_;
    QString texto_;
    int cursor_ = 0, inicio_ = -1, tamanho_ = 0;
    bool foco_ = false;
};

// ------------------------------------------------------------------ a window coming back
//
// A window the person left for another program, or minimised, comes back as the person left it:
// the focus in the control that had it, a grid's cursor where it was. What a window does as it
// opens (the focus given to a control, a grid's cursor put on its first cell), or again each time
// one of the program's own windows (a box, a picker, F10's calculator) hands the activation back,
// it does not do as it comes back from another program or from being minimised: a show of the
// window by the window system (its restore) is no opening, and `VoltaDeFora` tells such an
// activation.

// Marks `janela` as a window whose activations `VoltaDeFora` tells; called once, as it is made.
void AcompanhaAtivacao(QWidget* janela);

// Whether the last activation of `janela` (marked by `AcompanhaAtivacao`) brought it back from
// another program or from being minimised, not from one of the program's own windows.
bool VoltaDeFora(const QWidget* janela);

}  // namespace ledra::ui

// ------------------------------------------------------------------ a refused box
//
// A box whose text its check refused takes the focus back, its text selected, so that what the
// person types next goes into it and not into the box the Tab or the click had moved on to.
namespace ledra {

// `ConferenciaCaixa` is held while the check of a box being left runs: a message box the check
// shows meanwhile tells that the text was refused, and when it closes the focus goes back to the
// box, through the watch that keeps it there while the window system hands the activation back.
// A check that shows nothing lets the focus go on where the person sent it.
class ConferenciaCaixa {
public:
    explicit ConferenciaCaixa(QWidget* caixa);
    ~ConferenciaCaixa();
    ConferenciaCaixa(const ConferenciaCaixa&) = delete;
    ConferenciaCaixa& operator=(const ConferenciaCaixa&) = delete;

private:
    QPointer<QWidget> anterior_;
};

// The same once the refusal is known: a check (a run's check that names one box, say) refused
// what `caixa` holds, its message (if any) already answered. The focus goes to the box, its text
// selected, after the focus change under way and the message box's own focus step.
void VoltaACaixaRecusada(QWidget* caixa);

// How many times `VoltaACaixaRecusada` was called so far: a command started by a key tells by it
// whether leaving the box before it refused the box (`ui::RecusaAoDeixar`).
int RecusasDevolvidas();

// The message boxes' part (the message service on screen, platform/ui/ServicoMensagensQt.h): a
// box opens (`MensagemAberta`: shown while a box's check runs, it tells that box's text refused);
// once it has closed its focus step is due (`PassoDeFocoPendente`); the last due step to run
// (`PassoDeFocoFeito`) answers the refused box it gives the focus to, none when no box was refused.
void MensagemAberta();
void PassoDeFocoPendente();
QPointer<QWidget> PassoDeFocoFeito();

}  // namespace ledra
