#pragma once
// Copying a month into the budget: the budget of the active month (MesAtual) of every account of
// the chart and of every one of its centre rows receives that row's own figure of another month
// of the same year, either the balance at the end of that month (kind 1, "Saldos": the opening
// balance plus the movements up to it, on the side of the account's nature) or that month's
// budget (kind 2, "Previsto"). Synthetic accounts get their own figures, not sums. Only the
// budget column of the active month changes, in `Plano` and in `SaldoCentros`.
//
// The whole copy is one transaction: committed at the end, or rolled back on the first failure,
// so that a failure leaves every budget as it was before (the failure goes to the error reporter
// with its number). Nothing is shown or changed, and the answer is no, when the chart holds fewer
// than 2 accounts, the period picker is cancelled (or gives no month 1 to 12), kind 2 is asked
// from the active month itself (message 1109), or the person answers No to message 1351.
//
// The person is asked through the session's message service, the progress goes through the
// session's progress window (the text of message 10941) and the month is chosen in the period
// picker, which the caller hands over.
#include <string>

namespace ledra {

class Sessao;

// The period picker in its month-only mode.
class SeletorPeriodo {
public:
    virtual ~SeletorPeriodo() = default;
    // Shows the picker modally. `soMes`: only the month can be chosen. Returns the chosen period
    // in the form of a session key (the month in two digits, "/", the four-digit year and the
    // last four characters of the session key: "05/2024-007"), or "" when the person closed it.
    virtual std::string EscolhePeriodo(Sessao& sessao, bool soMes) = 0;
};

inline constexpr int kPrevistoSaldos = 1;
inline constexpr int kPrevistoPrevisto = 2;

// Copies into the active month's budget; `tipo` 1 "Saldos" or 2 "Previsto" (another kind copies
// nothing). Yes when the copy was committed, with the open year's sums-pending mark stored in the
// same transaction (the session flag is left to the caller). The picker's answer is also left in
// Sessao::RetornoSelecao.
bool CopiaMesParaPrevisto(Sessao& sessao, int tipo, SeletorPeriodo& seletor);

}  // namespace ledra
