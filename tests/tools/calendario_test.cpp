// The calendar's line: the day in full with the built-in month names over the whole range the
// calendar offers, whatever the host locale says.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/Datas.h"
#include "platform/Sessao.h"
#include "platform/text/Formato.h"
#include "tools/Calendario.h"

using namespace ledra;

TEST(Calendario, TheDayInFullWithTheBuiltInMonthNames) {
    // whatever locale the host offers, the names stay Portuguese
    for (const char* local : {"C", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        std::setlocale(LC_ALL, local);
        EXPECT_EQ(DiaPorExtenso(2024, 3, 5), "05 de março de 2024");
        EXPECT_EQ(DiaPorExtenso(2000, 1, 1), "01 de janeiro de 2000");
        EXPECT_EQ(DiaPorExtenso(1753, 1, 1), "01 de janeiro de 1753");
        EXPECT_EQ(DiaPorExtenso(9999, 12, 31), "31 de dezembro de 9999");
        EXPECT_EQ(DiaPorExtenso(1899, 12, 30), "30 de dezembro de 1899");
        EXPECT_EQ(DiaPorExtenso(2024, 2, 29), "29 de fevereiro de 2024");
    }
    std::setlocale(LC_ALL, "C");
    // outside the range, or no day at all
    EXPECT_EQ(DiaPorExtenso(1752, 12, 31), "");
    EXPECT_EQ(DiaPorExtenso(10000, 1, 1), "");
    EXPECT_EQ(DiaPorExtenso(2023, 2, 29), "");
}

TEST(Calendario, TodayIsTheSessionsClock) {
    Sessao s;
    s.RelogioSistema = [] { return SerialDeDia(2024, 3, 5) + 0.75; };
    EXPECT_EQ(SerialHoje(s), SerialDeDia(2024, 3, 5));
    Sessao semRelogio;
    EXPECT_GT(SerialHoje(semRelogio), SerialDeDia(2024, 1, 1));
}
