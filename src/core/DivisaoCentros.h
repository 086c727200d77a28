#pragma once
// One side of an entry's cost-centre split brought to add up to the entry's value, so that no row
// is left at 0,00 or below by the rounding or by a rest.
#include <cstddef>
#include <vector>

namespace ledra {

// The rows of one side of a split, in cents, brought to add up to `valor` cents. `geral` is the
// position of the catch-all row ("00.000") among them, or -1 when the side has none.
// - What the rows lack goes onto the catch-all row; a side without one gets it back as the
//   amount of a catch-all row to add (the answer; 0 otherwise).
// - What they exceed it by comes off the catch-all row while that row stays above zero;
//   otherwise a cent at a time off the largest rows above zero, the largest first and the earlier
//   one first among equal ones, round after round until the excess is gone. No row is taken below
//   zero, and a row at or below zero is never taken from.
// A row left at zero is no row: the caller drops it.
long long FechaLadoDivisao(std::vector<long long>& centavos, std::ptrdiff_t geral, long long valor);

}  // namespace ledra
