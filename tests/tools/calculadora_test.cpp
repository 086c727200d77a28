// The RPN calculator's keys, driven as a person types them: numbers digit by digit and the other
// keys by the names below; each case checks the display, the stack and the registers it left.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/messages/ServicoMensagens.h"
#include "tools/CalculadoraRPN.h"

using namespace ledra;

namespace {

// Presses the calculator's keys through Tecla and compares the state they leave with results
// worked out beforehand. Digita turns a script such as "5 E 3 -" into key presses, finding each
// word in this map or else typing it character by character, so a new named key needs an entry
// here before a script can use it. Key cases start from their own calculator out of Nova, because
// stack, memory, registers and modes last from one key to the next. Messages and clipboard are
// handed over with the key press in a ServicosCalculadora. Formatting, parsing and the rate search
// are also called directly, without keys.
const std::map<std::string, int> kTeclas = {
    {"+/-", HpTrocaSinal}, {"sin", HpSeno},   {"cos", HpCosseno},   {"tan", HpTangente},  {"sqr", HpRaiz},
    {"g/r", HpGrausRadianos}, {"/", HpDivide}, {"x", HpMultiplica}, {"+", HpSoma},        {"-", HpSubtrai},
    {"pi", HpPi},           {"log", HpLogaritmo}, {"exp", HpPotencia}, {"<-", HpApaga},    {"clx", HpCLX},
    {"sto", HpSTO},         {"rcl", HpRCL},   {"E", HpEnter},       {"copia", HpCopia},   {"cola", HpCola},
    {"-dec", HpMenosDecimais}, {"+dec", HpMaisDecimais}, {"Va", HpGuardaVa}, {"Vf", HpGuardaVf},
    {"Pr", HpGuardaPr},     {"i%", HpGuardaTaxa}, {"N", HpGuardaPrazo}, {"dias", HpMesesDias},
    {"=Va", HpCalculaVa},   {"=Vf", HpCalculaVf}, {"=Pr", HpCalculaPr}, {"=i%", HpCalculaTaxa},
    {"=N", HpCalculaPrazo},
};

// Types a sequence: a token made of digits and "." is typed key by key; any other is a key name.
// Returns false when any key failed.
bool Digita(CalculadoraRPN& c, const std::string& sequencia, const ServicosCalculadora& servicos = {}) {
    std::istringstream in(sequencia);
    std::string token;
    bool ok = true;
    while (in >> token) {
        // The whole word is looked up first, so "-dec" is one key while "1.2.5" falls through and
        // becomes five. A negative number cannot be written "-5", since "-" inside a word is no
        // key; it takes "5 +/-".
        auto it = kTeclas.find(token);
        if (it != kTeclas.end()) {
            // Tecla stands to the left of && so that the key is pressed even after an earlier one
            // failed; the other way round, the rest of the script would be skipped.
            ok = c.Tecla(it->second, servicos) && ok;
            continue;
        }
        // A digit's key code is its own value, 0 to 9. An unknown character fails the test but
        // leaves the returned result as it was.
        for (char ch : token) {
            if (ch == '.') ok = c.Tecla(HpPonto, servicos) && ok;
            else if (ch >= '0' && ch <= '9') ok = c.Tecla(ch - '0', servicos) && ok;
            else ADD_FAILURE() << "tecla desconhecida em " << token;
        }
    }
    return ok;
}

// Sets the messages alone, for keys that may have to report. The services hold a plain pointer, so
// the message object must outlive the key press.
ServicosCalculadora Com(ServicoMensagens* mensagens) {
    ServicosCalculadora s;
    s.mensagens = mensagens;
    return s;
}

// The first load gives the two decimal places that the expected displays rely on.
CalculadoraRPN Nova() {
    CalculadoraRPN c;
    c.Carrega();
    return c;
}

}  // namespace

