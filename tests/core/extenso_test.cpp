/*
 * Checks the writing of an amount of money in Portuguese words, enclosed in "( " and " )". Tables
 * of cases share one body, which sets system option 2 from the case and compares the whole text,
 * so a misplaced comma, "e" or "de" fails as surely as a wrong word. The separate tests cover what
 * comes from the session: the names of the currency, a session with no message service, and number
 * words that change between two calls.
 */
#include "core/Extenso.h"
#include "platform/Sessao.h"
#include "platform/messages/ServicoMensagens.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <string>

namespace ledra {
namespace {

struct CasoExtenso {
    // Written as the nearest double, so a case on a half cent needs a value that binary holds
    // exactly, such as 0.125.
    double valor;
    bool suprimeCentavos;  // system option 2
    std::string esperado;
};

void PrintTo(const CasoExtenso& c, std::ostream* os) {
    *os << std::setprecision(17) << c.valor << (c.suprimeCentavos ? " sem centavos" : "");
}

class ExtensoTest : public ::testing::TestWithParam<CasoExtenso> {
protected:
    // Declared before the session, so it is destroyed after the session that holds its address.
    ServicoMensagensRoteiro mensagens;
    Sessao sessao;
    void SetUp() override {
        sessao.Mensagens = &mensagens;
        // The order counts: symbol, unit in singular and plural, cent in singular and plural. The
        // sixth text appears in none of the expected results.
        sessao.TextosMoeda = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    }
};

TEST_P(ExtensoTest, ValorPorExtenso) {
    const CasoExtenso& c = GetParam();
    // Set for both values of the flag, so a case does not depend on the option's default.
    sessao.Opcionais[2] = c.suprimeCentavos;
    EXPECT_EQ(ValorExtenso(sessao, c.valor), c.esperado);
    EXPECT_TRUE(mensagens.chamadas.empty());  // nothing is shown
}

// The largest amount written is 999.999.999.999.999; from 1e15 on, with either sign, the result is
// "Estouro". An amount that rounds to zero, such as -0.004, also loses its "(Negativo)".
INSTANTIATE_TEST_SUITE_P(
    Limites, ExtensoTest,
    ::testing::Values(
        CasoExtenso{0, false, "( Zero Reais )"},
        CasoExtenso{-0.004, false, "( Zero Reais )"},
        CasoExtenso{1e15, false, "( Estouro )"},
        CasoExtenso{-1e15, false, "( Estouro )"},
        CasoExtenso{2e18, false, "( Estouro )"},
        // Written by the pattern as 1.000.000.000.000.000,00: too wide for the picture.
        CasoExtenso{999999999999999.9, false, "( Estouro )"},
        CasoExtenso{999999999999999, false,
                    "( Novecentos e Noventa e Nove Trilhões, Novecentos e Noventa e Nove Bilhões, Novecentos e "
                    "Noventa e Nove Milhões, Novecentos e Noventa e Nove Mil e Novecentos e Noventa e Nove Reais )"},
        CasoExtenso{1000000000000, false, "( Hum Trilhão de Reais )"},
        CasoExtenso{3000000000001, false, "( Três Trilhões e Um Reais )"}));

// One whole unit is "Hum", while one cent and the one inside a compound such as 21 are "Um". An
// amount under one unit names the currency after the cents with "de"; from one unit on, the cents
// follow the currency with "e". "Cem" is for exactly 100, and 101 turns to "Cento e Um".
INSTANTIATE_TEST_SUITE_P(
    UnidadesECentavos, ExtensoTest,
    ::testing::Values(
        CasoExtenso{0.01, false, "( Um Centavo de Real )"},
        CasoExtenso{0.5, false, "( Cinquenta Centavos de Real )"},
        CasoExtenso{0.125, false, "( Treze Centavos de Real )"},  // halves of a cent go up
        CasoExtenso{1, false, "( Hum Real )"},
        CasoExtenso{1.5, false, "( Hum Real e Cinquenta Centavos )"},
        CasoExtenso{1.99, false, "( Hum Real e Noventa e Nove Centavos )"},
        CasoExtenso{2, false, "( Dois Reais )"},
        CasoExtenso{15.01, false, "( Quinze Reais e Um Centavo )"},
        CasoExtenso{21, false, "( Vinte e Um Reais )"},
        CasoExtenso{100, false, "( Cem Reais )"},
        CasoExtenso{101, false, "( Cento e Um Reais )"},
        CasoExtenso{110, false, "( Cento e Dez Reais )"},
        CasoExtenso{200, false, "( Duzentos Reais )"},
        CasoExtenso{999.99, false, "( Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos )"}));

// The amount is read in groups of three digits: 1234567.89 is 1 million, 234 thousand, 567 and 89
// cents, with an "e" before the last whole group and a comma before the earlier one. Between
// billions and millions the comma stays even when the millions come last, as in 1002000000. The
// "de" before the currency needs whole millions: 1000000.01 keeps it, since cents do not count,
// and 1000100 has none.
INSTANTIATE_TEST_SUITE_P(
    Escalas, ExtensoTest,
    ::testing::Values(
        CasoExtenso{1000, false, "( Hum Mil Reais )"},
        CasoExtenso{1001, false, "( Hum Mil e Um Reais )"},
        CasoExtenso{1100, false, "( Hum Mil e Cem Reais )"},
        CasoExtenso{1234, false, "( Hum Mil e Duzentos e Trinta e Quatro Reais )"},
        CasoExtenso{2300, false, "( Dois Mil e Trezentos Reais )"},
        CasoExtenso{100000, false, "( Cem Mil Reais )"},
        CasoExtenso{1000000, false, "( Hum Milhão de Reais )"},
        CasoExtenso{1000100, false, "( Hum Milhão e Cem Reais )"},
        CasoExtenso{1500000, false, "( Hum Milhão e Quinhentos Mil Reais )"},
        CasoExtenso{1000000.01, false, "( Hum Milhão de Reais e Um Centavo )"},
        CasoExtenso{2000000.50, false, "( Dois Milhões de Reais e Cinquenta Centavos )"},
        CasoExtenso{21000001, false, "( Vinte e Um Milhões e Um Reais )"},
        CasoExtenso{1234567.89, false,
                    "( Hum Milhão, Duzentos e Trinta e Quatro Mil e Quinhentos e Sessenta e Sete Reais e Oitenta e "
                    "Nove Centavos )"},
        CasoExtenso{1002000000, false, "( Hum Bilhão, Dois Milhões de Reais )"},
        CasoExtenso{1000500000, false, "( Hum Bilhão e Quinhentos Mil Reais )"}));

// Connectors that the first-occurrence clean-up left behind.
INSTANTIATE_TEST_SUITE_P(
    ConectoresSobrando, ExtensoTest,
    ::testing::Values(
        // A doubled "e" after the "Vinte e" of an earlier group.
        CasoExtenso{21001, false, "( Vinte e Um Mil e Um Reais )"},
        CasoExtenso{29100, false, "( Vinte e Nove Mil e Cem Reais )"},
        CasoExtenso{1021001, false, "( Hum Milhão, Vinte e Um Mil e Um Reais )"},
        CasoExtenso{21021021.21, false,
                    "( Vinte e Um Milhões, Vinte e Um Mil e Vinte e Um Reais e Vinte e Um Centavos )"},
        // An "e" after the second scale's comma.
        CasoExtenso{2001001001, false, "( Dois Bilhões, Um Milhão, Um Mil e Um Reais )"},
        // The "e" before a round last group goes to the last comma, not the first.
        CasoExtenso{1100000100, false, "( Hum Bilhão, Cem Milhões e Cem Reais )"},
        CasoExtenso{1001000001, false, "( Hum Bilhão, Um Milhão e Um Reais )"}));

// Half a cent goes up on the number line, not away from zero: 0.125 gives thirteen cents, but
// -0.125 gives twelve. The sign is written as a word inside the closing parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Negativos, ExtensoTest,
    ::testing::Values(
        CasoExtenso{-1234.56, false,
                    "( Hum Mil e Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos (Negativo) )"},
        CasoExtenso{-0.125, false, "( Doze Centavos de Real (Negativo) )"},
        CasoExtenso{-1, false, "( Hum Real (Negativo) )"}));

// Option 2 drops the cents toward zero, for both signs.
INSTANTIATE_TEST_SUITE_P(
    SemCentavos, ExtensoTest,
    ::testing::Values(
        CasoExtenso{-1234.56, true, "( Hum Mil e Duzentos e Trinta e Quatro Reais (Negativo) )"},
        CasoExtenso{1234.56, true, "( Hum Mil e Duzentos e Trinta e Quatro Reais )"},
        CasoExtenso{1.99, true, "( Hum Real )"},
        CasoExtenso{0.99, true, "( Zero Reais )"},
        CasoExtenso{-0.5, true, "( Zero Reais )"},
        CasoExtenso{1000000.01, true, "( Hum Milhão de Reais )"}));

// Uses a second currency so that a name fixed in the code would show. Zero takes the plural, and
// an accented name checks that lengths are counted in characters: "Dólar" takes six bytes in
// UTF-8.
TEST(Extenso, NomesDaMoedaAtiva) {
    ServicoMensagensRoteiro mensagens;
    Sessao sessao;
    sessao.Mensagens = &mensagens;
    sessao.TextosMoeda = {"US$", "Dólar", "Dólares", "Cent", "Cents", "Dólar americano"};
    EXPECT_EQ(ValorExtenso(sessao, 0), "( Zero Dólares )");
    EXPECT_EQ(ValorExtenso(sessao, 1.01), "( Hum Dólar e Um Cent )");
    EXPECT_EQ(ValorExtenso(sessao, 2000000.02), "( Dois Milhões de Dólares e Dois Cents )");
    // Below one unit the name of the unit moves to the end; "Dólar" counts five characters.
    EXPECT_EQ(ValorExtenso(sessao, 0.5), "( Cinquenta Cents de Dólar )");
}

// A session without a message service (a report run headless) writes the same words.
TEST(Extenso, SemServicoDeMensagens) {
    // Mensagens is left as the session is built, so the words must come from somewhere other than
    // a service.
    Sessao sessao;
    sessao.TextosMoeda = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};
    EXPECT_EQ(ValorExtenso(sessao, 1.01), "( Hum Real e Um Centavo )");
}

