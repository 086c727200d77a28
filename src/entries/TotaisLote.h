#pragma once
// The batch totals: the one routine that sums a batch's debits and credits from its entries,
// wherever covers are summed (the cover editor's "Somatória", a batch window's status, the
// open-batches run of the processing window), and the open/closed rule of a cover.
//
// Only entries not marked for deletion (`Deletado` "N") count. Side code "D" adds the value to
// the debits, "C" to the credits, "A" to both; any other code adds nothing. Each total is rounded
// to 2 decimals after the sum, never entry by entry.
//
// The sums are grouped: one walk over the batch's (or the month's) entries adds into one sum per
// batch and side code, and the debit and credit totals are made from those sums afterwards, so a
// batch gets the same totals whether it is summed alone or with the whole month.
//
// Both routines walk the session's shared journal recordset (`Fonte.TabLancamentos`): they leave
// its index on "LoteMêsDia" (one batch) or "MêsLoteDia" (the month) and its current row past the
// walk. Database errors reach the caller.
#include <map>
#include <string>

namespace ledra {

class Sessao;

struct TotaisLote {
    double Debito = 0;
    double Credito = 0;
};

// The totals of batch `lote` in month `mes` (1 to 12).
TotaisLote SomaLote(Sessao& sessao, int mes, int lote);

// The totals of every batch that has at least one entry (marked or not) in month `mes`, by batch
// number, in one walk of the month. A batch without entries is not in the map: its totals are 0.
std::map<int, TotaisLote> SomaLotesMes(Sessao& sessao, int mes);

// The closed rule of a cover: debits equal credits and, only with system option 10
// ("Status = Aberto se Valor <> DC.") on, the debits equal the control value `valorControle`
// (compared after rounding it to 2 decimals).
bool LoteFechado(const TotaisLote& totais, double valorControle, bool opcao10);
// The same rule as the cover's `Situacao`: "F" closed, "A" open; option 10 from the session.
std::string SituacaoLote(const Sessao& sessao, const TotaisLote& totais, double valorControle);

}  // namespace ledra
