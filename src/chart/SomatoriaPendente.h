#pragma once
// The sums-pending flag: the sums of the synthetic accounts no longer agree with the amounts below
// them and must be computed again. The mark that counts is the one stored for the year
// (data/SomatoriasAno.h); the session keeps a copy (Sessao::SomatoriaPendente), loaded with the
// company and at each switch of year or slot, and warned about at start-up (message 157, naming
// the year). Another station may set the stored mark at any time, so a run that refuses or warns
// over stale sums reads the stored mark once it holds the company (SomatoriaPendenteGravada),
// never the copy loaded earlier.
//
// Everything that changes what the sums add up sets the mark, written in the change's own
// transaction (GravaSomatoriaPendenteNaTransacao), so that the change and the mark are committed
// together or not at all: the value edits of the chart editor, the centre-row operations of the
// balance viewer, the copy of month values into the budget, the inversions of nature and type, an
// account number moved under other parents, the import of a chart. Only a summing clears it, and
// only for its year, inside its own transaction (GravaSomatoriaConcluidaNaTransacao); nothing else
// ever stores "N", so a run that leaves the sums as they were (posting, unposting) cannot take
// back a mark another station set.
#include <functional>

namespace ledra {

class Sessao;

// The sums are stale: the session flag is set and "S" stored as the open year's mark.
void MarcaSomatoriaPendente(Sessao& sessao);

// The summing's own end: "N" written as the open year's mark inside the summing's transaction,
// so that the sums and the cleared mark are committed together or not at all, and a mark another
// station sets after that commit stays. Throws when the row cannot be written (the caller rolls
// back); the session flag is left to the caller, to be cleared once the transaction committed.
// Without the basic database (a chart opened on its own) nothing is written.
void GravaSomatoriaConcluidaNaTransacao(Sessao& sessao);

// The flag cleared and "N" stored as the open year's mark in a transaction of its own, for a
// chart whose sums are known to agree (the summing itself writes it in its own transaction).
void ConcluiSomatoria(Sessao& sessao);

// For a change that leaves the sums stale and is written in one transaction: "S" is written as the
// open year's mark inside the caller's transaction, so that the change and the flag are
// committed together or not at all. Throws when the row cannot be written (the caller rolls back);
// the session flag is left to the caller, to be set once the transaction committed. Without the
// basic database (a chart opened on its own) there is no row to write and nothing happens.
void GravaSomatoriaPendenteNaTransacao(Sessao& sessao);

// Stores "S" as the open year's mark when the session flag is set (and the company's Fontes
// flag); a clear flag stores nothing, since only a committed summing clears the mark. Either way
// the session flag then follows the stored mark. No when the row cannot be written or read (the
// failure goes to the error reporter).
bool GravaSomatoriaPendente(Sessao& sessao);

// The open year's mark as it is stored now (another station may have set or cleared it since this
// session loaded it); the session flag takes it. Without the basic database (a chart opened on
// its own) the session flag is all there is; a mark that cannot be read leaves it to decide.
bool SomatoriaPendenteGravada(Sessao& sessao);

// The chart editor's closing step: nothing when the flag is clear. Otherwise asks message 1116;
// Yes runs `executaSoma` (the summing window; it clears the flag when it commits); with either
// answer the flag as it then stands is stored, so that the next start-up warns
// (message 157) while the sums are still pending.
void PerguntaSomatoriaAoFechar(Sessao& sessao, const std::function<void()>& executaSoma);

// The end of a summing that the person asked for in the chart editor ("Soma sintética"), so that
// it does not end without a word: message 5351 when it committed (Confirmado set by the run). A
// run that was refused or failed has shown its own message and shows nothing more. The caller
// clears Confirmado before the run.
inline constexpr int kMensagemSomatoriaConcluida = 5351;
void AvisaFimSomatoria(Sessao& sessao);

}  // namespace ledra
