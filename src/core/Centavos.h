#pragma once
// Money counted in whole cents, the one way every sum, check and comparison of amounts counts it.
#include <cmath>
#include <stdexcept>

namespace ledra {

// An amount as whole cents, by the system's one rounding rule (Arredondado at 2 decimals: the value
// times 100, plus 0.5, taken down; halves go up for every sign, -0,005 -> 0). An amount too large
// for a count of cents (or not a number) is refused with std::overflow_error, never turned into a
// figure that was not there.
inline long long Centavos(double valor) {
    const double z = std::floor(valor * 100.0 + 0.5);
    if (!(std::fabs(z) < 9.0e17)) throw std::overflow_error("Estouro no arredondamento");
    return static_cast<long long>(z);
}

// Two amounts compared to the cent, signs counted: below 0 when a is less than b, 0 when they are
// the same amount once rounded, above 0 when a is more.
inline int ComparaValores(double a, double b) {
    const long long d = Centavos(a) - Centavos(b);
    return (d > 0) - (d < 0);
}

}  // namespace ledra
