#pragma once
// The postal code (CEP) typed into a register's row, as the company and participant registers
// take it.
#include <optional>
#include <string>
#include <string_view>

namespace ledra {

// The eight characters a postal code holds.
inline constexpr int kTamanhoCep = 8;

// A postal code as typed: a Brazilian one, digits written with or without its hyphen or dots
// ("36010-010", "36.010-010"), as its eight digits; a code from abroad (one with a letter) as it
// stands, up to eight characters, only where `doExterior` says the address is in another country;
// nothing typed, empty. Nothing when it is neither: a Brazilian code with more or fewer than eight
// digits ("3013", "36010-0100"), a code with a letter for an address in Brazil ("013101O0", a
// letter O for a zero), or a longer code from abroad.
std::optional<std::string> CepDigitado(std::string_view digitado, bool doExterior);

// Whether a participant's "Código do País" names a country other than Brazil (1058, also written
// 01058): a code of digits, not all zeros, that is not Brazil's. Nothing typed is no other country.
bool PaisDoExterior(std::string_view codigoPais);

}  // namespace ledra
