#pragma once
// The model kinds of the report and model windows: per command, the kind's title and file
// extension (the file dialogs' filter), the user's model folder the dialogs start in, the
// window's caption stem and the title of its built-in workbook (which names the factory copy in
// "Basico"). One table serves the model framework (models/Modelos.h) and the status board of
// default models (shell/StatusModelos.h).
#include <optional>
#include <string>

namespace ledra {

struct PedidoArquivo;

// The kind of model a command works with: its title and its three-letter file extension.
struct TipoModelo {
    std::string titulo;
    std::string extensao;
};

// The model kind of a command (100, 103, 111 to 121, 127 to 132, 141, 152, 156, 157, 159), or
// nothing for a command without one. Command 121 (the analytical listing) is "Modelo Analítico",
// "Ana".
std::optional<TipoModelo> TipoModeloComando(int comando);

// Prepares the file dialog for the command's model kind: the kind's title appended to the
// dialog's title, the filter "title (*.Ext)|*.Ext|" and the default extension; a command
// without a kind leaves the request as it was. Only when the dialog's title holds "Salvar" are
// the extra filters appended: "Planilha Excel (*.xlsx)|*.xlsx|" with `planilha`, then
// "Arquivo Texto (*.Txt)|*.Txt|" with `texto`. Returns the kind's title (the dialog's tag),
// empty for a command without a kind.
std::string DefineFiltroModelo(int comando, bool planilha, bool texto, PedidoArquivo& pedido);

// The element of PreferenciasUsuario that holds the command's model folder: 3 column models
// (152), 4 statements in centres (129), 5 balance sheet and trial balance (116, 117), 6 ledger
// and statement (112, 114), 7 management and profit and loss (118, 131), 8 import and export
// (100, 159), 9 every other command.
int ElementoPastaModelos(int comando);

// The caption stem of the report or model window of the command ("Balancete Periódico - ["),
// empty for a command without one.
std::string TituloJanelaModelo(int comando);

// The title of the window's built-in workbook ("Balancete.Bct"); the factory copy in "Basico" is
// this title without its last three characters, followed by "Vts". Command 121: "Analitico.Ana".
std::string TituloModeloInterno(int comando);

}  // namespace ledra
