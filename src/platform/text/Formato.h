#pragma once
// The Brazilian number and date formatting of the whole system, built in and independent of the
// host locale: decimal comma, thousands point, "/" between day, month and year, Portuguese month
// and weekday names.
//
// Patterns are written in pattern notation, whatever the output: "," between digit placeholders
// asks for thousands separators and "." marks the decimal position, so Format(1234.5, "#,##0.00")
// gives "1.234,50" and Format(123456, "0.00E+00") gives "1,23E+05".
//
// Number patterns (Format, SecaoFormato)
//   0        a digit, zero when there is none           # a digit, nothing when there is none
//   ?        a digit, a blank when there is none        .  decimal point (the first one only)
//   ,        between digit placeholders: thousands separators; right after the last integer
//            placeholder (before "." or the end): the value is divided by 1000 for each one
//   %        the value is multiplied by 100 and "%" written
//   E+ E- e+ e-  followed by digit placeholders: scientific notation ("E+" always shows the sign)
//   \x       x written as it stands                     "text"  the text written as it stands
//   _x       a blank in place of x ("_)" of spreadsheet formats); "_" before a digit placeholder
//            or at the end is a plain "_", so "X_0_" writes 0 as "X_0_"
//   *x       fill character of spreadsheet formats: nothing is written
//   [Red] [Blue] ...  colour of the section, not written (see SecaoFormato)
//   [$R$-416]         currency tag: its text before "-" is written
//   General, Geral    the value with up to 15 significant digits, decimal comma, no separators
//   anything else     written as it stands ("000 - Valor " writes 5 as "005 - Valor ")
// Sections separated by ";": positive;negative;zero. With one section a negative value gets "-"
// in front; with two or more the negative section is written for the absolute value and carries
// its own signs. Extra integer digits go to the first placeholder: Format(12345, "0 0") gives
// "1234 5", Format(2024, "0 0 0 0") "2 0 2 4".
//
// Rounding: the value is first written as its 15-significant-digit decimal text, and that text is
// rounded half away from zero to the digits the pattern shows. A typed 1,005 therefore shows as
// "1,01" and -1,005 as "-1,01", even though the binary double of 1.005 lies just below the half.
// A negative value whose shown digits are all zero gets no "-" ("0,00", never "-0,00").
//
// Date patterns (FormatData, FormatDataHora), letters in any case:
//   d dd        day without / with leading zero         ddd dddd   "dom" / "domingo"
//   m mm        month without / with leading zero       mmm mmmm   "mar" / "março"
//   yy yyyy     two / four digits of the year           h hh  n nn  s ss   hours, minutes, seconds
//   "m" or "mm" right after "h"/"hh" are minutes; "/" and ":" are written as they stand, and
//   quoted texts, "\x" and every other character too ("dd mmmm @ yyyy" -> "05 março @ 2024").
// Day serials: 1 is 31/12/1899, 45366 is 15/03/2024; a fraction is the time of day.
#include <cstdint>
#include <concepts>
#include <string>
#include <string_view>

namespace ledra {

// The value in a number pattern (see above). An empty pattern is "General". A pattern whose
// section holds no digit placeholder but date letters is a date pattern: the value is then taken
// as a day serial (FormatDataHora).
std::string Format(double valor, std::string_view padrao);

// Whole numbers (counters, codes, years) go through the same pattern rules.
template <std::integral T>
std::string Format(T valor, std::string_view padrao) {
    return Format(static_cast<double>(valor), padrao);
}

// A text in a pattern: a text that reads wholly as a number (point notation, as stored) is
// formatted as that number; any other text comes back as it stands.
std::string FormatTexto(std::string_view texto, std::string_view padrao);

// The formatted text and the colour of the section used (lower case, such as "red" or "blue";
// empty when the section names none), for the workbook's number formats such as
// "#,##0.00;[Red]\-#,##0.00".
struct TextoFormatado {
    std::string texto;
    std::string cor;
};
TextoFormatado SecaoFormato(double valor, std::string_view padrao);

// A day serial in a date pattern; FormatDataHora takes the time of day from the fraction.
std::string FormatData(long serial, std::string_view padrao);
std::string FormatDataHora(double serial, std::string_view padrao);

// True when the pattern's first section is a date pattern (no digit placeholder, and at least
// one of the letters d, m, y, h, n, s outside quotes).
bool PadraoDeData(std::string_view padrao);

// The Portuguese names, lower case: month 1..12 ("janeiro"), weekday 1..7 from Sunday ("domingo",
// "segunda-feira", ...); the abbreviations are the first three letters ("jan", "sáb"). An index
// out of range gives the empty text.
std::string NomeMesPortugues(int mes, bool abreviado = false);
std::string NomeDiaSemanaPortugues(int diaSemana, bool abreviado = false);

// Calendar arithmetic on day serials (proleptic Gregorian calendar, serial 0 = 30/12/1899).
long SerialDeDia(int ano, int mes, int dia);
void DiaDeSerial(long serial, int& ano, int& mes, int& dia);
int DiaDaSemana(long serial);  // 1 Sunday .. 7 Saturday

}  // namespace ledra
