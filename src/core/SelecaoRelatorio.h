#pragma once
// The rows a report, a model or an export works on, chosen by the report parameters of the run
// (Sessao::ParametrosRelatorio): accounts of the chart, batch covers of the period, cost centres of
// the register, journal lines of the period. Each routine hands back the key of every chosen row,
// in report order, as a whole vector, and answers how many it chose (0 when none, or after a list
// file's failure, which goes to the error reporter). Any other failure (a read of the books that
// failed, another station's save keeping it out among them) reaches the caller with nothing
// chosen: it is not an empty selection, and its run reports it instead of "nothing selected". The
// model framework lays the keys onto the "Auxiliar" sheet where a model needs them
// (GravaChavesAuxiliar).
//
// List files (accounts "[PLANO]", batches "[LOTES]", centres "[CENTROS]") are read in Windows-1252
// as items separated by commas or line ends; blanks around an item and the double quotes that
// enclose it are dropped (a comma inside the quotes belongs to the item). The first item must be
// the header, exactly; every other item may begin with one apostrophe, which is dropped. Items that
// match no row are passed over, and so is an item that names a row already chosen: a selection is
// a set, in the order of each row's first appearance. The file is closed before the routine
// returns.
//
// The routines leave the recordsets they walked where the walk ended: TabPlano on "Conta" or
// "ContaDes" (or "Reduzido" after a list file), TabLancamentos on "MêsDiaLote".
#include <string>
#include <vector>

namespace ledra {

class Sessao;
namespace planilha {
class Pasta;
}

// The chosen accounts: reduced code and internal code of each, side by side.
struct ContasRelatorio {
    std::vector<std::string> Reduzidos;
    std::vector<long> Codigos;
    long Quantidade() const { return static_cast<long>(Codigos.size()); }
};

// Accounts by SelecaoContas: 1 all (no level limits), 2 list file (file order), 3 range from the
// account whose number is ContaInicial up to the first beyond ContaFinal, 4 marked "S", "R" or
// "T", 5 chosen groups (report 118 takes every level). Modes 2 to 5 keep only the accounts that
// pass their group's level limits. Chart order is "ContaDes" when OpcoesRelatorio(13) is 1,
// otherwise "Conta". A list file that is not "[PLANO]": message 1422, 0.
long SelecionaContasRelatorio(Sessao& sessao, ContasRelatorio& contas);

// Batch covers of the months of SerialInicial to SerialFinal, by SelecaoLotes: 1 all, 2 list
// file (the last three characters of an item are the batch number; per item, by month), 3 range
// LoteInicial to LoteFinal (by batch, then month). Each key is the batch "000" followed by the
// month "00" (batch 12 of March: "01203"). A list file that is not "[LOTES]": message 22
// "Não é uma lista de Capa de Lotes", 0. Looking up batch 0 of a month may create its cover.
long SelecionaLotesRelatorio(Sessao& sessao, std::vector<std::string>& lotes);

// Cost centres of the register by SelecaoCentros: 1 all, 2 list file, 3 CentroInicial to CentroFinal.
// A list file that is not "[CENTROS]": message 22 "Não é uma lista de Centros de Custo", 0.
long SelecionaCentrosRelatorio(Sessao& sessao, std::vector<std::string>& centros);

// Journal lines from DataInicial to DataFinal (day and month; the journal holds one year), in
// month, day and batch order. With `filtraLotes` only the batch numbers chosen by
// SelecionaLotesRelatorio, in any month of the period (none: message 1118, 0); with
// `filtraContas` only lines whose debit or credit account is one chosen by
// SelecionaContasRelatorio (none: message 115 "Verifique as contas selecionadas.", 0; more than
// 16,300: message 1341, 0). More than 10 x L lines, L the rows a report may hold
// (MaxLinhasRelatorio, never more than the sheet's 16,384 rows): message 65 with L as its text,
// and the first 10 x L keys. `semLimite` (the export, which writes
// every line to its file) takes every line of the selection.
long SelecionaLancamentosRelatorio(Sessao& sessao, bool filtraContas, bool filtraLotes, std::vector<long>& registros,
                                   bool semLimite = false);

// The current chart row passes the level limits of its group: GrauInicial(g) <= level <=
// GrauFinal(g), level being the number of "." plus 1 and g the first digit (0 for another
// character).
bool VerificaNivelConta(Sessao& sessao);

// ---- the keys on the "Auxiliar" sheet (sheet 3), L = MaxLinhasRelatorio rows a column (never more
// than the sheet's 16,384 rows)
// The k-th key (from 1) goes to row ((k - 1) mod L) + 1 of column 3 + ((k - 1) div L). The
// accounts' internal codes stand 8 columns to the right of their reduced codes (columns 11 and
// 12 for the first 2 x L accounts), and further right when the reduced codes need more than 8
// columns, so the two never overlap. Nothing is cleared first.
void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const ContasRelatorio& contas);
void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const std::vector<std::string>& chaves);
void GravaChavesAuxiliar(planilha::Pasta& pasta, int linhas, const std::vector<long>& registros);
// The column of the first internal code of `quantidade` accounts.
int ColunaCodigosContas(long quantidade, int linhas);

}  // namespace ledra
