#include "core/DivisaoCentros.h"

#include <algorithm>
#include <numeric>

namespace ledra {

namespace {

// Takes `excesso` cents off the rows above zero, one cent off each in turn (the largest first,
// the earlier first among equal ones), round after round. Whole rounds are taken at once, as many
// as leave every such row at or above zero, so that a large excess costs no more than a small one.
void TiraDosMaiores(std::vector<long long>& centavos, long long excesso) {
    std::vector<size_t> ordem;
    for (size_t i = 0; i < centavos.size(); ++i)
        if (centavos[i] > 0) ordem.push_back(i);
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return centavos[a] > centavos[b]; });
    // Equal cuts keep the order; a row that reaches zero leaves it from the end.
    while (excesso > 0 && !ordem.empty()) {
        const long long linhas = static_cast<long long>(ordem.size());
        if (excesso < linhas) {
            for (long long k = 0; k < excesso; ++k) --centavos[ordem[static_cast<size_t>(k)]];
            return;
        }
        const long long rodadas = std::min(excesso / linhas, centavos[ordem.back()]);
        for (size_t i : ordem) centavos[i] -= rodadas;
        excesso -= rodadas * linhas;
        while (!ordem.empty() && centavos[ordem.back()] <= 0) ordem.pop_back();
    }
}

}  // namespace

long long FechaLadoDivisao(std::vector<long long>& centavos, std::ptrdiff_t geral, long long valor) {
    const long long diferenca = valor - std::accumulate(centavos.begin(), centavos.end(), 0LL);
    const bool temGeral = geral >= 0 && static_cast<size_t>(geral) < centavos.size();
    if (diferenca > 0) {
        if (!temGeral) return diferenca;
        centavos[static_cast<size_t>(geral)] += diferenca;
    } else if (diferenca < 0) {
        if (temGeral && centavos[static_cast<size_t>(geral)] + diferenca > 0)
            centavos[static_cast<size_t>(geral)] += diferenca;
        else
            TiraDosMaiores(centavos, -diferenca);
    }
    return 0;
}

}  // namespace ledra
