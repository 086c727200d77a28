/*
 * Scales, adds one half, floors and scales back; the in-place form delegates to the returning one,
 * so both throw when finite input overflows.
 */
#include "platform/text/Arredondamento.h"

#include <cmath>
#include <stdexcept>

namespace ledra {

double Arredondado(double valor, int decimais) {
    const double p = std::pow(10.0, decimais);
    const double y = valor * p;
    const double z = y + 0.5;
    if (!std::isfinite(z) && std::isfinite(valor)) throw std::overflow_error("Estouro no arredondamento");
    return std::floor(z) / p;
}

void Arredonda(double& valor, int decimais) { valor = Arredondado(valor, decimais); }

}  // namespace ledra