// After an operation the result is in both X and S1 and nothing is typed; while typing, only X and
// the typed text change. In "5 E 3 -" the 5 waits in S1 and the typed 3 is taken from it, leaving
// 2 in both. Typing has its own limits: the sixteenth digit and a second point are ignored without
// the key failing, and a leading zero is dropped. The clx case discards the typed 9 and also drops
// the 4, which uncovers the 3.
TEST(Calculadora, KeySequencesGiveTheirResults) {
    struct Caso {
        const char* teclas;
        const char* visor;
        double x;
        double s1, s2;
        const char* entrada;
    } casos[] = {
        {"5 E 3 -", "2,00", 2, 2, 0, ""},
        {"7 E 2 E 3 E +", "5,00", 5, 5, 7, ""},  // the stack one level lower: 7 back in S2
        {"9 sqr", "3,00", 3, 3, 0, ""},
        {"9 +/- sqr", "3,00", 3, 3, 0, ""},
        {"1234567890123456", "123.456.789.012.345,00", 123456789012345, 0, 0, "123456789012345"},
        {"0 7", "7,00", 7, 0, 0, "7"},
        {"1.2.5", "1,25", 1.25, 0, 0, "1.25"},
        {"2.5 +/- 1", "-2,51", -2.51, 0, 0, "-2.51"},
        {"5 E 2 /", "2,50", 2.5, 2.5, 0, ""},
        {"6 E 7 x", "42,00", 42, 42, 0, ""},
        {"2 E 10 exp", "1.024,00", 1024, 1024, 0, ""},
        {"12 <- 3", "13,00", 13, 0, 0, "13"},
        {"3 E 4 E 9 clx", "3,00", 3, 3, 0, ""},  // the typed 9 was never on the stack
        {"pi", "3,14", 3.1415926535897, 0, 0, "3.1415926535897"},
        {"30 sin", "0,50", 0.5, 0.5, 0, ""},
        {"g/r 0 cos", "1,00", 1, 1, 0, ""},
        {"1 log", "0,00", 0, 0, 0, ""},
        {"89.9999 tan", "572.957,78", 572957.78, 572957.78, 0, ""},
        {"8 sto E 3 E rcl +", "11,00", 11, 11, 8, ""},
        {"1234567.891", "1.234.567,89", 1234567.891, 0, 0, "1234567.891"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.teclas);
        CalculadoraRPN c = Nova();
        EXPECT_TRUE(Digita(c, k.teclas));
        EXPECT_EQ(c.TextoVisor(), k.visor);
        // The tangent is why this tolerance is loose. 572957.78 comes from pi cut to the 13
        // decimals that the pi key enters; with pi at full double precision the result would end
        // in .80, so the case also fixes the constant used for degrees.
        EXPECT_NEAR(c.X(), k.x, 1e-3);
        EXPECT_NEAR(c.S(1), k.s1, 1e-3);
        EXPECT_NEAR(c.S(2), k.s2, 1e-9);
        EXPECT_EQ(c.Entrada(), k.entrada);
    }
}

// All four numbers are entered before the +, so both operands come from the stack and none from
// typing.
TEST(Calculadora, TwoOperandKeysDropTheStack) {
    CalculadoraRPN c = Nova();
    Digita(c, "1 E 2 E 3 E 4 E +");
    // 4 + 3; then 2 and 1 move down one level and 0 comes in at the top
    EXPECT_EQ(c.X(), 7);
    EXPECT_EQ(c.S(1), 7);
    EXPECT_EQ(c.S(2), 2);
    EXPECT_EQ(c.S(3), 1);
    EXPECT_EQ(c.S(4), 0);
    EXPECT_EQ(c.W(), 4);
}

