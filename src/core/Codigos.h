#pragma once
// Codes: a letter and an item number (E004, P017) naming one value that a report model, a print
// header or footer, a text or a formula can show. The letters, with the kind numbers the code
// picker and the report models use:
//   E 1 company (current rows of TabEmpresas and TabFontes)
//   P 2 account (current row of TabPlano and the month arrays the caller loaded)
//   L 3 journal entry (current row of TabLancamentos)     R 4 draft (current row of TabRascunho)
//   G 5 general: active period, system clock, report parameters, the memorised value
//   M 6 user message (Mensagens row of that number)        F 7 user formula, evaluated
//   T 8 batch cover (current row of TabCapaLote)
//   C 9 cost centre (current row of Fonte.TabCentros and the month arrays the caller loaded)
//
// The caller positions the rows and loads the month figures the letter reads (CarregaMesesConta
// or ValoresCentro), expands the code, and takes the text and, when CodigoNumerico is set,
// ValorRetorno before the next expansion overwrites them.
#include <stdexcept>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// The text of a code. Sets Sessao::CodigoNumerico and Sessao::ValorRetorno: for a numeric item
// the value rounded to 2 decimals and the text is that value in the pattern "0.00" ("1234,57");
// otherwise ValorRetorno is 0 and the text is trimmed. The letter may be small ("e004"), the item
// has any number of digits ("E4"). An unknown letter or item, an empty code and any failure to
// read the value (no current row, a field without value) give an empty text and no number: the
// expander reports nothing and never throws. `flag` is passed by callers and changes nothing.
//
// Memorised value (Sessao::ValorMemorizado): G061 to G069, P101 and P102 replace it, G055 spells
// it in words. G069 memorises the asset group's balance, as P101 does. P101/P102 for a group
// digit that has no root account give the number 0 and memorise 0.
//
// Positions: the account items of L and R leave TabPlano on the account looked up (index
// "PrimaryKey"); P093, P094, P101, P102 and G069 give TabPlano back its index and current row
// and reload the current account's month figures for the whole year; the group balances leave
// TabFontes on the active company and run one pass of the event pump.
std::string ExpandeCodigo(Sessao& sessao, std::string_view codigo, bool flag = false);

// The account whose internal code (Plano.Código) is `codigo`, sought quietly on "PrimaryKey":
// kind 1 its number (Plano.Conta), 2 its reduced code, 3 its description; empty when there is no
// such account or the kind is another. TabPlano is left on "PrimaryKey", on the account sought.
std::string TextoConta(Sessao& sessao, long codigo, int tipo);

// "Sim" when the first character of the text, in capitals, is "S"; "Não" otherwise (also empty).
std::string SimNao(std::string_view texto);

// The current account's share in per cent, with 2 decimals, of its group's debits (item 93) or
// credits (item 94) in the active month: the current account's figure from the month arrays the
// caller loaded, over that of the group's root account (the account numbered by the first
// character of the current account's number). 0 when the root account is missing or its figure
// is 0. TabPlano keeps its index and current row; the month arrays are reloaded for the current
// account, whole year. Throws when TabPlano has no current row (ExpandeCodigo catches it).
double PercentualGrupo(Sessao& sessao, int item);

// ---- codes in texts

// A text whose braces cannot be read: a "{" without a "}", or a "}" before the first "{". The
// callers (the statement model and the builders) let it end the report run.
class ErroTextoCodigos : public std::invalid_argument {
public:
    explicit ErroTextoCodigos(const std::string& texto)
        : std::invalid_argument("Chaves de código inválidas no texto: " + texto), texto(texto) {}
    // The number of the old runtime's "invalid procedure call or argument", for error reports.
    static constexpr int numero = 5;
    std::string texto;
};

// How many codes one text may have replaced. A text reproducing its own code (a user message
// that holds its own code in braces) would otherwise never end.
inline constexpr int kMaximoSubstituicoesTexto = 1000;

// The text with every code in braces replaced by its value, from left to right: {G024} ->
// "MARÇO/2024"; a numeric code in the pattern "#,##0.00" ({P017} -> "1.234,50"); a code that
// gives nothing, and "{}", removed with the braces. A value that carries codes of its own is
// expanded in its turn. A text without "{" comes back as it is, even with a "}". After
// kMaximoSubstituicoesTexto replacements the text is returned as it stands, its remaining codes
// unexpanded in sight. CodigoNumerico and ValorRetorno hold what the last code left; a text
// without codes leaves them untouched. Throws ErroTextoCodigos as said above.
std::string ExpandeTexto(Sessao& sessao, std::string_view texto);

}  // namespace ledra
