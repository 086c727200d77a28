#pragma once
// The summing of the synthetic accounts: everything the chart holds as a sum is computed again
// from the accounts below, for months 1 to 12, in one run over the chart database of the active
// company, slot and year.
//
// After a committed run:
// - every synthetic account ("S") holds the sums of the non-synthetic accounts below it (found by
//   cutting their numbers at the last "." again and again; a level missing from the chart is
//   skipped): the opening balance by the nature rule (added when the parent's nature equals the
//   account's, subtracted otherwise), debits, credits and budgets added, result-closing amounts
//   (`ApuracaoMM`) left as they were; `Valor60` the sum of the `Valor60` of the accounts below
//   without centres; `FlagCentro` "S" only when a centre row reached it. An account with centres
//   passes up its own amounts, its debits and credits as posted (not its rows' totals), so that a
//   parent always equals the sum of its children even where the rows' movement drifted;
// - a synthetic account's row for centre X is the sum of the rows for X of the accounts below that
//   carry centres; its "00.000" row also takes the amounts of the accounts below without centres;
// - an analytic account with centres has its opening balance and budgets equal to the totals of
//   its centre rows (debits and credits are the posting's), and every analytic account's
//   `Valor60` is its opening balance without sign;
// - the chart and the centre rows agree: a synthetic row for a register centre that no analytic
//   account below carries is deleted, an account whose only row is "00.000" loses it and becomes
//   "N", an account with rows but without "00.000" gets that row, "S" without rows becomes "N".
//
// How: the chart, the centre rows and the register are read once into memory (accounts by number
// and by internal code in hashes, rows by account and centre), the five stages are computed there
// in chart order, and only the rows and fields whose value changed are written. Each amount is
// rounded to 2 decimals before it is added; the additions are made in whole cents, so a sum is
// exact (it needs no rounding afterwards) and does not depend on the order of the accounts. An
// amount read as Null counts as 0.
//
// The run (`SomaSinteticas`) reopens the company databases exclusively and writes everything in
// one transaction: any failure rolls it all back, so the chart is as it was and the sums stay
// pending. Progress goes through the session's progress (platform/Progresso.h) with the stage
// texts of the summing window.
#include <string>

namespace ledra {

class Sessao;

enum class ResultadoSomatoria {
    Concluida,  // committed: Confirmado set, the sums-pending flag cleared and stored
    SemContas,  // the chart has no account: nothing summed, nothing changed
    Bloqueada,  // the exclusive opening failed (message 216 shown): nothing changed
    Falhou,     // an error was reported and everything was rolled back
};

// What a summing wrote.
struct EstatisticaSomatoria {
    long contasAlteradas = 0;     // chart rows written
    long centrosAlterados = 0;    // centre rows rewritten
    long centrosIncluidos = 0;    // centre rows added
    long centrosExcluidos = 0;    // centre rows deleted
    bool NadaMudou() const {
        return contasAlteradas == 0 && centrosAlterados == 0 && centrosIncluidos == 0 && centrosExcluidos == 0;
    }
};

// The stage texts on the bar.
inline constexpr const char* kTextoEtapa1 = "Verificando Centros nas sintéticas.";
inline constexpr const char* kTextoEtapa1Centro = "Verificando Centros nas sintéticas - ";
inline constexpr const char* kTextoEtapa2 = "Zerando saldo das contas sintéticas...";
inline constexpr const char* kTextoEtapa3 = "Verificando relação PLANO x CENTROS";
inline constexpr const char* kTextoEtapa4 = "Somatória das Contas com centros...";
inline constexpr const char* kTextoEtapa5 = "Somatória das Contas Analíticas...";
inline constexpr const char* kTextoEncerramento = "Encerramento do Processo...";

// The whole run as the summing window starts it:
// 1. the register gets its group "00" and centre "00.000" when it lacks the group;
// 2. the company databases are reopened exclusively (a failure shows 216, reopens them shared and
//    answers Bloqueada, changing nothing);
// 3. Confirmado = false; an empty chart answers SemContas;
// 4. the summing (SomaTabelas) and the commit, in one transaction; then Confirmado = true and the
//    sums-pending flag is cleared and stored in Fontes;
// 5. any error: reported through RegistraErro with its number and an empty description, the
//    transaction rolled back, the flag left as it was (Falhou);
// 6. whatever the outcome, the company databases are reopened shared (their recordsets are new
//    objects afterwards; when that fails the program ends).
ResultadoSomatoria SomaSinteticas(Sessao& sessao);

// The summing itself over the company's chart and centre rows as they are open, without a
// transaction of its own (the caller holds one) and without reopening anything. Throws on any
// failure (db::ErroBanco, std::overflow_error for an amount past the range of the sums), having
// possibly written part of its changes: the caller rolls back.
EstatisticaSomatoria SomaTabelas(Sessao& sessao);

}  // namespace ledra
