#pragma once
// The rows that the rest of the system takes for granted in a new company, year or currency slot:
// the root account of the chart, the cost centres "00" and "00.000", the cover of batch 0 of a
// month, and the catch-all "00.000" rows of an entry side's split and of an account's balances.
#include <exception>
#include <string>

namespace ledra {

class Sessao;

// Writes the root account of the asset group (internal code 1, the group digit G of
// Fontes.Grupos: account G, reduced code G "0000", "ATIVO", synthetic, debit) into the empty chart
// and moves the chart to its first row. Errors reach the caller. Yes.
bool CriaPlanoPadrao(Sessao& sessao);

// Adds centre "00" with the company's name and "00.000" "Ajuste na distribuição de contas." to the
// cost-centre register; a row whose code exists is skipped. Yes in every case.
bool CriaCentrosPadrao(Sessao& sessao);

// Adds the cover of batch 0 of month `mes` (outside 1 to 12: MesAtual). Yes when the month has a
// cover afterwards; any error (a cover that exists already included) shows message 21 with
// "'Capa de Lotes'" and gives no.
bool CriaCapasLote(Sessao& sessao, int mes);
// CriaCapasLote's write alone, for a caller that writes it inside a transaction of its own and
// shows the failure once that transaction is over (MostraFalhaCapaLote): the cover as
// CriaCapasLote writes it; any error (a cover that exists already included) reaches the caller,
// nothing written and the recordset out of its edit.
void GravaCapaLoteZero(Sessao& sessao, int mes);
// The cover of batch 0 of month `mes` (outside 1 to 12: MesAtual) made as CriaCapasLote makes it,
// unless it is there as judged inside the write's transaction once that holds the company's files:
// another station showing the same month at once may have made it meanwhile, and that one is taken.
// Yes when the month has its cover afterwards; a failure is shown as MostraFalhaCapaLote(sessao,
// falha) shows it once the transaction is undone, and gives no. The write begins as a window's
// write (data/InicioEscrita.h).
bool CriaCapaLoteAusente(Sessao& sessao, int mes);
// The failure of CriaCapasLote: message 21 with "'Capa de Lotes'".
void MostraFalhaCapaLote(Sessao& sessao);
// The failure of a cover's write caught as `falha`: a write another station kept out, or a run of
// this station, or a wait the person gave up, is told as every window's write tells it
// (RelataFalhaEscrita: 5295, 5822, nothing), and so is a failure of the engine (the disk full or
// failing, the file not writable: its number, what was being saved, the cause and what to do); any
// other failure as above (21).
void MostraFalhaCapaLote(Sessao& sessao, const std::exception& falha);

// Adds the split row "00.000" of side `lado` ("D" or "C") of entry `lancamento` with `valor`
// unless it exists. Yes when the row exists at the end; errors other than a duplicate key go to
// the reporter and give no.
bool CriaCentroLancamento(Sessao& sessao, long lancamento, const std::string& lado, double valor);

// Adds the balance row "00.000" (all amounts 0) of the account with internal code `conta` unless
// it exists. Yes when the row exists at the end; errors as in CriaCentroLancamento.
bool CriaSaldoCentro(Sessao& sessao, long conta);

}  // namespace ledra
