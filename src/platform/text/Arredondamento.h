#pragma once
// The one rounding rule of the whole system: the value times 10^n, plus 0.5, taken down to the
// next whole number, divided by 10^n, each step in 64-bit floating point. Halves therefore go up
// for every sign (2.5 -> 3, -2.5 -> -2), and an amount whose binary value lies just below a half
// stays down (1.005 at 2 decimals -> 1). Money is rounded to 2 decimals, cost-centre percentages
// to 10; the workbook's ARRED rounds the same way.

namespace ledra {

// The rounded value (negative `decimais`: to tens, hundreds...). A product or sum outside the
// range of a double throws std::overflow_error.
double Arredondado(double valor, int decimais);
// Rounds valor in place by the same rule.
void Arredonda(double& valor, int decimais);

}  // namespace ledra
