#pragma once
// An edit still open in a cell when the program is about to ask its windows something or show its
// own question (the exit, a change of company, period or currency, a run that closes windows): the
// program's box or picker is not the person leaving the cell, so the edit is ended as Enter would
// end it, what was typed counts (a model typed into is a changed model, and its save question is
// asked), and a value the window refuses keeps the edit open and stops what was about to happen.
#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractItemView;

namespace ledra::ui {

class GradePlanilha;

// Ends every edit open in the window's grids (the workbook grids and the item views) as Enter
// would, each by its window's own end-of-edit rule. False when one stays open: its window refused
// the value and told the person why. An item view whose window ends its edits by a rule of its
// own (EdicaoDeItensComRegra) is ended through it.
bool EncerraEdicoesAbertas(QWidget* janela);

// The open edit of an item view ended as Enter ends it: its delegate's commit, then its close (the
// focus not moved: the window need not be the active one).
void EncerraEdicaoDaVisao(QAbstractItemView* visao);

// An item view whose items are written as they are typed, by a rule that may refuse what was typed
// (its message shown): its window ends an open edit for a command through this, and a refused
// value opens again in its item with the text typed, the command not acting.
class EdicaoDeItensComRegra {
public:
    virtual ~EdicaoDeItensComRegra() = default;
    // True when no edit stays open: none was, or the one open was stored.
    virtual bool EncerraEdicaoDeItem() = 0;
};

// A command of a window that acts on what its grid holds (its own close: "Fechar", its key, the
// title bar; a tool of the window) ends the edit open in `grade` first, as Enter would, by the
// window's end-of-edit rule, so that what was typed counts as it does on every other way out of
// the cell. A value that rule refuses (its handler cancels and tells the grid by
// GradePlanilha::RecusaEdicao) stops the command: the edit opens again on its cell with the text
// typed and the cursor where they were, for the person to mend it, or to drop it with Esc. True
// when the command may go on (no edit open, or the edit stored).
bool EncerraEdicaoParaComando(GradePlanilha* grade);

// The same for each window in turn. The first that keeps an edit open stops it: that window is
// made the active one, the focus in its edit, and is answered; null when every edit ended.
QWidget* EncerraEdicoes(const std::vector<QPointer<QWidget>>& janelas);

}  // namespace ledra::ui