// The edge cases turn on whether typing is still open. "0 +/- 5" shows no sign on the zero but
// remembers it, giving -5. In "5 E 3 <- +/- 4 +" the erased 3 leaves typing open, so the sign goes
// to the coming 4 and 5 - 4 gives 1. After clx typing is closed: in the last case the uncovered 4
// turns into -4 in S1 as well, and adding the recalled 4 gives 0.
TEST(Calculadora, SignChangeActsOnTheTypedNumberOrOnTheValueInPlace) {
    // Each key is one token; the displays are read after every key. While a number is being typed
    // +/- changes it alone (the operand waiting above stays); on a result or an entered value it
    // changes X and S1 together and leaves nothing typed, so the next digit starts a new number.
    struct Caso {
        const char* teclas;
        std::vector<std::string> visores;
        double s1;
        const char* entrada;
    } casos[] = {
        {"3 E 5 +/- +", {"3,00", "3,00", "5,00", "-5,00", "-2,00"}, -2, ""},
        {"3 E 5 E +/- +", {"3,00", "3,00", "5,00", "5,00", "-5,00", "-2,00"}, -2, ""},
        {"3 E 5 E +", {"3,00", "3,00", "5,00", "5,00", "8,00"}, 8, ""},
        {"5 E 3 - +/- +", {"5,00", "5,00", "3,00", "2,00", "-2,00", "-2,00"}, -2, ""},
        {"5 E 3 - +/- +/-", {"5,00", "5,00", "3,00", "2,00", "-2,00", "2,00"}, 2, ""},
        {"3 E 4 x +/- 2 x", {"3,00", "3,00", "4,00", "12,00", "-12,00", "2,00", "-24,00"}, -24, ""},
        {"5 E 3 - +/- 7", {"5,00", "5,00", "3,00", "2,00", "-2,00", "7,00"}, -2, "7"},
        {"0 +/- 5", {"0,00", "0,00", "-5,00"}, 0, "-5"},
        {"0 +/- 5 +/-", {"0,00", "0,00", "-5,00", "5,00"}, 0, "5"},
        {"1 . +/- 5", {"1,00", "1,00", "-1,00", "-1,50"}, 0, "-1.5"},
        {"3 E 5 +/- -", {"3,00", "3,00", "5,00", "-5,00", "8,00"}, 8, ""},
        {"3 E 5 +/- +/- +", {"3,00", "3,00", "5,00", "-5,00", "5,00", "8,00"}, 8, ""},
        {"8 E 2 +/- /", {"8,00", "8,00", "2,00", "-2,00", "-4,00"}, -4, ""},
        {"9 sqr +/- E", {"9,00", "3,00", "-3,00", "-3,00"}, -3, ""},
        {"5 E 3 <- +/- 4 +", {"5,00", "5,00", "3,00", "0,00", "0,00", "-4,00", "1,00"}, 1, ""},
        {"4 sto E 1 E 2 clx +/- rcl +",
         {"4,00", "4,00", "4,00", "1,00", "1,00", "2,00", "4,00", "-4,00", "4,00", "0,00"}, 0, ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.teclas);
        CalculadoraRPN c = Nova();
        std::istringstream in(k.teclas);
        std::string tecla;
        std::vector<std::string> visores;
        while (in >> tecla) {
            // One word per call, so the display can be read between keys; the list of displays
            // must have as many texts as the script has words.
            EXPECT_TRUE(Digita(c, tecla));
            visores.push_back(c.TextoVisor());
        }
        EXPECT_EQ(visores, k.visores);
        EXPECT_NEAR(c.S(1), k.s1, 1e-9);
        EXPECT_EQ(c.Entrada(), k.entrada);
    }
}

// The failing key is the last of each script, so the checks see the state it left. The preparation
// fills what must be cleared and what must survive: the third decimal place is why the cleared
// display reads "0,000" and not "0,00".
TEST(Calculadora, AFailingKeyClearsAllButMemoryRegistersAndDecimals) {
    for (const char* falha : {"0 /", "0 log", "1 +/- log", "90 tan", "2 +/- E 0.5 exp"}) {
        SCOPED_TRACE(falha);
        CalculadoraRPN c = Nova();
        Digita(c, "1000 Va 5 sto +dec 7 E 1 E");
        EXPECT_FALSE(Digita(c, falha));
        EXPECT_EQ(c.X(), 0);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(c.S(n), 0);
        EXPECT_EQ(c.W(), 0);
        EXPECT_EQ(c.Entrada(), "");
        EXPECT_EQ(c.TextoVisor(), "0,000");
        EXPECT_EQ(c.M(), 5);
        EXPECT_EQ(c.Va(), 1000);
        EXPECT_EQ(c.Decimais(), 3);
    }
    // an overflow is no result either
    CalculadoraRPN c = Nova();
    // 10 to the 999th is beyond the largest double, about 1.8E+308.
    EXPECT_FALSE(Digita(c, "10 E 999 exp"));
    EXPECT_EQ(c.X(), 0);
}

