#pragma once
// Before a maintenance run reopens the company alone, every other window of the main window is
// closed through its own close request, all or none (MDISistema::FechaTodasOuNenhuma): the child
// windows and the owned tool windows are each asked first (a window with changes not saved asks
// its question), and a window that stays open ("Cancelar", a save not done) stops the run before
// any is closed: message 5080 names it and the answer is no.
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// `janela`: the maintenance window asking (it stays open). Without a main window above it
// there is nothing to close.
bool FechaOutrasJanelas(Sessao& sessao, QWidget* janela);

}  // namespace ledra::ui
