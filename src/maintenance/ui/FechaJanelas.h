#pragma once
// Before a maintenance run reopens the company alone, every other window of the main window is
// closed through its own close request (an editor with unsaved changes asks its question): the
// editors (MDISistema::UnloadCadastros), the child windows, the owned tool windows. A window that
// stays open stops the run: message 5080 names it and the answer is no.
class QWidget;

namespace ledra {
class Sessao;
}

namespace ledra::ui {

// `janela`: the maintenance window asking (it stays open). Without a main window above it
// there is nothing to close.
bool FechaOutrasJanelas(Sessao& sessao, QWidget* janela);

}  // namespace ledra::ui
