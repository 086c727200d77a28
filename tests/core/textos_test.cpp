/*
 * Pins down the text helpers: cleaning, cutting, inserting, replacing, changing case, and writing
 * numbers as zero-padded or binary text. ApagaTexto and InsereTexto change the string they are
 * given, while the other helpers hand back a result. Positions and counts are in characters, so
 * accented letters appear throughout to catch work done by bytes. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Textos.h"

using namespace ledra;

TEST(TiraPontuacao, RemovesAsciiPunctuationKeepsTheRest) {
    EXPECT_EQ(TiraPontuacao(" 12.345.678/0001-95 "), "12345678000195");
    // Blanks go only at the two ends; one between characters stays.
    EXPECT_EQ(TiraPontuacao("1 2"), "1 2");
    EXPECT_EQ(TiraPontuacao("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"), "");
    // The parentheses go, but º is not ASCII and stays.
    EXPECT_EQ(TiraPontuacao("  Ação (nº 5)  "), "Ação nº 5");
    EXPECT_EQ(TiraPontuacao(""), "");
}

TEST(SoDigitos, KeepsDigitsOnly) {
    EXPECT_EQ(SoDigitos("R$ 1.234,56"), "123456");
    EXPECT_EQ(SoDigitos("abc"), "");
    EXPECT_EQ(SoDigitos("²³ 7"), "7");  // superscripts are no digits
}

TEST(ApagaTexto, DeletesByCharacters) {
    struct Caso {
        const char* texto;
        int posicao, quantidade;
        const char* esperado;
    } casos[] = {
        {"abcdef", 2, 3, "aef"}, {"abcdef", 0, 3, "abcdef"}, {"abcdef", 2, 0, "abcdef"},
        {"abcdef", 5, 9, "abcd"}, {"abcdef", 7, 1, "abcdef"}, {"abcdef", -1, 2, "abcdef"},
        {"ãéîõü", 2, 2, "ãõü"},   {"Ação", 1, 1, "ção"},
    };
    // Positions start at 1. Position 5 with quantity 9 deletes only what is there, leaving "abcd";
    // a position of 0, below 0 or past the end, or a quantity of 0, changes nothing. In "ãéîõü", 2
    // and 2 take out é and î whole.
    for (const auto& c : casos) {
        std::string t = c.texto;
        ApagaTexto(t, c.posicao, c.quantidade);
        EXPECT_EQ(t, c.esperado) << c.texto << " " << c.posicao << " " << c.quantidade;
    }
}

TEST(InsereTexto, InsertsByCharacters) {
    struct Caso {
        const char* texto;
        int posicao;
        const char* insercao;
        const char* esperado;
    } casos[] = {
        {"abc", 1, "XY", "XYabc"}, {"abc", 4, "XY", "abcXY"}, {"abc", 0, "XY", "abc"},
        {"abc", 9, "XY", "abcXY"}, {"abc", 2, "", "abc"},     {"ção", 2, "-", "ç-ão"},
    };
    // The text goes in before the character at the position: 2 in "ção" gives "ç-ão". One past the
    // last character appends, and so does anything further (9 in "abc"), but 0 inserts nothing.
    for (const auto& c : casos) {
        std::string t = c.texto;
        InsereTexto(t, c.posicao, c.insercao);
        EXPECT_EQ(t, c.esperado);
    }
}

TEST(TrocaTexto, ReplacesEveryOccurrence) {
    EXPECT_EQ(TrocaTexto("1.234.567", ".", ""), "1234567");
    // The comma already there is kept beside the new one.
    EXPECT_EQ(TrocaTexto("1.234,5", ".", ","), "1,234,5");
    EXPECT_EQ(TrocaTexto("abc", "x", "y"), "abc");
    EXPECT_EQ(TrocaTexto("a.b", ".", ".."), "a..b");  // a replacement holding the sought one ends
    EXPECT_EQ(TrocaTexto("maçã", "ç", "c"), "macã");
}

TEST(ContaCaracter, CountsOccurrences) {
    EXPECT_EQ(ContaCaracter("1.234.567,89", "."), 2);
    EXPECT_EQ(ContaCaracter("1.234.567,89", ","), 1);
    EXPECT_EQ(ContaCaracter("abc", "x"), 0);
    EXPECT_EQ(ContaCaracter("", "."), 0);
    // Whole characters are compared: the plain a between the two ã does not count.
    EXPECT_EQ(ContaCaracter("ãaã", "ã"), 2);
}

TEST(ConverteCaixa, EveryKind) {
    const std::string t = "mARIA dA silva";
    EXPECT_EQ(ConverteCaixa(t, 1), "MARIA DA SILVA");
    EXPECT_EQ(ConverteCaixa(t, 2), "maria da silva");
    // Kind 3 keeps "da" small, where kind 4 gives it a capital and kind 5 raises only the first
    // letter of the text.
    EXPECT_EQ(ConverteCaixa(t, 3), "Maria da Silva");
    EXPECT_EQ(ConverteCaixa(t, 4), "Maria Da Silva");
    EXPECT_EQ(ConverteCaixa(t, 5), "Maria da silva");
    // A kind outside 1 to 5 gives the text back as it came, mixed case included.
    EXPECT_EQ(ConverteCaixa(t, 9), t);
    EXPECT_EQ(ConverteCaixa(t, 0), t);
}

TEST(ConverteCaixa, AccentedLettersIndependentOfTheHostLocale) {
    EXPECT_EQ(ConverteCaixa("março", 1), "MARÇO");
    EXPECT_EQ(ConverteCaixa("AÇÃO ÉPICA ÜBER ÀS ÔNIBUS ÕES ÍNDIO ÂNCORA ÚTIL", 2),
              "ação épica über às ônibus ões índio âncora útil");
    EXPECT_EQ(ConverteCaixa("ação épica", 1), "AÇÃO ÉPICA");
    // Tab and line feed start a new word just as a blank does.
    EXPECT_EQ(ConverteCaixa("élan\tçedilha\nú", 4), "Élan\tÇedilha\nÚ");
    EXPECT_EQ(ConverteCaixa("ÇÃO X", 5), "Ção x");
    EXPECT_EQ(ConverteCaixa("straße", 1), "STRAßE");  // no capital of its own: unchanged
}

TEST(NomeProprio, KeepsLinkingWordsSmall) {
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"joão dos santos e silva", "João dos Santos E Silva"},
        {"maria das dores", "Maria das Dores"},
        {"ana d", "Ana d"},
        {"av.paulista", "Av.Paulista"},
        {"j. r. r. tolkien", "J. R. R. Tolkien"},
        {"rua dosimetro", "Rua dosimetro"},
        {"JOSÉ DA SILVA", "José da Silva"},
        {"pasta\\arquivo", "Pasta\\Arquivo"},
        {"ana-maria", "Ana-maria"},
        {"élio ávila", "Élio Ávila"},
        {"x", "X"},
        {"", ""},
        {"  ana", "  Ana"},
    };
    // A blank, a period and a backslash each start a new word, a hyphen does not ("Ana-maria").
    // The rest of a word is lowered, so JOSÉ becomes José, and leading blanks are kept.
    for (const auto& c : casos) EXPECT_EQ(NomeProprio(c.texto), c.esperado) << c.texto;
}

TEST(TiraEspacosDuplos, CollapsesBlanks) {
    EXPECT_EQ(TiraEspacosDuplos("  a   b "), "a b");
    EXPECT_EQ(TiraEspacosDuplos("a b"), "a b");
    // Text of blanks alone ends up empty, not as one blank.
    EXPECT_EQ(TiraEspacosDuplos("    "), "");
}

TEST(ComZeros, PadsToTheWidthAndNeverCuts) {
    struct Caso {
        long numero;
        int digitos;
        const char* esperado;
    } casos[] = {{7, 3, "007"}, {0, 3, "000"}, {999, 3, "999"}, {1234, 3, "1234"},
                 {42, 6, "000042"}, {5, 2, "05"}, {-5, 3, "-05"}};
    // The minus sign counts in the width: -5 in 3 places is "-05". A number wider than asked for,
    // such as 1234 in 3, keeps its digits.
    for (const auto& c : casos) EXPECT_EQ(ComZeros(c.numero, c.digitos), c.esperado) << c.numero;
}

TEST(ByteBinario, EightBinaryDigits) {
    struct Caso {
        int valor;
        const char* esperado;
    } casos[] = {{0, "00000000"}, {-3, "00000000"}, {1, "00000001"}, {200, "11001000"},
                 {255, "11111111"}, {256, ""}, {128, "10000000"}};
    // 200 is 128 + 64 + 8, hence 11001000. Values below 0 read as 0, while 256, which does not fit
    // in eight digits, gives an empty text.
    for (const auto& c : casos) EXPECT_EQ(ByteBinario(c.valor), c.esperado) << c.valor;
}

TEST(TiraAcentos, PutsBackTheLettersOfCodePage860) {
    // What a DOS file reads as under Windows-1252, byte by byte, in the order of the letters.
    const char* lidos[26] = {"„", "\u00A0", "ƒ", "…", "Ž", "†", "\u008F", "‘", "‚", "ˆ", "\u0090", "‰", "¡",
                             "‹", "”", "¢", "“", "™", "Ÿ", "Œ", "£", "\u0081", "–", "š", "‡", "€"};
    const char* letras[26] = {"ã", "á", "â", "à", "Ã", "Á", "Â", "À", "é", "ê", "É", "Ê", "í",
                              "Í", "õ", "ó", "ô", "Õ", "Ó", "Ô", "ú", "ü", "Ú", "Ü", "ç", "Ç"};
    // The two lists pair by index, so a new letter must go into both at the same place. At index
    // 0, byte 0x84 shows as „ in Windows-1252 and is ã in code page 860.
    for (int k = 0; k < 26; ++k) EXPECT_EQ(TiraAcentos(lidos[k]), letras[k]) << k;
    EXPECT_EQ(TiraAcentos("†‘"), "ÁÀ");
    // The letter comes back in the case its byte had, whatever stands around it: ‡ is the small ç.
    EXPECT_EQ(TiraAcentos("S‡O PAULO"), "SçO PAULO");
    EXPECT_EQ(TiraAcentos("Texto comum, já acentuado: ação"), "Texto comum, já acentuado: ação");
    EXPECT_EQ(TiraAcentos(""), "");
}
