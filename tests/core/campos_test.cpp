/*
 * Pins down the helpers that build fixed-width fields: a number padded with zeros, text set right
 * or left in blanks, and two filters for quotes and digits. Expected values are whole literals, so
 * padding, cut side and rounding are checked character by character.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CamposFixos.h"

using namespace ledra;

TEST(CampoNumerico, ZerosInFrontSignAfterThem) {
    struct Caso {
        double valor;
        int largura;
        bool ponto, decimais;
        const char* esperado;
    } casos[] = {
        {1234.5, 17, false, true, "00000000000123450"},
        {1234.5, 10, true, true, "0001234.50"},
        {1234.99, 6, false, false, "001234"},
        {123456, 4, false, false, "3456"},
        {-12.3, 8, false, true, "000-1230"},
        {-12.3, 8, true, true, "00-12.30"},
        {-2.5, 4, false, false, "00-3"},
        {-2.5, 4, true, false, "00-3"},
        {1234.5, 0, false, true, ""},
        {1234.5, -3, false, true, ""},
        {0, 6, false, true, "000000"},
        {-0.001, 6, false, true, "000000"},  // shown as zero: no sign
        {1.005, 5, false, true, "00101"},    // halves of the typed decimals go up
        {1234567.891, 12, true, true, "001234567.89"},
        {12345678901.23, 17, false, true, "00001234567890123"},
        {3, 2, true, false, "03"},
    };
    for (const auto& c : casos) {
        // -12.3 at width 8 with decimals and no point becomes the digits 1230, takes its sign and
        // then three zeros: "000-1230". A number too long loses its leading digits, so 123456 at
        // width 4 leaves "3456".
        std::string r = CampoNumerico(c.valor, c.largura, c.ponto, c.decimais);
        EXPECT_EQ(r, c.esperado) << c.valor << " largura " << c.largura;
    }
}

TEST(CampoDireitaEsquerda, AlignedInBlanks) {
    // Outer blanks go before the width is applied, which is why the trailing blank doesn't count
    // here.
    EXPECT_EQ(CampoDireita("  abc ", 5), "  abc");
    EXPECT_EQ(CampoDireita("abcdef", 3), "def");
    EXPECT_EQ(CampoDireita("", 2), "  ");
    EXPECT_EQ(CampoDireita("ação", 6), "  ação");  // widths count characters
    EXPECT_EQ(CampoDireita("ação", 2), "ão");
    EXPECT_EQ(CampoDireita("abc", 0), "");
    EXPECT_EQ(CampoEsquerda(" abc", 5), "abc  ");
    EXPECT_EQ(CampoEsquerda("abcdef", 3), "abc");
    EXPECT_EQ(CampoEsquerda("Prejuízo", 10), "Prejuízo  ");
    EXPECT_EQ(CampoEsquerda("ação", 2), "aç");
    EXPECT_EQ(CampoEsquerda("abc", -1), "");
}

TEST(TiraAspas, QuotesBecomeBlanks) {
    EXPECT_EQ(TiraAspas("a \"b\" c"), "a  b  c");
    EXPECT_EQ(TiraAspas("sem aspas"), "sem aspas");
}

TEST(SoNumeros, DigitsOfTheTrimmedText) {
    EXPECT_EQ(SoNumeros(" 12.345.678/0001-95 "), "12345678000195");
    EXPECT_EQ(SoNumeros("abc"), "");
}
