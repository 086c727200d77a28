#pragma once
// The model operations of every report and model window: new model, open and save (also as a
// spreadsheet or text file), the leave question, the user's default model and the factory copy
// of the built-in model; the tools' enabling by sheet and access level with the stamp check; the
// sheet settings; the row and column tools; removing the report; and the print hand-back.
//
// Each takes the window (models/JanelaModelo.h) and works on its state. A model file is a user
// document that may be damaged or come from elsewhere: one that cannot be read is refused with
// message 5100 (open) or reported through RegistraErro (the default model at the first
// activation), and the window keeps what it showed.
#include <string>

namespace ledra {

class Sessao;
class JanelaModelo;
struct PedidoArquivo;
namespace planilha {
class Pasta;
}

// ---- names and paths
// The file name of the model shown (the grid's Tag after its last separator); empty for the
// built-in model.
std::string NomeArquivoModelo(const JanelaModelo& janela);
// The factory copy of the window's built-in model: PastaDados/Basico/ + the built-in workbook's
// title without its last three characters + "Vts" ("Balancete.Bct" -> "Balancete.Vts").
std::string CaminhoModeloFabrica(const Sessao& sessao, const JanelaModelo& janela);
// The path a typed save name is written to, for a kind whose extension is `extensao`: a name
// ending (in any case) in "." and the kind's extension, ".xlsx", ".txt" or ".pdf" is taken as it is; one
// ending in ".xls" gets ".xlsx"; otherwise an extension after the last "." of the file name
// (never of a folder) is replaced by the kind's, and a name without one gets "." and the kind's.
// Without `outrosFormatos` only the kind's extension is kept (a window that saves one format).
std::string NomeGravacaoModelo(const std::string& caminho, const std::string& extensao, bool outrosFormatos = true);
// The file dialog asked before replacing only the name as it was typed: when the save name was
// completed (`escolhido` became `completado`, "Outro" -> "Outro.Blt") and the completed name is
// an existing file, message 1205 asks before it is replaced. True when the save goes on.
bool ConfirmaNomeCompletado(Sessao& sessao, const PedidoArquivo& pedido, const std::string& escolhido,
                            const std::string& completado);

// ---- the model shown
// First activation: writes the factory copy from the built-in workbook when missing (never over
// an existing one), then loads the user's default model of the command when its file exists
// (caption and default mark follow). A default whose file is gone is forgotten; one that cannot
// be read is reported (RegistraErro) and the built-in model stays, the entry kept. True when the
// default was loaded.
bool CarregaModeloPadrao(Sessao& sessao, JanelaModelo& janela);
// Tool "ID_01": offers to save a changed model (49; Cancel, or Yes whose save was not done, ends
// here with the model and its edits kept), asks 43, and on Yes replaces the workbook by the
// factory copy (69 when missing); stamp: session key, "Não", 0, version as read. True when the
// new model was taken.
bool NovoModelo(Sessao& sessao, JanelaModelo& janela, bool planilha);
// Tools "ID_15" (abrir) and "ID_17": true when a file was opened or written. The spreadsheet
// filter is offered only while the report sheet is shown. Saving a changed model without full
// access: 153. Open: 24 missing, 25 another kind, 5100 unreadable. Save: 70 into "Padrao Bruvi".
bool AbreSalvaModelo(Sessao& sessao, JanelaModelo& janela, bool abrir, bool planilha, bool texto);
// The leave question: 0 when unchanged; otherwise the answer to 49 (6 saves first). Yes whose save
// was not done (its dialog cancelled, the name or the right refused) answers Cancel (2), so that
// the caller keeps the window and the edits.
int ConfirmaSaidaModelo(Sessao& sessao, JanelaModelo& janela, bool planilha, bool texto);
// Tool "ID_Seleção": makes the model file shown the user's default of the command, or forgets it.
void AlternaModeloPadrao(Sessao& sessao, JanelaModelo& janela);
// Writes the sheet shown as a spreadsheet (XLSX), with its header and footer; the clipboard is
// left alone.
void ExportaPlanilhaExcel(JanelaModelo& janela, const std::string& caminho);
// After a model file was read: the structure sheet, the report sheet cut to the stamp's row
// count, and message 2010 for a report of another company or period (unless the report button
// was down).
void AjustaModeloAberto(Sessao& sessao, JanelaModelo& janela);

// ---- tools and sheets
// The access set-up of a window's load: level 1 with option 5 on shows the edit bar and takes
// option 7 for in-cell editing; another level disables "ID_01" to "ID_35" (those the window has)
// and switches both off.
void AplicaAcessoModelo(Sessao& sessao, JanelaModelo& janela);
// Enables the tools for `folha` and the access level, enables the report button by
// RelatorioGerado and shows 2010 while the model's report belongs to another company or period.
void AtualizaFerramentasModelo(Sessao& sessao, JanelaModelo& janela, int folha);
// The page tools "ID_P2" to "ID_P9": page n is shown only while its sheet (n + 2) exists.
void AtualizaFerramentasPaginas(JanelaModelo& janela);
// The view and edit settings of one sheet (the active sheet is given back).
void ConfiguraPlanilhaModelo(planilha::Pasta& grade, bool travada, int folha, int nivelAcesso);

// Row and column tools on the first selected range of the active sheet (messages 56, 57 with
// "Linhas" or "Colunas"; 301, 302, 303 for rows; 51 for columns beyond 256).
void InsereRemoveLinhas(Sessao& sessao, planilha::Pasta& grade, bool inserir);
// Works on sheets 1 and 2 alike; `colunasFixas` of 1 or more becomes both sheets' column count.
void InsereRemoveColunas(Sessao& sessao, planilha::Pasta& grade, bool inserir, int colunasFixas);
void OcultaExibeLinhas(planilha::Pasta& grade, bool ocultar);
void OcultaExibeColunas(planilha::Pasta& grade, bool ocultar);
// Tool "ID_25": after 1401, empties the report and auxiliary sheets and cuts the workbook to three
// sheets; true when removed.
bool RemoveRelatorio(Sessao& sessao, JanelaModelo& janela);
// After printing: the paper the print dialog chose is written to sheet 1 and, with
// `ambasFolhas`, sheet 2; nothing else of the workbook changes.
void DevolvePapelImpressao(planilha::Pasta& grade, int papel, bool ambasFolhas);

}  // namespace ledra
