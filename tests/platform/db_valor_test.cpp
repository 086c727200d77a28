/*
 * Pins how Valor, the value type of the database layer, stores a kind and converts between whole
 * number, real, text and null. Each test builds values directly, with no database. Conversions
 * never fail here: null and unreadable text read as zero. InterpretaNumero is the strict side,
 * since it also reports whether the text was a number.
 */
#include <gtest/gtest.h>

#include "platform/db/Valor.h"

namespace ledra::db {

TEST(DbValor, NullReadsAsZeroAndEmpty) {
    Valor n;
    EXPECT_TRUE(n.Nulo());
    EXPECT_EQ(n.ComoLong(), 0);
    EXPECT_EQ(n.ComoDouble(), 0.0);
    EXPECT_EQ(n.ComoTexto(), "");
}

TEST(DbValor, ConstructorsKeepTheKind) {
    EXPECT_EQ(Valor(5).Tipo(), TipoValor::Inteiro);
    EXPECT_EQ(Valor(5L).Tipo(), TipoValor::Inteiro);
    EXPECT_EQ(Valor(5LL).Tipo(), TipoValor::Inteiro);
    EXPECT_EQ(Valor(static_cast<short>(5)).Tipo(), TipoValor::Inteiro);
    EXPECT_EQ(Valor(5.0).Tipo(), TipoValor::Real);
    EXPECT_EQ(Valor("S").Tipo(), TipoValor::Texto);
    EXPECT_EQ(Valor(std::string("S")).Tipo(), TipoValor::Texto);
    // Equality compares the kind as well as the number, so 1 stored as Inteiro differs from 1.0
    // stored as Real.
    EXPECT_FALSE(Valor(1) == Valor(1.0));
    EXPECT_TRUE(Valor() == Valor());
    // Both would otherwise convert silently to int, so the check is made at compile time.
    static_assert(!std::is_constructible_v<Valor, bool>, "a flag is not a number");
    static_assert(!std::is_constructible_v<Valor, char>, "a character is not a number");
}

TEST(DbValor, DoublesRoundHalfToEvenAsWholeNumbers) {
    struct {
        double d;
        // A tie goes to the even neighbour: 1.5 and 2.5 both give 2, while 2.5001 is past the tie
        // and gives 3.
        long long esperado;
    } casos[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {1e3, 1000}};
    for (auto& c : casos) EXPECT_EQ(Valor(c.d).ComoLong(), c.esperado) << c.d;
}

TEST(DbValor, TextsReadAsNumbers) {
    struct {
        const char* texto;
        bool numero;
        double valor;
        // Whether the result is of kind Inteiro: "2e3" is whole in value, yet its exponent makes
        // it Real.
        bool inteiro;
    } casos[] = {
        {"12", true, 12, true},       {" -7 ", true, -7, true}, {"1,5", true, 1.5, false},
        {"1.5", true, 1.5, false},    {"+3", true, 3, true},    {"2e3", true, 2000, false},
        {"", false, 0, false},        {"abc", false, 0, false}, {"1.2.3", false, 0, false},
        {"1,234.5", false, 0, false}, {"-", false, 0, false},   {"12a", false, 0, false},
    };
    for (auto& c : casos) {
        Valor v;
        EXPECT_EQ(InterpretaNumero(c.texto, v), c.numero) << c.texto;
        if (!c.numero) continue;
        EXPECT_DOUBLE_EQ(v.ComoDouble(), c.valor) << c.texto;
        EXPECT_EQ(v.Tipo() == TipoValor::Inteiro, c.inteiro) << c.texto;
    }
    // The comma is read as the decimal mark, giving 2.5, and the tie then rounds to the even 2.
    EXPECT_EQ(Valor("2,5").ComoLong(), 2);
    EXPECT_EQ(Valor("xyz").ComoDouble(), 0.0);
}

TEST(DbValor, NumbersAsTextUseTheDecimalComma) {
    struct {
        double d;
        const char* texto;
    } casos[] = {{0.1, "0,1"}, {1234.5, "1234,5"}, {-3, "-3"}, {0.1 + 0.2, "0,3"}, {1e20, "1E+20"}, {100, "100"}};
    for (auto& c : casos) EXPECT_EQ(Valor(c.d).ComoTexto(), c.texto);
    EXPECT_EQ(Valor(42).ComoTexto(), "42");
}

}  // namespace ledra::db
