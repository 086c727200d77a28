// The entry numbers a walk in parts printed or counted: each is taken once, the numbers of a year's
// counter at the edges of their blocks as the numbers no counter gives (a damaged file's).
#include <gtest/gtest.h>

#include <vector>

#include "core/LeituraEmPartes.h"

namespace ledra {
namespace {

TEST(EntradasVistas, CadaNumeroUmaVez) {
    EntradasVistas vistas;
    const std::vector<long> numeros = {1, 0, 63, 64, 65535, 65536, 65537, 1000012, 4294967295L, 4294967296L, -1, -7,
                                       9000000000000000000L};
    for (long n : numeros) EXPECT_TRUE(vistas.Marca(n)) << n;
    for (long n : numeros) EXPECT_FALSE(vistas.Marca(n)) << n;
    for (long n : {2L, 62L, 65534L, 131072L, 1000011L, -2L}) EXPECT_TRUE(vistas.Marca(n)) << n;
}

}  // namespace
}  // namespace ledra
