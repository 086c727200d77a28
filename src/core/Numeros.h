#pragma once
// Rounding and the number texts of the Brazilian notation (decimal comma, thousands point).
// The one rounding rule (Arredonda, Arredondado) is the platform's and comes with this header.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Arredondamento.h"

namespace ledra {

// An amount as the user typed it, in Brazilian notation with thousands separators. Both "." and
// "," count as marks and the last one typed is the decimal mark ("1.234.567,89" and
// "1,234,567.89" are the same amount; "1.234" is one unit and 234 thousandths). decimais 0 means
// 2. A text that is not a number comes back with its marks normalised; "" gives "".
std::string FormataValor(std::string_view texto, std::uint8_t decimais);

// The value of an amount as typed, rounded by FormataValor to its decimals; 0 for a text that is
// not a number ("1.234,56" -> 1234.56, "1.234" -> 1.23, "-7" -> -7).
double ValorDigitado(std::string_view texto, std::uint8_t decimais);

// Whether a typed amount may be read as one: only digits, at most one decimal comma, the
// thousands points, one sign at the start or at the end, and blanks. A text with anything else
// ("1.5OO,00" with the letter O, "12a,5x") is refused rather than read by its leading digits,
// which would store another amount. A blank text is accepted (the field's own rule decides).
bool ValorDigitadoAceito(std::string_view texto);

// A number in Brazilian notation brought into point notation without thousands separators
// ("  1.234.567,89" -> "1234567.89"); a text without a comma keeps its points ("12.5").
std::string PontoDecimal(std::string_view texto);

// The leading number of PontoDecimal(texto), rounded to `decimais` when it is 0 or more; 0 on
// any failure.
double ValorTexto(std::string_view texto, int decimais);

// A number right-aligned in a field of `largura` characters, with thousands separators and
// `decimais` decimals. Zero (or a value shown as zero) gives blanks unless mostraZero; a number
// that does not fit gives asterisks (width below 8, 9 with a sign) or scientific notation.
std::string FormataNumero(double valor, int largura, int decimais, bool mostraZero);

// The leading number of a text in point notation: blanks are skipped, an optional "-", digits
// with at most one "." as decimal point; reading stops at the first character that cannot
// continue the number; 0 when the text does not start with a number.
double NumeroInicial(std::string_view texto);

}  // namespace ledra
