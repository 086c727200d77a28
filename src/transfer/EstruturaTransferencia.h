#pragma once
// The structure sheets of the import and export models: their built-in workbooks, the rules of
// what a person types into them (positions, lengths, widths, the "Não" toggle), the codes the
// picker hands over, the record size of an export model, and the runs as the model windows start
// them (the result sheet of an import, the pages of an export).
#include <memory>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class ShellRelatorio;
namespace planilha {
class Pasta;
}

inline constexpr int kJanelaImportacao = 100;
inline constexpr int kJanelaExportacao = 159;

// The built-in models: "Importar.Ipt" (row headings "De...Até" to "Courier New" of rows 1 to 7)
// and "Exportar.Exp" (rows 1 to 4), each with the sheets "Estrutura", "Relatório", "Auxiliar".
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
// The codes the picker handed over ("C001006Descrição", one per item) into columns `coluna` on:
// rows 2 (description), 3 ("{C001}") and 4 (length), then row 1 adjusted to the first length.
// The export model takes rows 1, 2 and 3 instead (`exportacao`).
void AplicaCodigosModelo(planilha::Pasta& pasta, int coluna, const std::vector<std::string>& itens, bool exportacao);

// ---- export structure (sheet 1)
// Row 3: the typed width rounded, kept within 1 to 99; other rows as typed.
void TerminaEdicaoExportacao(int linha, std::string& texto);
// "Tamanho do registro: " and the sum of the widths of columns 1 to 250, or "Zero".
std::string TextoTamanhoRegistro(const planilha::Pasta& pasta);

// ---- the runs of the model windows (the report-window builder's contract)
void ExecutaImportacaoModelo(ShellRelatorio& shell, long& linhas);
void ExecutaExportacaoModelo(ShellRelatorio& shell, long& linhas);
// The mode of the model's codes (row 3 of an import model, row 2 of an export model); 0 or less
// stops the run (48 shown for mixed kinds).
int ModoModeloTransferencia(Sessao& sessao, const planilha::Pasta& pasta, int janela);
// Every line of the last export run on the workbook, for "Salvar Como" of a text file (21 when
// it cannot be written); no when the workbook has no run of this session. Esquece drops them
// (the window closes).
bool GravaExportacaoModelo(Sessao& sessao, const planilha::Pasta& pasta, const std::string& caminho);
void EsqueceExportacaoModelo(const planilha::Pasta* pasta);

}  // namespace ledra
