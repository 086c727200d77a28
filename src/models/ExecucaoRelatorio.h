#pragma once
// The run frame that every report builder calls around its work, and the expansion of the codes
// in braces of a sheet's print header and footer.
//
// A builder, in this order:
//   1. selects what it reports on (core/SelecaoRelatorio.h: whole vectors, walked whole) and ends
//      with message 2069 when nothing was selected; reloads the parameters from the model
//      (TrocaOpcoesModelo with true, models/Parametros.h); sets the window's EmExecucao;
//   2. IniciaRelatorio(sessao, grade, linhas, colunas, semProgresso): the report sheet (2) is
//      emptied and receives template rows 1..linhas, columns 1..colunas of the structure sheet
//      (1), with their heights, widths and hidden columns and the structure's print settings;
//      screen updating is off and the progress window open (unless semProgresso);
//   3. keeps row 1 (the headings) and writes its lines from row 2 down: per line, CopiaLinhaModelo
//      copies one template row onto the target row, then the builder writes the values, sets
//      Sessao::ModeloExecucao.RelatorioComLinhas, pumps events once (ProcessaEventos) and tests
//      EmExecucao (cleared by Esc answered Yes: message 1213, RelatorioComLinhas false, stop);
//      it stops at LimiteLinhasRelatorio rows (message 65 with that count) and so never writes
//      beyond row 16,384;
//   4. FinalizaRelatorio(sessao, grade, ultimaLinha): expands the header and footer codes, sets
//      the print area and titles and MaxRow, or shows 2069 and the structure sheet for an empty
//      report; then switches screen updating on, closes the progress window (FechaProgresso) and
//      clears EmExecucao, however the run ended.
// The window's run (reports/JanelaRelatorio.h) then stamps the model: "Sim" only for a report
// that FinalizaRelatorio finished (ModeloExecucao.RelatorioFinalizado) with lines.
#include <string>
#include <string_view>

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

inline constexpr int kUltimaLinhaPlanilha = 16384;
inline constexpr int kUltimaColunaPlanilha = 256;

void IniciaRelatorio(Sessao& sessao, planilha::Pasta& grade, long linhas, long colunas, bool semProgresso = false);

// The rows a report may hold: the person's row limit (MaxLinhasRelatorio, at least 1), but never
// more than the report sheet has. A limit kept in the preference file may be higher than the
// sheet's last row: the run then stops there, as at the limit.
long LimiteLinhasRelatorio(const Sessao& sessao);

// Copies template row `linhaModelo` (columns 1..ColunasModelo of the structure sheet) onto row
// `linha` of the report sheet and gives it the template row's height. False (nothing written)
// for a row outside 1..16,384 or a template row outside 1..LinhaInicialModelo.
bool CopiaLinhaModelo(Sessao& sessao, planilha::Pasta& grade, long linhaModelo, long linha);

void FinalizaRelatorio(Sessao& sessao, planilha::Pasta& grade, long ultimaLinha);

// Copies the print settings of one sheet to another (margins, orientation, centring, printed
// grid and headings, paper, the grid lines shown and, last, the scale or fit), with the header
// and footer when `comCabecalho`; a sheet number of 0 or less means 1 for the source and 2 for
// the destination. Leaves the destination sheet active.
void CopiaConfiguracaoImpressao(Sessao& sessao, planilha::Pasta& grade, bool comCabecalho, int folhaOrigem,
                                int folhaDestino);

// The header or footer text with its codes in braces replaced by their values (core/Codigos.h
// ExpandeCodigo): the code is the text after the first "{" up to the first "}" (four characters
// at most, in capitals; a "}" missing, before the "{" or more than five characters on counts as
// the fifth character, and then the "{" and the four characters after it are replaced). {G005},
// the report's first page, expands as PaginaInicial - 1, so that "&P+{G005}" numbers the pages
// from PaginaInicial. A value loses one leading apostrophe and has its "&" doubled, so that it
// prints as written ("Souza &Cia"). After each replacement the search starts again at the
// beginning; after kMaximoSubstituicoesTexto replacements the text is returned as it stands.
std::string ExpandeCodigosCabecalho(Sessao& sessao, std::string texto);

// Expands the print header (qual 1) or footer (qual 2) of the active sheet of `grade` after
// reading the company's record again (LeEmpresa); with manterTitulos false row 1 also becomes
// the sheet's print titles. Serves the report frame and the registry prints.
void ExpandeCabecalhoRodape(Sessao& sessao, int qual, planilha::Pasta& grade, bool manterTitulos = true);

}  // namespace ledra
