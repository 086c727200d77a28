/*
 * Checks the text that numbers, numeric strings and date serials give under format patterns, in
 * Brazilian notation: comma for decimals, point for thousands. Number cases are tables of value,
 * pattern and expected text run through one helper, while date cases go through FormatData and
 * FormatDataHora. The last tests cover what joins the two: how a pattern is recognised as a date
 * pattern, and the serial-to-calendar conversions. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Formato.h"

using ledra::Format;
using ledra::FormatData;

namespace {

struct CasoNumero {
    double valor;
    const char* padrao;
    const char* esperado;
};

// EXPECT lets the remaining rows run after a mismatch, and the message carries value and pattern
// because the failure's location is the same for every row.
void ConfereNumeros(const std::vector<CasoNumero>& casos) {
    for (const auto& c : casos)
        EXPECT_EQ(Format(c.valor, c.padrao), c.esperado) << "valor " << c.valor << " padrão \"" << c.padrao << "\"";
}

}  // namespace

// Digits fill the placeholders from the right, and literals between them keep their place: 12345
// under "0 0" puts 5 in the last one and 1234 in the first. A 0 placeholder prints a zero where no
// digit exists, a # prints nothing, so zero under "###" is empty text. Quotes and the backslash
// mark literal text and are themselves dropped.
TEST(Format, DigitPlaceholdersAndLiterals) {
    ConfereNumeros({
        {7, "000", "007"},
        {7, "000000", "000007"},
        {1234567, "000", "1234567"},  // extra digits are never cut
        {42, "0000000000000000", "0000000000000042"},
        {5, "0 0", "0 5"},
        {2024, "0 0 0 0", "2 0 2 4"},
        {24, "0 0", "2 4"},
        {12345, "0 0", "1234 5"},  // the first placeholder takes the extra digits
        {5, "00/", "05/"},
        {12, "00/", "12/"},
        {0, "X_0_", "X_0_"},
        {3, "X_0_", "X_3_"},
        {5, "000 - Valor ", "005 - Valor "},
        {12, "000000 - em ", "000012 - em "},
        {3, "00 - Dia ", "03 - Dia "},
        {7, "00 - Descrição: ", "07 - Descrição: "},
        {5, "00 ", "05 "},
        {9, " 000 ", " 009 "},
        {0, "###", ""},
        {45, "###", "45"},
        {0, "#,###", ""},
        {1, "#,###", "1"},
        {1234, "#,###", "1.234"},
        {7, "\"Lote \"000", "Lote 007"},
        {7, "\\L000", "L007"},
    });
}

// In the pattern the point is the decimal mark and the comma asks for grouping; the output swaps
// them. Grouping does not cancel forced zeros: 5 under "0,0.00" has two whole-part zeros and gives
// "05,00". A decimal point in the pattern always prints its comma, even when no decimals follow,
// as in "1," for 1 under "0.##".
TEST(Format, DecimalsAndThousandsInBrazilianNotation) {
    ConfereNumeros({
        {1234.567, "0.00", "1234,57"},
        {1234.5, "0.00", "1234,50"},
        {-1234.5, "0.00", "-1234,50"},
        {1234.5, "#,##0.00", "1.234,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0, "#,##0.00", "0,00"},
        {0.5, "#,##0.00", "0,50"},
        {-0.5, "#,##0.00", "-0,50"},
        {999999999.99, "#,##0.00", "999.999.999,99"},
        {1e20, "#,##0.00", "100.000.000.000.000.000.000,00"},
        {3, "#,##0.0", "3,0"},
        {1.5, "#,##0.00000", "1,50000"},
        {1234567.125, "#,##0.", "1.234.567,"},
        {5, "0,0.00", "05,00"},
        {0.5, "0,0.00", "00,50"},
        {1234567.891, "0,0.00", "1.234.567,89"},
        {123, "0,0", "123"},
        {5, "0,0", "05"},
        {5, "000,000", "000.005"},
        {2, "00.00", "02,00"},
        {0.5, "#.00000", ",50000"},
        {15, "#0.00000", "15,00000"},
        {1234.5, "0.00|", "1234,50|"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {1, "0.##", "1,"},
    });
}

// E+ prints the exponent's sign in both directions, E- only when it is negative, and the letter
// keeps the case of the pattern. The exponent digits are a minimum, so 1.5e100 shows three.
TEST(Format, ScientificNotation) {
    ConfereNumeros({
        {123456, "0.00E+00", "1,23E+05"},
        {123456789, "0.00E+00", "1,23E+08"},
        {-123456789, "0.00E+00", "-1,23E+08"},
        {0, "0.00E+00", "0,00E+00"},
        {0.00012, "0.00E+00", "1,20E-04"},
        {9.999, "0.00E+00", "1,00E+01"},  // the mantissa carries into the exponent
        {1.5e100, "0.00E+00", "1,50E+100"},
        {123456, "0.00E-00", "1,23E05"},
        {0.00012, "0.00e-00", "1,20e-04"},
    });
}

// Halves are decided on the value's 15-significant-digit decimal text, away from zero, so what
// the user typed is what gets rounded: the binary double of 1.005 lies just below 1.005.
TEST(Format, ExactHalvesRoundAwayFromZeroOnTheDecimalText) {
    // These ties go away from zero, unlike Valor::ComoLong, which takes 2.5 to 2 where "0" gives
    // "3" here. 1.0049999999 has only 11 significant digits, so its text stays below the half and
    // rounds down. Rounding the binary double directly would turn 1.005 into "1,00".
    ConfereNumeros({
        {1.005, "0.00", "1,01"},
        {-1.005, "0.00", "-1,01"},
        {0.285, "0.00", "0,29"},
        {2.675, "#,##0.00", "2,68"},
        {1.115, "#,##0.00", "1,12"},
        {0.125, "0.00", "0,13"},
        {-0.125, "0.00", "-0,13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {1234.5, "#,##0", "1.235"},
        {1.0049999999, "0.00", "1,00"},
        {999.995, "#,##0.00", "1.000,00"},  // the carry runs through the thousands
        {9.5, "0", "10"},
        {0.1 + 0.2, "0.000000000000000", "0,300000000000000"},
    });
}

// The sign depends on the rounded digits, not on the value: -0.004 becomes 0,00 and loses it,
// while -0.005 rounds to 0,01 and keeps it.
TEST(Format, NegativeValueShownAsZeroHasNoSign) {
    ConfereNumeros({
        {-0.001, "0.00", "0,00"},
        {-0.004, "#,##0.00", "0,00"},
        {-0.4, "0", "0"},
        {-0.005, "0.00", "-0,01"},
    });
}

// A percent sign multiplies by 100 before rounding. Each comma after the last digit placeholder
// divides by 1000: 1234567 under "#,##0," is 1234.567, shown as "1.235". An empty pattern behaves
// like General.
TEST(Format, PercentScalingAndGeneral) {
    ConfereNumeros({
        {0.125, "0.0%", "12,5%"},
        {0.5, "0%", "50%"},
        {1234567, "#,##0,", "1.235"},
        {1234567890, "#,##0,,", "1.235"},
        {3.5, "General", "3,5"},
        {-3.5, "General", "-3,5"},
        {1234567.25, "", "1234567,25"},
        {0.1, "", "0,1"},
        {1e20, "General", "1E+20"},
    });
}

// Semicolons separate the sections for positive, negative and zero values. With only two, zero
// uses the first; a third section left empty shows nothing for zero. The negative section receives
// the magnitude, so a minus or parentheses must be written in it. In these patterns "_)" leaves
// one space, which lines positives up with negatives closed by a parenthesis, and "* " adds no
// padding.
TEST(Format, SpreadsheetSectionsColoursAndPadding) {
    const char* vermelho = "#,##0.00;[Red]\\-#,##0.00";
    const char* parenteses = "#,##0.00_);[Red]\\(#,##0.00\\)";
    const char* comZero = "#,##0.00;-#,##0.00;\"zero\"";
    ConfereNumeros({
        {1234.5, vermelho, "1.234,50"},
        {-1234.5, vermelho, "-1.234,50"},
        {1234.5, "#,##0.00_);[Red]\\-#,##0.00_)", "1.234,50 "},
        {-1234.5, "#,##0.00_);[Red]\\-#,##0.00_)", "-1.234,50 "},
        {1234.5, parenteses, "1.234,50 "},
        {-1234.5, parenteses, "(1.234,50)"},
        {0, comZero, "zero"},
        {-2, comZero, "-2,00"},
        {0, "0.00;-0.00;", ""},
        {-7, "0;0", "7"},  // the negative section carries its own sign
        {1234.5, "[$R$-416] #,##0.00", "R$ 1.234,50"},
        {5, "[Blue]0", "5"},
        {5, "* #,##0", "5"},
    });

    // SecaoFormato returns the colour along with the text, taken from the section that was chosen:
    // lower-case name, or empty when that section has no colour tag.
    auto positivo = ledra::SecaoFormato(1234.5, vermelho);
    EXPECT_EQ(positivo.texto, "1.234,50");
    EXPECT_EQ(positivo.cor, "");
    auto negativo = ledra::SecaoFormato(-1234.5, vermelho);
    EXPECT_EQ(negativo.texto, "-1.234,50");
    EXPECT_EQ(negativo.cor, "red");
    EXPECT_EQ(ledra::SecaoFormato(1, "[Blue]0;[Red]0").cor, "blue");
}

TEST(Format, IntegersAndNumericTexts) {
    EXPECT_EQ(Format(7, "000"), "007");
    EXPECT_EQ(Format(7L, "000"), "007");
    EXPECT_EQ(Format(static_cast<short>(7), "00"), "07");
    EXPECT_EQ(Format(9007199254740993LL, "0"), "9007199254740990");  // 15 significant digits
    // FormatTexto formats text that reads as a number, here with a point as decimal mark. Other
    // text comes back unchanged, and empty text stays empty instead of becoming "000".
    EXPECT_EQ(ledra::FormatTexto("0", "X_0_"), "X_0_");
    EXPECT_EQ(ledra::FormatTexto("1234.5", "#,##0.00"), "1.234,50");
    EXPECT_EQ(ledra::FormatTexto("abc", "000"), "abc");
    EXPECT_EQ(ledra::FormatTexto("", "000"), "");
}

// The run length of a letter selects the form, in either case: d and dd give the day, ddd and dddd
// the weekday name. Quoted or escaped letters are literal, which keeps the d of "de" from being
// read as a day.
TEST(FormatData, DatePatterns) {
    const long serial = 45366;  // 15/03/2024, a Friday
    struct Caso {
        const char* padrao;
        const char* esperado;
    } casos[] = {
        {"dd", "15"},
        {"d", "15"},
        {"ddd", "sex"},
        {"dddd", "sexta-feira"},
        {"mm", "03"},
        {"m", "3"},
        {"mmm", "mar"},
        {"mmmm", "março"},
        {"yy", "24"},
        {"yyyy", "2024"},
        {"mm/yy", "03/24"},
        {"mm/yyyy", "03/2024"},
        {"mmm/yy", "mar/24"},
        {"mmm/yyyy", "mar/2024"},
        {"mmmm/yy", "março/24"},
        {"mmmm/yyyy", "março/2024"},
        {"dd/mm/yy", "15/03/24"},
        {"dd/mm/yyyy", "15/03/2024"},
        {"DD/MM/YYYY", "15/03/2024"},
        {"dd/mmm/yy", "15/mar/24"},
        {"dd/mmm/yyyy", "15/mar/2024"},
        {"dd/mmmm/yy", "15/março/24"},
        {"dd/mmmm/yyyy", "15/março/2024"},
        {"dd mmmm @ yyyy", "15 março @ 2024"},
        {"d \"de\" mmmm \"de\" yyyy", "15 de março de 2024"},
        {"dd\\h", "15h"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatData(serial, c.padrao), c.esperado) << c.padrao;
    // Day zero is 30/12/1899, so serials 0 and 1 both fall in 1899.
    EXPECT_EQ(FormatData(1, "dd/mm/yyyy"), "31/12/1899");
    EXPECT_EQ(FormatData(0, "dd/mm/yyyy"), "30/12/1899");
    EXPECT_EQ(FormatData(45357, "d/m/yy"), "6/3/24");
    EXPECT_EQ(FormatData(36526, "yy"), "00");  // 01/01/2000
}

TEST(FormatData, NamesOfEveryMonthAndWeekday) {
    const char* meses[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                           "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    const char* abrev[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    for (int m = 1; m <= 12; ++m) {
        const long s = ledra::SerialDeDia(2024, m, 1);
        EXPECT_EQ(FormatData(s, "mmmm"), meses[m - 1]);
        EXPECT_EQ(FormatData(s, "mmm"), abrev[m - 1]);
    }
    // 03/03/2024 was a Sunday.
    const char* dias[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                          "quinta-feira", "sexta-feira",   "sábado"};
    const char* dabrev[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    for (int d = 0; d < 7; ++d) {
        // Starting from that Sunday, day 3 + d matches index d of both name tables.
        const long s = ledra::SerialDeDia(2024, 3, 3 + d);
        EXPECT_EQ(FormatData(s, "dddd"), dias[d]);
        EXPECT_EQ(FormatData(s, "ddd"), dabrev[d]);
    }
}

// The fraction of the serial is the time of day: .75 is 18:00. After hh, mm means minutes, while
// in dd/mm it is the month. Fields left out are cut, not rounded, so 12:01:30 shows as 12:01. The
// time is first rounded to whole seconds, and that carry can reach the date: 45366.9999999 is
// under 0.01 s short of midnight and shows day 16.
TEST(FormatData, TimeOfDay) {
    EXPECT_EQ(ledra::FormatDataHora(45366.75, "hh:mm:ss"), "18:00:00");
    EXPECT_EQ(ledra::FormatDataHora(45366.5 + 90.0 / 86400, "hh:mm"), "12:01");
    EXPECT_EQ(ledra::FormatDataHora(45366.5 + 90.0 / 86400, "hh:nn:ss dd/mm/yyyy"), "12:01:30 15/03/2024");
    EXPECT_EQ(ledra::FormatDataHora(45366.9999999, "dd hh:mm:ss"), "16 00:00:00");
}

// Format uses this distinction to choose between number and date output, so a wrong answer would
// print a serial as digits or a number as a date. Letters within quotes or a bracketed colour do
// not count, nor do the literal words in "00 - Dia " and "General".
TEST(FormatData, NumberFormatWithDatePatternTakesTheValueAsSerial) {
    EXPECT_TRUE(ledra::PadraoDeData("dd/mm/yyyy"));
    EXPECT_TRUE(ledra::PadraoDeData("[Red]mmm/yy"));
    EXPECT_FALSE(ledra::PadraoDeData("00 - Dia "));
    EXPECT_FALSE(ledra::PadraoDeData("General"));
    EXPECT_FALSE(ledra::PadraoDeData("\"dia\"0"));
    EXPECT_FALSE(ledra::PadraoDeData(""));
    EXPECT_EQ(Format(45366.0, "dd/mm/yyyy"), "15/03/2024");
}

TEST(FormatData, SerialsMatchTheCalendar) {
    EXPECT_EQ(ledra::SerialDeDia(1899, 12, 31), 1);
    EXPECT_EQ(ledra::SerialDeDia(2024, 3, 15), 45366);
    EXPECT_EQ(ledra::SerialDeDia(2499, 12, 31), 219147);
    EXPECT_EQ(ledra::SerialDeDia(1900, 3, 1), 61);  // 1900 was no leap year
    // Round trip from serial to date and back, including negative serials, which lie before day
    // zero. ASSERT stops at the first mismatch, since one error would usually repeat over
    // thousands of steps.
    for (long s = -1000; s <= 300000; s += 7) {
        int a, m, d;
        ledra::DiaDeSerial(s, a, m, d);
        ASSERT_EQ(ledra::SerialDeDia(a, m, d), s);
    }
    // Weekdays run from 1 for Sunday to 7 for Saturday, and day zero was a Saturday.
    EXPECT_EQ(ledra::DiaDaSemana(1), 1);      // 31/12/1899, a Sunday
    EXPECT_EQ(ledra::DiaDaSemana(45366), 6);  // Friday
    EXPECT_EQ(ledra::DiaDaSemana(0), 7);
}
