#pragma once
// The result of a stretch of months "before the closing": what each account of the chart moved
// from the first day of month `de` to the last day of month `ate`, the result closing's own
// entries (batch 992) left out. Entries made after a closing (batch 995) count as any other: they
// belong to the stretch's result, and a later closing takes them.
//
// It is the stretch's own figure whatever closings the year holds: a year closed only on 31/12,
// by quarters or by months, a stretch that starts or ends between two closings. Where a stretch
// starts after a closing and ends on one, and no entry after a closing moves a result account, it
// equals what the closings inside it took out of each account.
//
// Read from the debits and credits of the months (the month columns of the chart, which the
// posting keeps equal to the posted entries), less the posted lines of batch 992 in those months.
// The closing column is not read: it is what the closing found when it ran, and it is not
// rewritten when a closing entry is unposted later.
//
// - An account that is not synthetic: its own months, positive on the side of its nature ("D" or
//   "C"; any other nature moves neither side). The opening balance of the year does not count.
// - A synthetic account ("S"): the sum of the figures of the accounts below it that are not
//   synthetic (found by cutting their numbers at the last "." again and again, as the summing of
//   the synthetic accounts finds them), each added when its nature is the synthetic account's
//   and subtracted otherwise. Its own month columns are not read: a pending summing leaves them
//   out of step.
//
// Each figure rounded to 2 decimals. Read through recordsets of their own: the session's cursors
// stay where they were. An empty stretch (`de` after `ate`) gives every account 0.
#include <unordered_map>

namespace ledra {

class Sessao;

// Internal code (`Plano.Codigo`) -> figure, for every account of the session's chart.
std::unordered_map<long, double> MovimentosSemApuracao(Sessao& sessao, int de, int ate);

}  // namespace ledra
