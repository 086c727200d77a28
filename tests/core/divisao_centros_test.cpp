// One side of a split brought to its entry's value: the rest on the catch-all row, an excess off
// it while it stays above zero, otherwise a cent at a time off the largest rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/DivisaoCentros.h"

namespace ledra {
namespace {

TEST(FechaLadoDivisao, RestoEExcessoSemLinhaDeZeroOuMenos) {
    struct Caso {
        std::vector<long long> linhas;
        std::ptrdiff_t geral;
        long long valor;
        std::vector<long long> esperado;
        long long novoGeral;
    };
    const std::vector<Caso> casos{
        {{3000, 5000, 500}, 2, 10000, {3000, 5000, 2000}, 0},         // the rest on "00.000"
        {{3000, 5000}, -1, 10000, {3000, 5000}, 2000},                // no "00.000": one to add
        {{3000, 7000, 10}, 2, 10005, {3000, 7000, 5}, 0},             // an excess "00.000" can take
        {{1, 50, 50}, 0, 100, {1, 49, 50}, 0},                        // it cannot: the largest, earlier first
        {{1, 50, 50}, 0, 99, {1, 49, 49}, 0},
        {{0, 12000}, 0, 10000, {0, 10000}, 0},                        // a catch-all of no rest
        {{8000, 4000, 0}, 2, 10000, {7000, 3000, 0}, 0},              // whole rounds at once
        {{1, 3, 2}, -1, 1, {0, 1, 0}, 0},                             // rows brought to zero stop there
        {{-500, 15000}, -1, 10000, {-500, 10500}, 0},                 // a row below zero is not taken from
        {{100000000000LL}, -1, 100, {100}, 0},                        // a huge excess costs no more
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        std::vector<long long> linhas = casos[i].linhas;
        EXPECT_EQ(FechaLadoDivisao(linhas, casos[i].geral, casos[i].valor), casos[i].novoGeral) << i;
        EXPECT_EQ(linhas, casos[i].esperado) << i;
    }
}

}  // namespace
}  // namespace ledra
