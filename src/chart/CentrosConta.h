#pragma once
// The cost-centre rows of one analytic account (`SaldoCentros`), as the balance viewer keeps
// them: a centre's opening balance or budget typed into the viewer, centres added from the
// register, centres deleted when nothing uses them, and the centres of another account copied
// onto an account without centres.
//
// The amounts of an account with centres are the sums of its centre rows (the summing makes them
// so), the catch-all row "00.000" included. So that no amount is lost on the way in or out:
// - when an account gets its first centres (insertion or copy), its own opening balance and its
//   twelve budgets go to its "00.000" row, which is always made first;
// - the amounts (opening balance and budgets) of deleted rows go to "00.000", which is kept
//   while other centre rows, or uses of it, remain;
// - when the account falls back to no centres, the "00.000" amounts are written into the
//   account's own fields (the row itself stays for the summing to remove).
// Every operation sets the sums-pending flag and works in one transaction.
#include <string>
#include <vector>

namespace ledra {

class Sessao;

namespace visor {

struct ResultadoCentros {
    bool Recusado = false;       // a refusal message was shown; nothing changed
    bool Falhou = false;         // a run-time error was reported; nothing changed
    int Incluidas = 0;           // rows added
    int Excluidas = 0;           // rows deleted
    bool PossuiCentros = false;  // Plano.FlagCentro is "S" afterwards
    bool FlagMudou = false;      // FlagCentro changed (the editor's "°" follows)
};

// End of an in-cell edit on a centres sheet: the typed amount (decimal comma) goes into the row's
// opening balance (sheet 6) or the active month's budget (sheet 5). `exibido` becomes the amount
// as "#,##0.00", or "0" when the row is missing (message 1129). Opening balances carry into every
// month: with any month of the year closed the edit is refused with 1460. No when nothing was
// written. The write's own failure (another station keeping it out, its commit failing) is told
// here (data/InicioEscrita.h, RelataFalhaEscrita); the lookups' errors reach the caller.
bool GravaValorCentro(Sessao& sessao, long conta, const std::string& centro, int folha, const std::string& texto,
                      std::string& exibido);

// The check before an account's first centres: no entry of the year may use it (1232 with the
// entry's number, date and batch) nor a standard entry (1237 with its code). Yes when refused
// (the message shown). An account whose FlagCentro is already "S" is never refused.
bool RecusaPrimeirosCentros(Sessao& sessao, long conta);

// Adds "00.000" and the centres picked (six-character codes; a longer text is cut) to the account,
// passing over centres it has. The row counter stops at 999 (message 92 once; the rows added stay).
ResultadoCentros InsereCentrosConta(Sessao& sessao, long conta, const std::vector<std::string>& centros);

// Gives the account without centres the centre rows of `origem` (zero amounts), "00.000" first.
// Refused like a first insertion (1232, 1237).
ResultadoCentros CopiaCentrosConta(Sessao& sessao, long alvo, long origem);

// The use check of the centres about to be deleted, in the order given: for each centre but
// "00.000", the entries, standard entries and drafts whose splits use it on the account's side,
// and the centre's DIRF relation with the account. Each use is one line of the company's error
// report (written afresh), under three heading lines per centre. Answers the number of lines.
int VerificaUsoCentros(Sessao& sessao, long conta, const std::vector<std::string>& centros);

// Whether anything of the account uses the centre (the same four checks, nothing written).
bool CentroUsadoNaConta(Sessao& sessao, long conta, const std::string& centro);

// The deletion: question 1332, the use check with its progress window, 1309 and the report when
// uses were found, question 1333, then the rows deleted in one transaction.
ResultadoCentros ExcluiCentrosConta(Sessao& sessao, long conta, const std::vector<std::string>& centros);

}  // namespace visor
}  // namespace ledra
