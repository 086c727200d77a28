/*
 * Checks the arithmetic and text rules that amounts depend on: rounding, reading typed or stored
 * text, printing into a fixed width, taking a user number from a code, and counting cents. The
 * tests share no state and need no order; table rows stream their input into the failure message,
 * so a broken row can be told from its neighbours. Rounding is the common thread: a half goes up,
 * toward positive infinity, on both sides of zero. Numbers are rounded as stored in binary, while
 * typed text is rounded on its written digits, so 1.005 gives 1 but "1,005" gives 1,01.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Centavos.h"
#include "core/Numeros.h"
#include "core/UsuarioLancamento.h"

using namespace ledra;

// Scaling, adding 0.5 and taking the floor explains the rows: -2.5 becomes floor(-2.0), which is
// -2, and 1.005 is stored just under its half, so it drops to 1. Negative places round left of the
// point: 1235 at -1 gives 1240, but -1235 gives -1230.
TEST(Arredonda, HalvesGoUpForEverySignOnTheBinaryValue) {
    struct Caso {
        double valor;
        int decimais;
        double esperado;
    } casos[] = {
        {2.5, 0, 3},        {-2.5, 0, -2},      {0.125, 2, 0.13},   {-0.125, 2, -0.12},
        {1.005, 2, 1},      {0.285, 2, 0.28},   {1235, -1, 1240},   {1234, -1, 1230},
        {-1235, -1, -1230}, {1234.5678, 2, 1234.57}, {-1234.5678, 2, -1234.57},
        {0.33333333333333, 10, 0.3333333333},   {7, 0, 7},          {0, 2, 0},
        {-0.001, 2, 0},     {1.015, 2, 1.01},   {8.345, 2, 8.35},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(Arredondado(c.valor, c.decimais), c.esperado) << c.valor << " a " << c.decimais;
        double v = c.valor;
        Arredonda(v, c.decimais);
        EXPECT_DOUBLE_EQ(v, c.esperado);
    }
}

TEST(Arredonda, OverflowReachesTheCaller) {
    double v = DBL_MAX;
    EXPECT_THROW(Arredonda(v, 2), std::overflow_error);
    // The variable keeps its old value when the rounding throws.
    EXPECT_EQ(v, DBL_MAX);
    // With -300 places the scaling shrinks the number to about 1.8e8, so even the largest double
    // rounds without overflowing.
    EXPECT_DOUBLE_EQ(Arredondado(DBL_MAX, -300), std::floor(DBL_MAX * 1e-300 + 0.5) / 1e-300);
}

TEST(FormataValor, LastMarkTypedIsTheDecimalMark) {
    struct Caso {
        const char* texto;
        int decimais;
        const char* esperado;
    } casos[] = {
        {"1.5", 0, "1,50"},
        {"1.234.567,891", 2, "1.234.567,89"},
        {"1,234,567.89", 2, "1.234.567,89"},
        {"1234567,89", 0, "1.234.567,89"},
        {"1.234", 0, "1,23"},
        {"1.234", 3, "1,234"},
        {"3", 1, "3,0"},
        {"3", 0, "3,00"},
        {"3", 2, "3,00"},
        {"-1.234,56", 0, "-1.234,56"},
        {"1,005", 2, "1,01"},
        {"", 0, ""},
        {"abc", 0, "abc"},
        {"1.2.3a", 0, "12,3a"},
        {"12", 5, "12,00000"},
    };
    // Zero decimals means the default of two places, not a whole number: "1.5" becomes "1,50" and
    // "1.234" becomes "1,23". Earlier marks are dropped as grouping, and text that is no number
    // gets no padding or rounding: "1.2.3a" comes out as "12,3a".
    for (const auto& c : casos)
        EXPECT_EQ(FormataValor(c.texto, static_cast<std::uint8_t>(c.decimais)), c.esperado) << c.texto;
}

TEST(ValorDigitado, ValueOfTheNormalisedText) {
    struct Caso {
        const char* texto;
        int decimais;
        double esperado;
    } casos[] = {
        {"1.234,56", 0, 1234.56}, {"12.5", 0, 12.5}, {"1.234", 0, 1.23}, {"-7", 0, -7},
        {"-1.234,56", 0, -1234.56}, {"abc", 0, 0}, {"", 0, 0}, {"1.234", 3, 1.234},
        {"1.234.567,891", 2, 1234567.89}, {"0,123456", 5, 0.12346}, {"1,005", 2, 1.01},
    };
    // Unreadable text and empty text both give 0, so the result alone can't tell them from a typed
    // zero.
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ValorDigitado(c.texto, static_cast<std::uint8_t>(c.decimais)), c.esperado) << c.texto;
}

TEST(ValorDigitadoAceito, LettersAndStrayMarksAreRefused) {
    struct Caso {
        const char* texto;
        bool aceito;
    };
    // Several refused rows hold the capital letter O where a zero is expected. A sign may stand
    // before or after the digits, but not between them or alone, and blank text is accepted.
    const Caso casos[] = {
        {"1.500,00", true},   {" 1.500,00 ", true}, {"-7", true},       {"7-", true},      {"+12,5", true},
        {"", true},           {"   ", true},        {"1.234", true},    {"0,01", true},    {"1.5OO,00", false},
        {"2.5OO,00", false},  {"12a,5x", false},    {"R$ 10", false},   {"1,2,3", false},  {"-", false},
        {"--5", false},       {"5-5", false},       {"1e5", false},     {",", false},      {"10%", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(ValorDigitadoAceito(c.texto), c.aceito) << c.texto;
}

TEST(PontoDecimal, BrazilianToPointNotation) {
    EXPECT_EQ(PontoDecimal("  1.234,5"), "1234.5");
    EXPECT_EQ(PontoDecimal("1.234.567,89"), "1234567.89");
    // Without a comma the dot is kept as the decimal mark; only when a comma is present are dots
    // removed as grouping.
    EXPECT_EQ(PontoDecimal("1.234"), "1.234");
    EXPECT_EQ(PontoDecimal("12.5"), "12.5");
    EXPECT_EQ(PontoDecimal("   "), "");
    const std::string original = " 1.234,5";
    PontoDecimal(original);
    EXPECT_EQ(original, " 1.234,5");
}

TEST(ValorTexto, LeadingNumberRoundedOnRequest) {
    // Here -1 means no rounding at all, unlike in Arredondado, where it rounds to tens.
    EXPECT_DOUBLE_EQ(ValorTexto("1.234", -1), 1.234);
    EXPECT_DOUBLE_EQ(ValorTexto("1.234,5", 0), 1235);
    EXPECT_DOUBLE_EQ(ValorTexto("1.234,5", -1), 1234.5);
    EXPECT_DOUBLE_EQ(ValorTexto(" -12,345", 2), -12.34);  // the system's rounding: halves go up
    EXPECT_DOUBLE_EQ(ValorTexto("12abc", -1), 12);
    EXPECT_DOUBLE_EQ(ValorTexto("abc", 2), 0);
    EXPECT_DOUBLE_EQ(ValorTexto("", 2), 0);
    // Failures give 0: a number past the range of a double, an overflow while rounding.
    EXPECT_DOUBLE_EQ(ValorTexto(std::string(400, '9'), -1), 0);
    // 1e308 still fits in a double, but scaling it by 100 to round does not.
    EXPECT_DOUBLE_EQ(ValorTexto("1" + std::string(308, '0'), 2), 0);
}

TEST(NumeroInicial, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(NumeroInicial("  -12.5xyz"), -12.5);
    // A second dot ends the number, so the rest is ignored.
    EXPECT_DOUBLE_EQ(NumeroInicial("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(NumeroInicial("-"), 0);
    EXPECT_DOUBLE_EQ(NumeroInicial("x1"), 0);
    EXPECT_DOUBLE_EQ(NumeroInicial(".5"), 0.5);
}

TEST(FormataNumero, RightAlignedInItsField) {
    struct Caso {
        double valor;
        int largura, decimais;
        bool mostraZero;
        const char* esperado;
    } casos[] = {
        {0, 6, 2, false, "      "},
        {0, 6, 2, true, "  0,00"},
        {-0.001, 6, 2, false, "      "},
        {-0.001, 6, 2, true, "  0,00"},
        {5, 6, 2, false, "  5,00"},
        {0.5, 6, 2, false, "  0,50"},
        {-5, 6, 2, false, " -5,00"},
        {1234567.891, 14, 2, false, "  1.234.567,89"},
        {1234567.891, 12, 2, false, "1.234.567,89"},
        {123456789, 7, 0, false, "*******"},
        {123456789, 10, 0, false, "  1,23E+08"},
        {-123456789, 8, 0, false, "********"},  // with a sign, 9 places are needed for the notation
        {-123456789, 12, 0, false, "-123.456.789"},
        {-123456789, 11, 0, false, "  -1,23E+08"},
        {1234, 4, 0, false, "****"},
        {7, 3, 0, false, "  7"},
        {0.25, 5, 1, false, "  0,3"},
    };
    // A value too wide for its field falls back to scientific notation, then to asterisks.
    // 123456789 needs 11 places with its grouping dots, so width 10 shows "1,23E+08" and width 7
    // only asterisks. Zero is judged after rounding: -0.001 at two decimals prints blank, or
    // "0,00" without a minus sign.
    for (const auto& c : casos) {
        std::string r = FormataNumero(c.valor, c.largura, c.decimais, c.mostraZero);
        EXPECT_EQ(r, c.esperado) << c.valor << " largura " << c.largura;
        EXPECT_EQ(r.size(), static_cast<size_t>(c.largura));
    }
}

// The user stored on an entry (card, grids and drafts alike): the code's leading digits.
TEST(NumeroUsuario, LeadingDigitsOfTheUserCode) {
    // A leading blank gives 0 here, whereas NumeroInicial skips blanks. Leading zeros are lost, so
    // "0007" and "7" would share a number.
    const std::pair<const char*, long> casos[] = {{"12AB", 12}, {"0007", 7}, {"AB12", 0}, {"", 0}, {" 12", 0}, {"9", 9}};
    for (const auto& [codigo, numero] : casos) EXPECT_EQ(NumeroUsuario(codigo), numero) << codigo;
}

// Cents are counted by the one rounding rule, whatever the sign: the sums, the posting, the
// conversion and the hold's measures agree on every half cent. Where the conversion counted -0,125
// as -13 and the sums as -12, one figure was a cent apart from the other.
TEST(Centavos, HalvesGoUpForEverySignAndAmountsCompareToTheCent) {
    const std::pair<double, long long> casos[] = {{0, 0},       {1.005, 100},  {0.125, 13},   {-0.125, -12},
                                                  {-0.126, -13},  {-1500, -150000}, {408559.29, 40855929}};
    for (const auto& [valor, centavos] : casos) EXPECT_EQ(Centavos(valor), centavos) << valor;
    // 1e17 would be 1e19 cents, past the roughly 9.2e18 a long long can hold.
    EXPECT_THROW(Centavos(1e17), std::overflow_error);
    EXPECT_THROW(Centavos(std::nan("")), std::overflow_error);
    // 0.1 + 0.2 is slightly above 0.3 in binary, yet both come to 30 cents and compare equal.
    EXPECT_EQ(ComparaValores(0.1 + 0.2, 0.3), 0);
    EXPECT_LT(ComparaValores(-1500, 1500), 0);
    EXPECT_GT(ComparaValores(408670.40, 408559.29), 0);
}
