#pragma once
// The tool-click handler of the main window: every menu, button-bar and window-list tool comes
// here with its id.
//
// TrataMenu(id):
//   1 nothing while SuspendeMenu is set (the window list is being changed);
//   2 AbertoParaImpressao, AbertoParaEdicao = false, IndiceSelecao = 0;
//   3 ModoFormulario = NumeroComando(id);
//   4 a number of 0 or less stops here ("ID_201", "ID_mnuLAN" ...);
//   5 the command by the table (shell/Comandos.h): the hand-over values of the table, then the
//     window or routine; the window-list ids: 500..570 AbreEditor(n - 500), 571..632, 640, 641,
//     652..659 AbreRelatorio(n - 500), 681 AbreVisualizadorTexto(181), above 900 AbreEditor(n);
//   6 AbertoParaImpressao, AbertoParaEdicao = false.
// A number the table does not name runs only steps 2, 3 and 6. A window that this version does
// not have yet shows message 5000 ("not available") instead of opening; nothing else changes.
#include <string_view>

namespace ledra {

class Sessao;

// Message shown for a command whose window this version does not have yet.
inline constexpr int kMensagemNaoDisponivel = 5000;
// Message shown by the help command when there is no help file.
inline constexpr int kMensagemSemAjuda = 5350;

void TrataMenu(Sessao& sessao, std::string_view id);

}  // namespace ledra
