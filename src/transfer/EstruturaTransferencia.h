#pragma once
// The structure sheets of the import and export models: their built-in workbooks, the rules of
// what a person types into them (positions, lengths, widths, the "Não" toggle), the codes the
// picker hands over, the record size of an export model, and the runs as the model windows start
// them (the result sheet of an import, the pages of an export).
#include <memory>
#include <string>
#include <vector>

#include "transfer/Exportacao.h"

namespace ledra {

class Sessao;
class JanelaModelo;
class ShellRelatorio;
namespace planilha {
class Pasta;
}

inline constexpr int kJanelaImportacao = 100;
inline constexpr int kJanelaExportacao = 159;
// The columns the import's structure sheet shows (the run reads the first 15); "Inserir Coluna"
// keeps at least as many.
inline constexpr int kColunasEstruturaImportacao = 60;

// The built-in models: "Importar.Ipt" (row headings "De...Até" to "Courier New" of rows 1 to 7,
// 60 columns) and "Exportar.Exp" (rows 1 to 4, 250 columns), each with the sheets "Estrutura",
// "Relatório", "Auxiliar".
std::shared_ptr<planilha::Pasta> ModeloInternoImportacao();
std::shared_ptr<planilha::Pasta> ModeloInternoExportacao();

// ---- import structure (sheet 1)
// Before an edit of (linha, coluna) opens: false refuses it (row 1 of a column without a length).
// `texto` is the entry as the editor shows it: row 1 loses its leading apostrophe.
bool IniciaEdicaoImportacao(const planilha::Pasta& pasta, int linha, int coluna, std::string& texto);
// The typed text of (linha, coluna) as it is to be stored; false refuses it. Row 1: the start
// typed, stored "'sss-eee" by the length of row 4 (the end at most 999); a start outside 1 to 999
// or a column without a length is refused. Row 4: the length kept within 1 to 999, and row 1
// rewritten for it. Row 6: "Não" for an empty cell, "" for a filled one. Other rows as typed.
bool TerminaEdicaoImportacao(planilha::Pasta& pasta, int linha, int coluna, std::string& texto);
// Row 1 of the column rewritten for length `n` ("sss-eee", no apostrophe); nothing when row 1 is
// empty or its start is 0.
void AjustaFaixaCampo(planilha::Pasta& pasta, int coluna, int n);
// Row 6 of the column toggled: "Não" when it was empty, empty when it held anything.
void AlternaNaoArquivo(planilha::Pasta& pasta, int coluna);
// The codes the picker handed over ("C001006Descrição", one per item) into columns `coluna` on:
// rows 2 (description), 3 ("{C001}") and 4 (length), then row 1 adjusted to the first length.
// The export model takes rows 1, 2 and 3 instead (`exportacao`).
void AplicaCodigosModelo(planilha::Pasta& pasta, int coluna, const std::vector<std::string>& itens, bool exportacao);

// ---- export structure (sheet 1)
// Row 3: the typed width rounded, kept within 1 to 99; other rows as typed.
void TerminaEdicaoExportacao(int linha, std::string& texto);
// "Tamanho do registro: " and the sum of the widths of columns 1 to 250, or "Zero".
std::string TextoTamanhoRegistro(const planilha::Pasta& pasta);

// ---- report pages of an export (sheet 2 is page 1, sheet n + 2 page n from 2 on)
int FolhaPaginaExportacao(int pagina);
// Shows page n when its sheet exists: the "Relatório" button is pressed first when the structure
// is shown.
void MostraPaginaExportacao(JanelaModelo& janela, int pagina);
// The caption of a model window whose workbook has report pages: the stem, the model's file name
// (or "Padrão Bruvi") and "]", then " - Página n" while a report sheet is shown. Nothing changes
// while the workbook has its three sheets only (a page suffix left by a removed report goes).
void AtualizaLegendaPaginas(JanelaModelo& janela);

// ---- the runs of the model windows (the report-window builder's contract)
// The import waits for the company's writer lock while another station holds it; Esc answered
// Yes (the window's PararExecucao) gives up.
void ExecutaImportacaoModelo(ShellRelatorio& shell, long& linhas);
// `guardadas` receives every line of the run (the window keeps them for "Salvar Como" of a text
// file; the pages show ten pages at most); emptied when the run writes no line.
void ExecutaExportacaoModelo(ShellRelatorio& shell, long& linhas, ArquivoExportacao& guardadas);
// The mode of the model's codes (row 3 of an import model, row 2 of an export model); 0 or less
// stops the run (48 shown for mixed kinds).
int ModoModeloTransferencia(Sessao& sessao, const planilha::Pasta& pasta, int janela);
// "Salvar Como" of a text file: every line of the window's last run (21 when it cannot be
// written, answer no). A report the window did not run itself (a model opened with its report)
// is written from its pages as the other model windows write theirs.
bool GravaExportacaoModelo(Sessao& sessao, const planilha::Pasta& pasta, ArquivoExportacao& guardadas,
                           const std::string& caminho);

}  // namespace ledra