TEST(Calculadora, DisplayFormatsAndDecimalPlaces) {
    EXPECT_EQ(CalculadoraRPN::FormataVisor(1234.5, 2), "1.234,50");
    EXPECT_EQ(CalculadoraRPN::FormataVisor(1.23e25, 2), "1,23E+25");
    // An exact half rounds away from zero; rounding to even would give "-1.234".
    EXPECT_EQ(CalculadoraRPN::FormataVisor(-1234.5, 0), "-1.235");
    EXPECT_EQ(CalculadoraRPN::FormataRegistro(1000, 2), "1.000,00");
    // A register turns to the exponent form at a size the main display still writes out in full,
    // as with the 15 digits typed in the first test.
    EXPECT_EQ(CalculadoraRPN::FormataRegistro(123456789012.5, 2), "1,23E+11");

    CalculadoraRPN c = Nova();
    EXPECT_EQ(c.Decimais(), 2);
    // The count starts at 2, so the third press meets the lower limit of 0; the twelve presses
    // that follow likewise stop at 9.
    for (int i = 0; i < 3; ++i) c.Tecla(HpMenosDecimais);
    EXPECT_EQ(c.Decimais(), 0);
    for (int i = 0; i < 12; ++i) c.Tecla(HpMaisDecimais);
    EXPECT_EQ(c.Decimais(), 9);
    c.Tecla(HpMaisDecimais);
    EXPECT_EQ(c.Decimais(), 9);
}

TEST(Calculadora, NumberTextsKeepThePointAndTheClipboardTheComma) {
    EXPECT_EQ(CalculadoraRPN::TextoNumero(1234.5), "1234.5");
    EXPECT_EQ(CalculadoraRPN::TextoNumero(-2.5), "-2.5");
    EXPECT_EQ(CalculadoraRPN::TextoNumero(1.23e25), "1.23E+25");
    EXPECT_EQ(CalculadoraRPN::TextoNumero(0.00001), "1E-05");
    EXPECT_EQ(CalculadoraRPN::TextoNumero(-0.0), "0");
    EXPECT_EQ(CalculadoraRPN::ValorEntrada("1.23E+25"), 1.23e25);
    EXPECT_EQ(CalculadoraRPN::ValorEntrada("-2.51"), -2.51);
    EXPECT_EQ(CalculadoraRPN::ValorEntrada("5."), 5);
    EXPECT_EQ(CalculadoraRPN::ValorEntrada("."), 0);
    EXPECT_EQ(CalculadoraRPN::ValorEntrada(""), 0);
    EXPECT_TRUE(std::isinf(CalculadoraRPN::ValorEntrada("1E+4000")));

    std::string area;
    ServicosCalculadora servicos;
    servicos.copia = [&](const std::string& t) {
        area = t;
        return true;
    };
    // Reads the variable at the moment of the paste, so assigning to it between keys changes what
    // is pasted.
    servicos.cola = [&]() -> std::optional<std::string> { return area; };
    CalculadoraRPN c = Nova();
    Digita(c, "1234.5 copia", servicos);
    EXPECT_EQ(area, "1234,5");

    Digita(c, "E 3 E", servicos);
    area = "1.234,50";
    Digita(c, "cola", servicos);
    EXPECT_EQ(c.X(), 1234.5);
    // The pasted text is normalised as if typed: the thousands point and the final zero go and the
    // comma becomes a point. That is why the next 1 gives 1234.51 and not 1234.501.
    EXPECT_EQ(c.Entrada(), "1234.5");
    EXPECT_EQ(c.S(1), 3);  // the stack is not touched by the paste
    Digita(c, "1", servicos);   // and typing goes on from the pasted text
    EXPECT_EQ(c.X(), 1234.51);

    // A clipboard with nothing to give makes the key fail, and X is cleared as after a failed
    // calculation.
    servicos.cola = []() -> std::optional<std::string> { return std::nullopt; };
    EXPECT_FALSE(c.Tecla(HpCola, servicos));
    EXPECT_EQ(c.X(), 0);
}