// The number words are the service's texts, asked for at every call.
class MensagensTrocadas : public ServicoMensagensRoteiro {
public:
    // Replacement texts by message number; a number not listed here falls through to the base
    // class, so a test changes one word and keeps the others.
    std::map<int, std::string> trocas;
    int pedidos = 0;
    std::string TextoMensagem(int numero, const std::string& t1, const std::string& t2,
                              const std::string& t3) override {
        // Counted before the lookup, so replaced texts enter the total as well.
        ++pedidos;
        if (auto i = trocas.find(numero); i != trocas.end()) return i->second;
        return ServicoMensagensRoteiro::TextoMensagem(numero, t1, t2, t3);
    }
};

TEST(Extenso, PalavrasDoServicoDeMensagens) {
    MensagensTrocadas mensagens;
    Sessao sessao;
    sessao.Mensagens = &mensagens;
    sessao.TextosMoeda = {"R$", "Real", "Reais", "Centavo", "Centavos", " "};

    // The same session and amount are used before and after the swap, so words kept from the first
    // call would give "Quatorze" again in the second.
    mensagens.trocas[946] = "Quatorze";
    EXPECT_EQ(ValorExtenso(sessao, 14), "( Quatorze Reais )");
    mensagens.trocas[946] = "Catorze";
    EXPECT_EQ(ValorExtenso(sessao, 14), "( Catorze Reais )");
    // Two calls, 39 texts asked for in each, 78 in all, although 14 needs just one number word. A
    // change in how many texts a call fetches must be matched here.
    EXPECT_EQ(mensagens.pedidos, 2 * 39);
}

}  // namespace
}  // namespace ledra
