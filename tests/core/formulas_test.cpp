/*
 * Checks the evaluator of formula texts: arithmetic, SE conditions, F references to stored
 * formulas and P references to account values. The tests run on an open test company, store
 * formulas in its table, evaluate a text through the session and then look at the result, the
 * recorded messages and the Confirmado flag. Two kinds of trouble are told apart: unbalanced
 * parentheses show message 18 and the evaluation goes on with 0, while other failures show message
 * 20, set Confirmado and end the formula with 0. Since messages and flag outlive an evaluation,
 * loops over failing formulas reset them before each one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Codigos.h"
#include "core/Formulas.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;

class FormulasTest : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        // A failure turns this flag on, so it must start false for EsperaFalha to prove anything.
        sessao->Confirmado = false;
    }

    // Inserts the formula or, when the number exists, replaces its text, so a test can change a
    // formula halfway through.
    void Formula(long numero, const std::string& texto) {
        db::Tabela& t = *sessao->TabFormulas;
        // The edit below acts on the table's current row, so it depends on this search leaving
        // TabFormulas on the row it found.
        if (LocalizaTexto(*sessao, 2, numero, true)) {
            t.Edit();
            t.Define(campos::Formulas::Descricao, Valor(texto));
            t.Update();
        } else {
            Insere(t, {{campos::Formulas::Codigo, Valor(numero)}, {campos::Formulas::Descricao, Valor(texto)}});
        }
    }

    // A failed formula also returns 0, so a test that expects 0 must look at the messages to tell
    // a failure from a true zero.
    double Avalia(const std::string& texto) { return AvaliaFormula(*sessao, texto); }

    // Message 20 was shown once, with these texts, and nothing else.
    void EsperaFalha(const std::string& formula, const std::string& motivo) {
        // The ASSERT protects the read of the first message, but it leaves just this helper; the
        // calling test goes on with its next row.
        ASSERT_EQ(mensagens.chamadas.size(), 1u) << formula;
        const auto& c = mensagens.chamadas[0];
        EXPECT_EQ(c.numero, 20) << formula;
        EXPECT_EQ(c.textos, (std::vector<std::string>{motivo, "Fórmula : " + formula, ""})) << formula;
        EXPECT_TRUE(sessao->Confirmado) << formula;
    }
};

TEST_F(FormulasTest, ArithmeticAndConditions) {
    struct Caso {
        const char* formula;
        double valor;
    };
    // Operators of equal rank work from left to right, so 10-2-3 is 5 and 8/2/2 is 2. Both sides
    // of a condition and its two parts may be expressions: SE2*2=4,10/4,0 compares 4 with 4 and
    // gives 2.5. The reversed signs "=>" and "=<" do not stand for ">=" and "<=": 5=>3 takes the
    // else-part.
    const Caso casos[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-2-3", 5},
        {"8/2/2", 2},
        {"-2*-3", 6},
        {"5--3", 8},
        {"5+-6", -1},
        {"2*-3+1", -5},
        {"1-2*3", -5},
        {"5-(2-7)", 10},
        {"((1+1)*(2+2))/4", 2},
        {" 2 + 3 ", 5},
        {"1,5*2", 3},  // the last point or comma of an operand is its decimal mark
        {"1/3+0", 0.333333},
        {"1/3", 0.333333333333333},
        {"2/3*3", 2.000001},  // the partial 0.666666666666667 is read back as the operand 0.666667
        {"SE5>3,1,2", 1},
        {"SE5#3,1,2", 2},
        {"SE5=>3,1,2", 2},
        {"SE5=<3,1,2", 2},
        {"SE5<3,1,2", 2},
        {"SE3>=3,1,2", 1},
        {"SE3<=2,1,2", 2},
        {"SE3<>3,1,2", 2},
        {"SE3=3,1+1,2", 2},
        {"SE2*2=4,10/4,0", 2.5},
        {"SE1>2,1,2,3", 2},  // the else-part is "2,3", whose leading number is 2
        {"se5>3,1,2", 0},    // not a condition: the capitals are required
        {"P005", 0},
        {")2(", 2},
        {"", 0},
        {"abc", 0},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(Avalia(c.formula), c.valor) << c.formula;
    }
    // Checked once for the whole table: even the malformed texts, such as ")2(" and "abc", must
    // get their value without a message.
    EXPECT_TRUE(mensagens.chamadas.empty());
    EXPECT_FALSE(sessao->Confirmado);
}

// A partial result becomes text that is parsed again, so an exponent's minus sign would pass for
// an operator. The text keeps 15 significant digits and fills up with zeros: 123456789012345678
// becomes 123456789012346000. Negative zero loses its sign.
TEST_F(FormulasTest, PartialResultsAreWrittenBackInPlainDigits) {
    const std::pair<double, const char*> casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {14, "14"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1.5e-05, "0.000015"},
        {-1.5e-05, "-0.000015"},
        {1e15, "1000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {-1e20, "-100000000000000000000"},
    };
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoValorFormula(valor), texto) << valor;
    // Infinity has no digits to write back, so it is raised as a formula error.
    EXPECT_THROW(TextoValorFormula(std::numeric_limits<double>::infinity()), ErroFormula);
}

// The partial 1e15 must return to the text as sixteen plain digits for the next operation to read
// it whole; adding 10000 then gives 1000000000010000.
TEST_F(FormulasTest, LargeResultsKeepTheirValue) {
    const std::pair<const char*, double> casos[] = {
        {"1000000*1000000000", 1e15},
        {"1000000*1000000000+10000", 1000000000010000.0},  // 15 significant digits
        {"1000000*1000000000*10", 1e16},
        {"(1000000*1000000000)/1000", 1e12},
        {"-1000000*1000000000*100", -1e17},
    };
    for (const auto& [formula, valor] : casos) EXPECT_DOUBLE_EQ(Avalia(formula), valor) << formula;
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(FormulasTest, UnbalancedParenthesesGiveZeroAndTheFormulaGoesOn) {
    for (const char* formula : {"(2", "2)", "((2+3)"}) {
        // The list of messages is compared whole, so those of the row before must go first.
        mensagens.Limpa();
        EXPECT_EQ(Avalia(formula), 0) << formula;
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{18}) << formula;
        EXPECT_TRUE(mensagens.chamadas[0].textos.empty() ||
                    mensagens.chamadas[0].textos == std::vector<std::string>({"", "", ""}));
    }
    // In a condition the failing operand counts 0 and the condition is decided with it.
    mensagens.Limpa();
    // The left operand is "(5", whose parenthesis never closes; it counts 0, and since 0 > 3 is
    // false the else-part 2 is the result.
    EXPECT_EQ(Avalia("SE(5>3,1,2"), 2);
    EXPECT_EQ(mensagens.Numeros(), std::vector<int>{18});
    EXPECT_FALSE(sessao->Confirmado);
}

TEST_F(FormulasTest, FailuresStopTheFormulaWithMessage20) {
    // The reason given depends on the dividend: 5/0 is a division by zero, while 0/0 is reported
    // as an overflow. A division by zero inside parentheses or in the chosen part of a condition
    // ends the whole formula.
    const std::pair<const char*, const char*> casos[] = {
        {"5/0", TEXTO_DIVISAO_POR_ZERO},
        {"1+2*(3/0)", TEXTO_DIVISAO_POR_ZERO},
        {"0/0", TEXTO_ESTOURO_FORMULA},
        {"SE5>3,1", TEXTO_ESTOURO_FORMULA},   // no else-part
        {"SE5>3", TEXTO_ESTOURO_FORMULA},     // no comma
        {"SE53,1,2", TEXTO_ESTOURO_FORMULA},  // no comparison
        {"SE1,2>3,4,5", TEXTO_ESTOURO_FORMULA},  // the comma before the comparison
        {"SE5>3,1/0,2", TEXTO_DIVISAO_POR_ZERO},
    };
    for (const auto& [formula, motivo] : casos) {
        mensagens.Limpa();
        // Without this reset the flag left by the row before would satisfy EsperaFalha.
        sessao->Confirmado = false;
        EXPECT_EQ(Avalia(formula), 0) << formula;
        EsperaFalha(formula, motivo);
    }
    // A false condition does not evaluate the then-part.
    mensagens.Limpa();
    sessao->Confirmado = false;
    EXPECT_EQ(Avalia("SE5<3,1/0,2"), 2);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(FormulasTest, AResultBeyondTheRangeOfANumberIsAnOverflow) {
    // Each factor, 1e300, fits in a double, but the product 1e600 does not. The formula has 603
    // characters, below the limit of 1000, so the overflow comes from the value and not from the
    // length.
    const std::string grande = "1" + std::string(300, '0');
    const std::string formula = grande + "*" + grande;
    EXPECT_EQ(Avalia(formula), 0);
    EsperaFalha(formula, TEXTO_ESTOURO_FORMULA);
}

TEST_F(FormulasTest, NestedFormulas) {
    Formula(1, "2+3");
    // Tells whether the nested text is put in parentheses: without them F2 would read 2+3*4 and
    // give 14 instead of 20.
    Formula(2, "F1*4");
    Formula(3, "f1+1");  // put in as stored: the small f is no reference
    // A stored blank text counts 0, the same as a missing formula, so F4+1 gives 1.
    Formula(4, " ");
    const std::pair<const char*, double> casos[] = {
        {"F1", 5},
        {"F2", 20},       // (2+3)*4, the nested text in parentheses
        {"F001*2", 10},
        {"f2", 20},       // the formula itself is put into capitals
        {"F9+2", 2},      // a missing formula counts 0
        {"F3", 1},
        {"F4+1", 1},
        {"F0+1", 1},
        {"SEF1=5,F2,0", 20},
    };
    for (const auto& [formula, valor] : casos) EXPECT_DOUBLE_EQ(Avalia(formula), valor) << formula;
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// Putting in such a reference brings up another one, so the expansion would never end by itself.
// The cases are a formula naming itself, two naming each other, and a cycle entered from an outer
// expression; all must end in the overflow message.
TEST_F(FormulasTest, AFormulaThatRefersToItselfOverflows) {
    Formula(1, "F1+1");
    Formula(2, "F3");
    Formula(3, "F2*2");
    for (const char* formula : {"F1", "F2", "2*F3"}) {
        mensagens.Limpa();
        sessao->Confirmado = false;
        EXPECT_EQ(Avalia(formula), 0) << formula;
        EsperaFalha(formula, TEXTO_ESTOURO_FORMULA);
    }
}

TEST_F(FormulasTest, TheLimitOf1000CharactersHoldsWithoutNesting) {
    // One digit plus 499 times "+1" makes 999 characters and a sum of 500, just under the limit.
    std::string soma = "1";
    while (soma.size() < 999) soma += "+1";
    ASSERT_EQ(soma.size(), 999u);
    EXPECT_EQ(Avalia(soma), 500);
    const std::string longa = "1" + std::string(1000, '0');  // 1,001 characters
    EXPECT_EQ(Avalia(longa), 0);
    EsperaFalha(longa, TEXTO_ESTOURO_FORMULA);

    // Blanks at the ends do not count; inside they do.
    mensagens.Limpa();
    // With its six blanks the text has 1005 characters, so it would fail if the ends were counted.
    EXPECT_EQ(Avalia("   " + soma + "   "), 500);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

// Account values enter the formula already rounded to the cent: 1234.567 becomes 1234.57, so
// P017*2 gives 2469.14 and not 2469.134. P11 and P011 are the same code, and codes outside the
// range count 0 without stopping the formula.
TEST_F(FormulasTest, AccountValuesComeFromTheCodeExpander) {
    Sessao& s = *sessao;
    s.SaldoAcumuladoMes[0] = 10;
    s.SaldoAcumuladoMes[3] = 1234.567;  // P017 rounds it to the cent
    s.DebitoMes[3] = 1.5e-05;
    const std::pair<const char*, double> casos[] = {
        {"P017*2", 2469.14},
        {"P11+P017", 1244.57},
        {"P011-P017", -1224.57},
        {"P014", 0},        // 0.000015 rounds to 0 as a code
        {"P098+1", 1},      // outside 11 to 97
        {"P010+1", 1},
        {"-P017", -1234.57},
    };
    for (const auto& [formula, valor] : casos) EXPECT_DOUBLE_EQ(Avalia(formula), valor) << formula;
}

TEST_F(FormulasTest, FormulaTextsAreReadOncePerRun) {
    Formula(1, "2");
    {
        // While this object lives, a formula's text stays as first read, so the change of F1 to
        // "3" below goes unseen by the evaluator and by ExpandeCodigo alike.
        ExecucaoFormulas execucao(*sessao);
        EXPECT_EQ(Avalia("F1"), 2);
        Formula(1, "3");
        EXPECT_EQ(Avalia("F1"), 2);
        EXPECT_EQ(ExpandeCodigo(*sessao, "F001"), "2,00");
        {
            // Its end must not close the outer run; the evaluation after this block would give 3
            // if it did.
            ExecucaoFormulas dentro(*sessao);  // joins the run under way
        }
        EXPECT_EQ(Avalia("F1"), 2);
    }
    // The outer run is over, so the table is read again and the new text counts.
    EXPECT_EQ(Avalia("F1"), 3);
    EXPECT_FALSE(sessao->FormulasDaExecucao);
    EXPECT_EQ(TextoFormula(*sessao, 1), std::optional<std::string>("3"));
    // A number with no formula gives no value at all, which keeps it distinct from a formula
    // stored with a blank text.
    EXPECT_EQ(TextoFormula(*sessao, 77), std::nullopt);
}

}  // namespace
}  // namespace ledra