TEST(Calculadora, StoringARegisterShowsItAndTakesItOffTheStack) {
    CalculadoraRPN c = Nova();
    Digita(c, "7 E 1000 E Va");
    EXPECT_EQ(c.Va(), 1000);
    EXPECT_EQ(c.TextoRegistro(0), "1.000,00");
    EXPECT_EQ(c.X(), 7);
    EXPECT_EQ(c.TextoRegistro(1), "0,00");
}

// In days the monthly rate is divided by 30 and compounded daily: 1000 x (1 + 0.01/30)^12 is
// 1004.01, where twelve thirtieths of a month at 1.01 would give 1003.99. Payments fall at the end
// of each period, hence 1268.25 and not 1280.93. Signs differ by key: =N wants Va and Vf opposed,
// while =i% without payments takes both positive.
TEST(Calculadora, FinancialRegistersInMonthsAndDays) {
    struct Caso {
        const char* teclas;
        const char* tecla;
        const char* registro;
        double valor;
    } casos[] = {
        {"1000 Va 1 i% 12 N 0 Pr", "=Vf", "1.126,83", 1126.83},
        {"1000 Va 1 i% 12 N 0 Pr dias", "=Vf", "1.004,01", 1004.01},
        {"1000 Va 1 i% 12 N 0 Vf", "=Pr", "88,85", 88.85},
        {"1126.83 Vf 1 i% 12 N 0 Pr", "=Va", "1.000,00", 1000},
        {"1000 Va 1126.83 Vf 12 N 0 Pr", "=i%", "1,00", 1},
        {"1000 +/- Va 1126.83 Vf 1 i% 0 Pr", "=N", "12,00", 12},
        // days: the rate and the term calculated back from the future value above
        {"1000 +/- Va 1004.01 Vf 1 i% 0 Pr dias", "=N", "12,00", 12},
        {"1000 Va 1004.01 Vf 12 N 0 Pr dias", "=i%", "1,00", 1},
        // with payments: 100 a month for 12 months at 1 %
        {"0 Va 1 i% 12 N 100 Pr", "=Vf", "1.268,25", 1268.25},
        {"0 Va 1268.25 +/- Vf 12 N 100 Pr", "=i%", "1,00", 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.teclas) + " " + k.tecla);
        CalculadoraRPN c = Nova();
        Digita(c, "9 E 8 E");
        Digita(c, k.teclas);
        // Leaves a number half typed, so that the checks below can tell whether the calculation
        // disturbs it.
        Digita(c, "5");
        const double s1 = c.S(1);
        const std::string entrada = c.Entrada();
        ServicoMensagensRoteiro mensagens;
        EXPECT_TRUE(c.Tecla(kTeclas.at(k.tecla), Com(&mensagens)));
        // Relies on the calculating keys having consecutive codes in the same order as the
        // register texts; Va is 0 in both.
        const int i = kTeclas.at(k.tecla) - HpCalculaVa;
        EXPECT_EQ(c.TextoRegistro(i), k.registro);
        // The tight tolerance demands a rounded answer in X. Solving back from 1004.01, itself
        // rounded, gives a rate near 1.0007 and a term near 12.008, and both are expected as round
        // figures.
        EXPECT_NEAR(c.X(), k.valor, 1e-9);
        EXPECT_EQ(c.S(1), s1);  // neither the stack nor the typed text changes
        EXPECT_EQ(c.Entrada(), entrada);
        EXPECT_TRUE(mensagens.chamadas.empty());
    }
}

