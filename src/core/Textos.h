#pragma once
// The text routines the whole system shares. Texts are UTF-8; positions and counts are in
// characters and start at 1. A blank is the space character; trimming removes blanks at both ends.
#include <string>
#include <string_view>
#include <vector>

namespace ledra {

// The trimmed text without the 32 punctuation characters of ASCII (!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~);
// letters, digits, inner blanks and every other character stay.
std::string TiraPontuacao(std::string_view texto);

// The texts one to a line, without a line break after the last (the list a message shows).
std::string JuntaLinhas(const std::vector<std::string>& linhas);

// The items as a sentence lists them: "a", "a e b", "a, b e c".
std::string ListaComE(const std::vector<std::string>& itens);

// The digits "0" to "9" of the text, in their order.
std::string SoDigitos(std::string_view texto);

// Deletes `quantidade` characters from `posicao` on; nothing when either is 0 or less. A count
// reaching past the end deletes up to the end.
void ApagaTexto(std::string& texto, int posicao, int quantidade);

// Puts `insercao` in front of the character at `posicao`; nothing when posicao is 0 or less, and
// a position past the end appends.
void InsereTexto(std::string& texto, int posicao, std::string_view insercao);

// Every occurrence of the character `procurado` replaced by `substituto` (which may be empty).
// The text is walked once, so a replacement holding the sought character is safe too.
std::string TrocaTexto(std::string_view texto, std::string_view procurado, std::string_view substituto);

// The number of occurrences of the character `procurado`.
long ContaCaracter(std::string_view texto, std::string_view procurado);

// The text in the case `tipo` asks for: 1 capitals, 2 small letters, 3 NomeProprio, 4 every word
// with a capital initial (words separated by blanks, tabs and line breaks), 5 the first character
// in capitals and the rest small; any other kind leaves the text unchanged.
std::string ConverteCaixa(std::string_view texto, int tipo);

// The text as a proper name: capital initials except for the words do, da, de, dos and das, and a
// capital for a one-letter word between blanks ("joão dos santos e silva" ->
// "João dos Santos E Silva"). Words start after a blank, a "\" or a "."; a hyphen starts none.
std::string NomeProprio(std::string_view texto);

// The trimmed text with single blanks between words.
std::string TiraEspacosDuplos(std::string_view texto);

// The text with the blanks at both ends removed.
std::string TiraEspacos(std::string_view texto);

// The number written with at least `digitos` digits, zeros in front ("007" for 7 and 3 digits);
// a longer number is written whole.
std::string ComZeros(long numero, int digitos);

// Eight binary digits, most significant first: below 1 gives "00000000", above 255 "".
std::string ByteBinario(int valor);

// Texts read from a DOS file as Windows-1252: the 26 accented letters of code page 860 that such a
// reading garbles are put back ("\u2020" from byte 0x86 -> "Á", "\u2018" from 0x91 -> "À").
std::string TiraAcentos(std::string_view texto);

// The accented Latin letters replaced by their plain letters ("Ação" -> "Acao", "Ñ" -> "N");
// every other character stays.
std::string SemAcentos(std::string_view texto);

}  // namespace ledra
