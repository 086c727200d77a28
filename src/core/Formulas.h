#pragma once
// The user formulas: arithmetic over numbers, the numeric values of the current account (P011 to
// P097 of the code expander) and other formulas (F and the formula's number), with parentheses,
// the four operations and one optional condition "SE".
//
//   2+3*4 = 14     (2+3)*4 = 20     10-2-3 = 5     -2*-3 = 6     5--3 = 8
//   SE5>3,1,2 = 1  (condition: "SE", left, comparison, right, "," then-part, "," else-part)
//
// The expression is held as text and reduced step by step: every partial result is written back
// into the text (TextoValorFormula) and read again as an operand rounded to six decimals, so
// 1/3+0 gives 0.333333 while 1/3 alone gives 0.333333333333333.
//
// Failures, shown through the session's message service:
// - unbalanced parentheses in one expression: message 18; that expression counts 0 and the rest
//   of the formula goes on; `Confirmado` is not touched;
// - anything else (a division by zero, an overflow, a nested formula that grows past 1,000
//   characters, which is what stops a formula that refers to itself, a malformed condition, a
//   database failure): the whole formula stops, message 20 with "Divisão por Zero!" or
//   "Estouro de Fórmula ou LOOP Infinito!" and "Fórmula : " followed by the formula; `Confirmado`
//   becomes true and the formula's value is 0.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ledra {

class Sessao;

// Longest expression, in characters, once the nested formulas are put in.
inline constexpr long kTamanhoMaximoFormula = 1000;

inline constexpr const char* TEXTO_DIVISAO_POR_ZERO = "Divisão por Zero!";
inline constexpr const char* TEXTO_ESTOURO_FORMULA = "Estouro de Fórmula ou LOOP Infinito!";

// A failure that stops the whole formula (message 20).
class ErroFormula : public std::runtime_error {
public:
    enum class Tipo { DivisaoPorZero, Estouro };
    explicit ErroFormula(Tipo tipo)
        : std::runtime_error(tipo == Tipo::DivisaoPorZero ? TEXTO_DIVISAO_POR_ZERO : TEXTO_ESTOURO_FORMULA),
          tipo(tipo) {}
    Tipo tipo;
};

// The value of a formula text; 0 for an empty text and after a failure (reported as above).
double AvaliaFormula(Sessao& sessao, std::string_view texto);

// The value of one arithmetic expression (no condition). Unbalanced parentheses show message 18
// and give 0; every other failure throws ErroFormula, which AvaliaFormula reports.
double CalculaExpressao(Sessao& sessao, std::string_view texto);

// A value as it is written back into an expression: point as decimal separator, a minus sign in
// front when negative, and the old runtime's number text of 15 significant digits, always in
// plain digits (1.5E-05 -> "0.000015", 1E+15 -> "1000000000000000"): the reduction reads plain
// decimal text only, and a mantissa read without its exponent would be a silently wrong value.
// A value that is not finite throws ErroFormula (overflow).
std::string TextoValorFormula(double valor);

// The text of formula `numero` (Fórmulas.Descrição), sought quietly on the primary key of
// TabFormulas, or through the texts already read when a run is under way. nullopt when there is
// no such formula.
std::optional<std::string> TextoFormula(Sessao& sessao, long numero);

// The formula texts read during a run. A report or export that evaluates formulas on many rows
// keeps one of these open for the run: each formula is then sought once, however often it is
// used. A run already under way is joined (the inner object does nothing); the texts are dropped
// when the outermost one ends. Every formula evaluation is a run of its own at least, so a nested
// reference is sought once per evaluation.
class ExecucaoFormulas {
public:
    explicit ExecucaoFormulas(Sessao& sessao);
    ~ExecucaoFormulas();
    ExecucaoFormulas(const ExecucaoFormulas&) = delete;
    ExecucaoFormulas& operator=(const ExecucaoFormulas&) = delete;

private:
    Sessao& sessao_;
    bool dona_ = false;
};

// What the session keeps for a run (Sessao::FormulasDaExecucao).
struct FormulasExecucao {
    std::map<long, std::optional<std::string>> textos;
};

}  // namespace ledra
