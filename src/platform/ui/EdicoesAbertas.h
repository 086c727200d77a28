#pragma once
// An edit still open in a cell when the program is about to ask its windows something or show its
// own question (the exit, a change of company, period or currency, a run that closes windows): the
// program's box or picker is not the person leaving the cell, so the edit is ended as Enter would
// end it, what was typed counts (a model typed into is a changed model, and its save question is
// asked), and a value the window refuses keeps the edit open and stops what was about to happen.
#include <QPointer>
#include <QWidget>

#include <vector>

namespace ledra::ui {

// Ends every edit open in the window's grids (the workbook grids and the item views) as Enter
// would, each by its window's own end-of-edit rule. False when one stays open: its window refused
// the value and told the person why.
bool EncerraEdicoesAbertas(QWidget* janela);

// The same for each window in turn. The first that keeps an edit open stops it: that window is
// made the active one, the focus in its edit, and is answered; null when every edit ended.
QWidget* EncerraEdicoes(const std::vector<QPointer<QWidget>>& janelas);

// The editor of an edit left open in the window's grids (the person went to another window of the
// program with a cell in edit, and its window keeps it): where the keys go back when the window is
// brought forward again. Null when none is open.
QWidget* EdicaoDeVolta(QWidget* janela);

}  // namespace ledra::ui
