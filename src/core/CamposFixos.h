#pragma once
// Fields of fixed width for the electronic files, the export files and the conversion files.
// Widths count characters.
#include <string>
#include <string_view>

namespace ledra {

// A number in exactly `largura` characters, padded with zeros on the left. With decimais the value
// has two decimals ("0.00"), otherwise it is the largest whole number not above it. With ponto the
// decimal mark is "."; without it every mark is dropped and the decimals are implied (1234.5 ->
// "123450"). A negative value carries one "-" in front of its digits, after the padding zeros
// ("000-1230"); a text longer than the field loses its leftmost characters.
std::string CampoNumerico(double valor, int largura, bool ponto, bool decimais);

// The trimmed text right-aligned in `largura` blanks; a longer text keeps its last characters.
std::string CampoDireita(std::string_view texto, int largura);

// The trimmed text left-aligned in `largura` blanks; a longer text keeps its first characters.
std::string CampoEsquerda(std::string_view texto, int largura);

// Every double quote becomes a blank; the length stays the same.
std::string TiraAspas(std::string_view texto);

// The digits "0" to "9" of the trimmed text, in their order.
std::string SoNumeros(std::string_view texto);

}  // namespace ledra
