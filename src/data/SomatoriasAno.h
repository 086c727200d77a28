#pragma once
// The sums-pending mark of each year: "S" in the basic database's table Somatorias, one row per
// company, year and currency slot (each slot of a year has its own chart file), while the sums of
// the synthetic accounts of that chart no longer agree with the amounts below them. A summing of
// one year clears that year's mark only, so a year left pending stays pending whatever happens to
// the others. Fontes.SomaPendente is still written, "S" while any year of the company is pending,
// for whatever reads the company row alone.
//
// The marks live in the company record (the basic database), beside the months closed of each
// year, rather than in each chart file: the start-up, the year switch and the company's summary
// flag read every year's mark without opening that year's chart, a chart being made anew (the
// first transport builds it under another name) cannot lose it, and the mark is written in the
// same transaction as the change that makes the sums stale.
//
// A company whose marks were never kept per year (no row of year 0) takes them from
// Fontes.SomaPendente once: "S" marks every year whose chart file exists in the company's folder
// (and the year being opened, whose chart the opening makes) as pending, "N" none.
#include <string>

namespace ledra {

class Sessao;

// Loads SomatoriaPendente with the mark of FonteAtual, AnoAtual and MoedaAtual (a year without a
// row is not pending), taking the marks from Fontes first when the company never had them. Without
// the table (a chart opened on its own) the session's flag is left as it is. Throws on a failure
// to read or to write the first marks.
void LeSomatoriaPendente(Sessao& sessao);

// The stored mark of one year and slot of a company (no row: not pending). Throws on failure.
bool SomatoriaPendenteAno(Sessao& sessao, int empresa, int ano, int moeda);

// Stores `pendente` as the mark of the open year and slot, and Fontes.SomaPendente of the company
// ("S" while any of its years is pending). Without the table only Fontes is written. Writes in
// whatever transaction is open; throws on failure (the caller rolls back).
void GravaMarcaSomatoria(Sessao& sessao, bool pendente);

// Stores `pendente` as the mark of year `ano` and slot `moeda` of company `empresa` (any year, not
// only the open one: a run that writes another year's figures marks that year), and the company's
// Fontes.SomaPendente ("S" while any of its years is pending). Writes in whatever transaction is
// open; throws on failure (the caller rolls back).
void GravaMarcaSomatoriaAno(Sessao& sessao, int empresa, int ano, int moeda, bool pendente);

// Message 157 for the open year: its sums are pending ("de " and the year name it; `complemento`
// follows the text).
void MostraSomatoriaPendente(Sessao& sessao, const std::string& complemento = "");

}  // namespace ledra
