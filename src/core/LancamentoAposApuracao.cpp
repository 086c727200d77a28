/*
 * Tells whether a list of closings includes a given month; an empty list gives false.
 */
#include "core/LancamentoAposApuracao.h"

#include <algorithm>

namespace ledra {

bool TemMes(const std::vector<ApuracaoLote992>& apuracoes, int mes) {
    return std::any_of(apuracoes.begin(), apuracoes.end(), [&](const ApuracaoLote992& a) { return a.Mes == mes; });
}

}  // namespace ledra