// The first script fails because Va and Vf have the same sign, the second because zero amounts
// leave the term undetermined. Message 38 must come exactly once, and the memory and the stored
// rate stay.
TEST(Calculadora, AFinancialKeyWithoutResultShowsMessage38AndClears) {
    for (const char* teclas : {"1000 Va 1126.83 Vf 1 i% 0 Pr", "0 Va 0 Vf 0 Pr 1 i%"}) {
        SCOPED_TRACE(teclas);
        CalculadoraRPN c = Nova();
        Digita(c, teclas);
        Digita(c, "3 sto E 4 E 5");
        ServicoMensagensRoteiro mensagens;
        EXPECT_FALSE(c.Tecla(HpCalculaPrazo, Com(&mensagens)));
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{38});
        EXPECT_EQ(c.X(), 0);
        EXPECT_EQ(c.S(1), 0);
        EXPECT_EQ(c.Entrada(), "");
        EXPECT_EQ(c.M(), 3);
        EXPECT_EQ(c.Taxa(), 1);
    }
    // no rate turns 1000 into nothing with nothing paid
    CalculadoraRPN c = Nova();
    Digita(c, "1000 Va 0 Vf 12 N 0 Pr");
    ServicoMensagensRoteiro mensagens;
    EXPECT_FALSE(c.Tecla(HpCalculaTaxa, Com(&mensagens)));
    EXPECT_TRUE(mensagens.Mostrou(38));
    EXPECT_EQ(c.Va(), 1000);
}

// The arguments are periods, payment, present and future value, and the rate is a fraction per
// period, 0.01 for 1 %. Unlike the =i% key, the function needs amounts of opposite sign. It
// answers NaN when they agree, when there are no periods and when the future value is zero, which
// would take a rate of -100 %.
TEST(Calculadora, RateIsFoundOrRefused) {
    EXPECT_NEAR(TaxaPeriodo(12, 0, -1000, 1126.825030131966), 0.01, 1e-10);
    const double emprestimo = TaxaPeriodo(360, -1000, 100000, 0);  // a loan paid monthly
    // The loan's rate has no closed formula, so it is checked by putting it back into the payment,
    // which must return the 1000 paid.
    EXPECT_NEAR(Pagamento(emprestimo, 360, 100000, 0), -1000, 1e-6);
    EXPECT_NEAR(TaxaPeriodo(12, 0, -1000, 500), -0.0561, 1e-4);      // a loss is a negative rate
    EXPECT_TRUE(std::isnan(TaxaPeriodo(12, 0, 1000, 1000)));
    EXPECT_TRUE(std::isnan(TaxaPeriodo(0, 0, -1000, 1100)));
    EXPECT_TRUE(std::isnan(TaxaPeriodo(12, 0, -1000, 0)));
}

TEST(Calculadora, LoadingKeepsTheValuesAndResetsTheModes) {
    CalculadoraRPN c = Nova();
    // Moves the modes and the decimals off their starting values, so that the second load shows
    // which it resets and which it keeps.
    Digita(c, "5 E 6 sto E 1000 Va g/r dias -dec 42");
    c.Carrega();
    EXPECT_EQ(c.X(), 42);
    EXPECT_EQ(c.S(1), 5);  // the 6 left the stack with the stored value
    EXPECT_EQ(c.M(), 6);
    EXPECT_EQ(c.Va(), 1000);
    EXPECT_EQ(c.Decimais(), 1);  // 2 places only at the first load
    EXPECT_FALSE(c.Radianos());
    EXPECT_EQ(c.IndicadorAngulo(), "");
    EXPECT_EQ(c.FatorPrazo(), 1);
    EXPECT_EQ(c.UnidadePrazo(), "Meses");
    EXPECT_EQ(c.TextoRegistro(0), "0,00");  // the displays show "0,00" again until stored
    EXPECT_EQ(c.TextoVisor(), "42,0");

    // two instances keep separate states
    CalculadoraRPN outra = Nova();
    EXPECT_EQ(outra.X(), 0);
    EXPECT_EQ(outra.M(), 0);
    EXPECT_EQ(outra.Decimais(), 2);
}
