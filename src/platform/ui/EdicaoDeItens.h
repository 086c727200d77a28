#pragma once
// An edit open in a cell (a workbook grid's, an item view's: a list, a table, a tree) is not left
// when the focus is only lent: to the menu bar taking the keys (Alt alone, Alt+letter) and the
// menus it opens, to one of the program's own tools with a window of its own (FerramentaPropria.h),
// to a box, question, picker or run's dialog of the program shown over the edit's window, or to
// another program the person goes to (the focus goes nowhere in the program). The edit stays open
// under them, its text whole, and the keys go on in it once the focus comes back. The focus landing
// on another control of the edit's own window is the person leaving the edit.
//
// The focus landing in another window of the program (another child window of the main window, by
// the Janelas menu, Ctrl+Tab or a click, or another window of its own such as the balance viewer)
// is the person leaving the edit for a while: where the edit's window stores an open edit when it
// is left, the switch stores it, so the other window reads what was typed; where the window drops
// an open edit when it is left (the report windows but those that store it, the balance viewer),
// the edit stays open instead, its text and cursor whole, and the keys go on in it once the person
// comes back (the program's own questions end it meanwhile as they end any edit left open).
//
// The focus landing on the frame of the edit's own window (a click on its title bar, coming back
// from another window of the program, or on a control of the window that takes no focus) is no
// leave either: a frame takes no keys of its own and gives them back to where they were, as a
// command bringing a child window forward gives the keys to where its work starts, so the keys go
// on in the edit's editor after what was typed.
//
// A command of the edit's own window that takes no focus (a tool of its tool bar, an item of its
// menus, a sheet button, a print, its own "Fechar") is not the focus moving at all: the window
// ends the open edit as Enter would before the command acts, by the edit's own end-of-edit rule,
// so that what the command saves, runs or asks about holds what was typed; a value that rule
// refuses keeps the edit open with its text and the command does not act. A command that closes
// the window and is given up ("Cancelar" to its question) leaves the edit open again as it was.
// (The report and model windows once abandoned the open edit on every tool click, which lost what
// was typed without a word: a tool now stores it as Enter would.)
//
// A chord of Alt alone types nothing into an item's editor and goes on to its window, as from a
// text box, so that the window's own Alt keys act from an item being typed. A key the window
// declared its own (TeclasProprias, TeclasDaJanela.h: Alt+F that closes it) acts on what the
// item holds: the edit ends first as Enter ends it, and a value refused keeps the edit open with
// its text and the key goes no further, the window staying as it was.
//
// One judgement for every grid and list: the workbook grid (GradePlanilha) asks it for its cell's
// editor, and every item view whose items are edited keeps its editors by it
// (MantemEdicaoDeItens); an item view's edit is stored on that switch.
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QKeyEvent;

namespace ledra::ui {

// Whether the focus that went from `antigo` (the edit's editor, or a widget that had it lent) to
// `novo` leaves the edit of `dono` (the grid or the list) open: the menu bar or a menu took it, a
// tool of the program, or a modal window of the program over `dono`'s window (also as it opens
// or closes, and a window of it no longer shown). False for `novo`
// null (nowhere, as on going to another program): where the focus lands next decides.
bool FocoSoEmprestado(const QWidget* dono, const QWidget* antigo, const QWidget* novo);

// Whether `novo`, where the focus landed, is the frame of `dono`'s own window: the child window of
// the main window's area (or the top-level window) that holds it. False for `novo` null.
bool FocoNaPropriaMoldura(const QWidget* dono, const QWidget* novo);

// Whether `novo`, where the focus landed, is in another window of the program than `dono`'s: a
// child window of the main window's area other than `dono`'s own, or another top-level window (a
// modal one only lends the focus: see above). The main window's own controls around its child
// windows are not another window. False for `novo` null.
bool FocoEmOutraJanela(const QWidget* dono, const QWidget* novo);

// Whether a key with a character is a chord that types nothing into a cell's or an item's editor:
// Alt held alone (an access key or a command that no control of the window answered: "BH" and
// Alt+Q stay "BH") or Ctrl held alone (the editor's own commands). Ctrl and Alt held together,
// which some systems report for AltGr ("/" is AltGr+Q on a Brazilian keyboard), type the character.
bool ChordSemTexto(const QKeyEvent* tecla);

// The delegate of an item view whose editors follow the judgement above. Qt's own delegate ends
// the edit (commits it, as Enter does, and closes the editor) whenever its editor loses the focus,
// to another program too: the keys typed on coming back then start a new edit over what was typed
// ("1.01" typed, another program and back, "2" typed: the cell took "2"). This one keeps the
// editor open while the focus is lent or gone to another program, and ends it as Qt does once the
// focus lands on anything else.
class DelegadoEdicaoRetida : public QStyledItemDelegate {
public:
    explicit DelegadoEdicaoRetida(QObject* pai = nullptr);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MudaFoco(QWidget* antigo, QWidget* novo);
    // A chord of Alt alone typed into `editor`: passed on without its character.
    void PassaChord(QWidget* editor, const QKeyEvent* k);

    QPointer<QWidget> emprestado_;  // the editor whose focus is lent, while it is
};

// Puts the item view's editors on that rule (its delegate becomes a DelegadoEdicaoRetida).
void MantemEdicaoDeItens(QAbstractItemView* visao);

}  // namespace ledra::ui
