// The settings files of the periodic processes keep one value a line: a line break or a tab typed
// or pasted into a box is saved as blanks, and every other value reads back as it was saved but
// the day, which is the active month's last day whatever day the last run kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "periodic/ApuracaoTeste.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/Correcao.h"

namespace ledra::teste {
namespace {

// Two tests save the settings of three processes and read them back through the session the
// fixture supplies. The first puts breaks and tabs into one box at a time and checks all three
// processes after each save, so a value that slips into a neighbour's place shows up. The second
// varies the stored day against the month's length. Both take the expected day from DiasMesAtual,
// which has to be set before the settings are read.
class ConfiguracaoProcesso : public ApuracaoTeste {};

// The tuples hold references to the struct's fields, so one built from a temporary must be
// compared within the same expression, as the tests do. A field left out of the tie is not
// compared.
auto CamposCorrecao(const ParametrosCorrecao& p) {
    return std::tie(p.ContaInicial, p.ContaFinal, p.ContraPartida, p.TaxaInicial, p.TaxaFinal, p.Fator, p.Dia,
                    p.Historico);
}
auto CamposDivisor(const ParametrosDivisor& p) { return std::tie(p.ContaResultado, p.Divisor, p.Dia, p.Historico); }
auto CamposApuracao(const ConfiguracaoApuracao& c) { return std::tie(c.ContaResultado, c.ContaInicial, c.ContaFinal, c.Historico); }

TEST_F(ConfiguracaoProcesso, QuebraDeLinhaNumaCaixaNaoMoveAsOutras) {
    Sessao& s = *sessao;
    ParametrosCorrecao correcao;
    correcao.ContaInicial = "6.1";
    correcao.ContaFinal = "6.2";
    correcao.ContraPartida = "2.1";
    correcao.TaxaInicial = "1,25000";
    correcao.TaxaFinal = "1,30000";
    correcao.Fator = "4,0000";
    correcao.Dia = "30";
    correcao.Historico = "Correção do capital";
    ParametrosDivisor divisor;
    divisor.ContaResultado = "2.1";
    divisor.Divisor = "1.000,000000";
    divisor.Dia = "28";
    divisor.Historico = "Conversão para a nova moeda";
    const ConfiguracaoApuracao apuracao{"2.1", "3", "4.2", "Apuração do resultado"};
    // ASSERT_TRUE needs a void lambda and leaves only the lambda: a failed save fails the test and
    // skips the saves after it, but the caller goes on.
    auto grava = [&](const ParametrosCorrecao& c, const ParametrosDivisor& d, const ConfiguracaoApuracao& a) {
        ASSERT_TRUE(GravaConfiguracaoCorrecao(s, c));
        ASSERT_TRUE(GravaConfiguracaoDivisor(s, d));
        // These values go in by position, so their order must match the one LeConfiguracaoApuracao
        // reads.
        ASSERT_TRUE(GravaConfiguracaoProcesso(s, "Apuracao", {a.ContaResultado, a.ContaInicial, a.ContaFinal, a.Historico}));
    };
    grava(correcao, divisor, apuracao);
    // what is read back, the day being the month's
    s.DiasMesAtual = 31;  // March
    const std::string diaDoMes = "31";
    // The days saved, 30 and 28, both differ from 31, so a stored day coming back would fail the
    // comparisons below.
    correcao.Dia = divisor.Dia = diaDoMes;
    ASSERT_TRUE(CamposCorrecao(LeConfiguracaoCorrecao(s)) == CamposCorrecao(correcao));
    ASSERT_TRUE(CamposDivisor(LeConfiguracaoDivisor(s)) == CamposDivisor(divisor));
    ASSERT_TRUE(CamposApuracao(LeConfiguracaoApuracao(s)) == CamposApuracao(apuracao));

    struct Caso {
        const char* caixa;
        // Called twice for each case, with digitado on the structs to save and with lido on the
        // expected ones, so both change the same box.
        std::function<void(ParametrosCorrecao&, ParametrosDivisor&, ConfiguracaoApuracao&, const std::string&)> poe;
        std::string digitado, lido;
    };
    // Each break or tab inside a text becomes one blank, so "\r\n" gives two. At the end of an
    // account nothing is left of it ("6.2\r\n" reads "6.2"), while a history keeps its final
    // blank.
    const std::vector<Caso> casos{
        {"conta final da correção",
         [](ParametrosCorrecao& c, ParametrosDivisor&, ConfiguracaoApuracao&, const std::string& t) { c.ContaFinal = t; },
         "6.2\r\n", "6.2"},
        {"histórico da correção",
         [](ParametrosCorrecao& c, ParametrosDivisor&, ConfiguracaoApuracao&, const std::string& t) { c.Historico = t; },
         "Correção\r\ndo capital", "Correção  do capital"},
        {"divisor", [](ParametrosCorrecao&, ParametrosDivisor& d, ConfiguracaoApuracao&, const std::string& t) { d.Divisor = t; },
         "1.000\n,000000", "1.000 ,000000"},
        {"histórico da conversão",
         [](ParametrosCorrecao&, ParametrosDivisor& d, ConfiguracaoApuracao&, const std::string& t) { d.Historico = t; },
         "Conversão\tmonetária", "Conversão monetária"},
        {"conta inicial da apuração",
         [](ParametrosCorrecao&, ParametrosDivisor&, ConfiguracaoApuracao& a, const std::string& t) { a.ContaInicial = t; },
         "3\r4", "3 4"},
        {"histórico da apuração",
         [](ParametrosCorrecao&, ParametrosDivisor&, ConfiguracaoApuracao& a, const std::string& t) { a.Historico = t; },
         "Apuração\ndo resultado\n", "Apuração do resultado "},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caixa);
        // Fresh copies keep one case's text out of the next.
        ParametrosCorrecao c = correcao;
        ParametrosDivisor d = divisor;
        ConfiguracaoApuracao a = apuracao;
        k.poe(c, d, a, k.digitado);
        grava(c, d, a);
        ParametrosCorrecao ec = correcao;
        ParametrosDivisor ed = divisor;
        ConfiguracaoApuracao ea = apuracao;
        k.poe(ec, ed, ea, k.lido);
        // The counts equal the fields tied above, 8, 4 and 4; a break saved as typed would add a
        // line and raise its count.
        EXPECT_EQ(LeConfiguracaoProcesso(s, "Patrimonio").size(), 8u);
        EXPECT_EQ(LeConfiguracaoProcesso(s, "MoedaFator").size(), 4u);
        EXPECT_EQ(LeConfiguracaoProcesso(s, "Apuracao").size(), 4u);
        EXPECT_TRUE(CamposCorrecao(LeConfiguracaoCorrecao(s)) == CamposCorrecao(ec));
        EXPECT_TRUE(CamposDivisor(LeConfiguracaoDivisor(s)) == CamposDivisor(ed));
        EXPECT_TRUE(CamposApuracao(LeConfiguracaoApuracao(s)) == CamposApuracao(ea));
    }
}

// The day the last run kept belongs to its month: each month proposes its own last day.
TEST_F(ConfiguracaoProcesso, DiaPropostoEOUltimoDoMesAtivo) {
    Sessao& s = *sessao;
    struct Caso {
        const char* guardado;  // the day the last run kept
        int dias;              // the active month's days
    };
    // No stored day equals its month's length, so each pair tells the two apart: "31" kept and a
    // month of 28 days must read "28".
    for (const Caso& k : {Caso{"28", 31}, Caso{"30", 31}, Caso{"31", 30}, Caso{"31", 28}, Caso{"15", 29}}) {
        SCOPED_TRACE(std::string(k.guardado) + " " + std::to_string(k.dias));
        ParametrosCorrecao c;
        c.Dia = k.guardado;
        ParametrosDivisor d;
        d.Dia = k.guardado;
        ASSERT_TRUE(GravaConfiguracaoCorrecao(s, c));
        ASSERT_TRUE(GravaConfiguracaoDivisor(s, d));
        // Set after the saves, so the new length can reach the result only through the reading.
        s.DiasMesAtual = k.dias;
        EXPECT_EQ(LeConfiguracaoCorrecao(s).Dia, std::to_string(k.dias));
        EXPECT_EQ(LeConfiguracaoDivisor(s).Dia, std::to_string(k.dias));
    }
}

}  // namespace
}  // namespace ledra::teste
