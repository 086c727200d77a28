#pragma once
// The perpetual calendar's line: the chosen day written out in full with the built-in Portuguese
// month names, whatever the host's settings ("05 de março de 2024"), for any day the calendar
// offers (1 January 1753 to 31 December 9999).
#include <string>

namespace ledra {

inline constexpr int kPrimeiroAnoCalendario = 1753;
inline constexpr int kUltimoAnoCalendario = 9999;

// "dd de mmmm de yyyy" for a day of the calendar's range; the empty text outside it.
std::string DiaPorExtenso(int ano, int mes, int dia);

}  // namespace ledra
