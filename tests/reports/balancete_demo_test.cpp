// Cross-check on the demo company (a year of posted entries): the trial balance of the whole year
// shows, for every analytic account, the balance that its posted lines give on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "platform/text/Arredondamento.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/LivrosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

namespace pl = db::campos::Plano;
namespace lan = db::campos::Lancamentos;

// Two independent routes to the same figures: the journal is summed by account code first, then
// the report runs and each analytic row is compared with those sums.
TEST(BalanceteDemo, SaldosIguaisAosLancamentosContabilizados) {
    teste::SessaoDemo demo(12, 400);
    Sessao& s = demo.S();
    ProgressoRoteiro progresso;
    s.BarraProgresso = &progresso;
    const std::string ano = std::to_string(demo.Ano());

    // the balances from the posted lines alone
    std::map<long, double> debitos, creditos;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    long lancados = 0;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        if (t.Campo(lan::Contabilizado).ComoTexto() != "S") continue;
        ++lancados;
        // Each amount is rounded to cents before it is added, so the sums are built from whole
        // cents rather than rounded once at the end.
        const double v = Arredondado(t.Campo(lan::Valor).ComoDouble(), 2);
        // One journal line counts on both sides. A side whose account is 0 gathers under key 0
        // instead of being dropped.
        debitos[static_cast<long>(t.Campo(lan::Debite).ComoLong())] += v;
        creditos[static_cast<long>(t.Campo(lan::Credite).ComoLong())] += v;
    }
    // Guards against a vacuous pass: with few posted lines the comparisons below would mostly be
    // of zeros.
    ASSERT_GT(lancados, 100);

    JanelaModelo janela(116, TituloJanelaModelo(116), ModeloInternoBalancete());
    teste::AcoesParametros acoes;
    ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(116), acoes);
    // Stands in for the parameters window: it fills in the choices and confirms them. The period
    // is the whole year, so the chart's opening balance plus all posted lines must give the final
    // balance.
    acoes.parametros = [&s, &ano] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.DataInicial = "01/01/" + ano;
        p.DataFinal = "31/12/" + ano;
        s.Confirmado = true;
    };
    ASSERT_TRUE(shell.Carrega());
    shell.Ativa();
    shell.MontaRelatorio = MontaBalancete;
    shell.ExecutaRelatorio();
    planilha::Pasta& g = janela.Grade();
    ASSERT_EQ(g.TextSRC(3, 2, 1), "Sim");

    db::Tabela& plano = *s.Fonte.TabPlano;
    // Column 1 of the sheet holds the reduced number, while the journal refers to accounts by
    // code, so each row goes through the chart to find its key in the sums.
    plano.Index("Reduzido");
    int analiticas = 0, comMovimento = 0;
    int r = 2;
    // The loop stops at the first row with an empty column 1 and leaves r there; the checks after
    // the loop read that row as the closing line.
    for (; !g.TextSRC(2, r, 1).empty(); ++r) {
        if (g.TextSRC(2, r, 2) != "A") continue;
        plano.Seek("=", {db::Valor(g.TextSRC(2, r, 1))});
        ASSERT_FALSE(plano.NoMatch());
        const long codigo = static_cast<long>(plano.Campo(pl::Codigo).ComoLong());
        // An account without posted lines gets 0 from the map, so its row is still checked,
        // against its opening balance alone.
        const double d = debitos[codigo], c = creditos[codigo];
        const bool devedora = plano.Campo(pl::Natureza).ComoTexto() == "D";
        // With an opening of 100, debits of 30 and credits of 10, a debit-nature account ends at
        // 120 and a credit-nature one at 80.
        const double saldo = plano.Campo(pl::SaldoInicial).ComoDouble() + (devedora ? d - c : c - d);
        EXPECT_NEAR(g.NumberSRC(2, r, 12), saldo, 0.005) << g.TextSRC(2, r, 4);
        EXPECT_NEAR(g.NumberSRC(2, r, 7), d, 0.005) << g.TextSRC(2, r, 4);
        EXPECT_NEAR(g.NumberSRC(2, r, 9), c, 0.005) << g.TextSRC(2, r, 4);
        ++analiticas;
        if (d != 0 || c != 0) ++comMovimento;
    }
    EXPECT_GT(analiticas, 10);
    EXPECT_GT(comMovimento, 3);
    // the last line checks the groups against each other
    EXPECT_EQ(g.TextSRC(2, r, 5), "Saldo das Contas (Devedoras / Credoras)");
    EXPECT_EQ(g.TextSRC(2, r, 12), "Ok");
}

}  // namespace
}  // namespace ledra

namespace ledra {
namespace {

// The centre lines under each analytic account of the trial balance by centre add up to it.
TEST(BalanceteDemo, CentrosSomamAConta) {
    teste::SessaoDemo demo(12, 400);
    Sessao& s = demo.S();
    ProgressoRoteiro progresso;
    s.BarraProgresso = &progresso;
    const std::string ano = std::to_string(demo.Ano());
    JanelaModelo janela(130, TituloJanelaModelo(130), ModeloInternoCcuBalancete());
    teste::AcoesParametros acoes;
    ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(130), acoes);
    acoes.parametros = [&s, &ano] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.DataInicial = "01/01/" + ano;
        p.DataFinal = "31/12/" + ano;
        s.Confirmado = true;
    };
    ASSERT_TRUE(shell.Carrega());
    shell.Ativa();
    shell.MontaRelatorio = MontaCcuBalancete;
    // Must be set before the run: centre lines add rows, and a sheet cut short could leave an
    // account without some of its centres.
    s.MaxLinhasRelatorio = 16000;
    shell.ExecutaRelatorio();
    planilha::Pasta& g = janela.Grade();
    ASSERT_EQ(g.TextSRC(3, 2, 1), "Sim");
    int contasComCentros = 0;
    const int ultima = g.MaxRowS(2);
    for (int r = 2; r <= ultima; ++r) {
        // The test for the last row comes before the look at row r + 1. A filled column 1 there
        // means another account follows, so this one has no centre lines.
        if (g.TextSRC(2, r, 2) != "A" || r == ultima || !g.TextSRC(2, r + 1, 1).empty()) continue;
        double soma[4] = {0, 0, 0, 0};
        int k = r + 1;
        // Centre lines have an empty column 1 and a filled column 4. The closing line also has no
        // account number, so its text is excluded by name.
        for (; k <= ultima && g.TextSRC(2, k, 1).empty() && !g.TextSRC(2, k, 4).empty() &&
               g.TextSRC(2, k, 5) != "Saldo das Contas (Devedoras / Credoras)";
             ++k) {
            soma[0] += g.NumberSRC(2, k, 6);
            soma[1] += g.NumberSRC(2, k, 7);
            soma[2] += g.NumberSRC(2, k, 9);
            soma[3] += g.NumberSRC(2, k, 12);
        }
        // No centre line was taken, so the zero sums say nothing about this account.
        if (k == r + 1) continue;
        ++contasComCentros;
        EXPECT_NEAR(soma[0], g.NumberSRC(2, r, 6), 0.005) << g.TextSRC(2, r, 4);
        EXPECT_NEAR(soma[1], g.NumberSRC(2, r, 7), 0.005) << g.TextSRC(2, r, 4);
        EXPECT_NEAR(soma[2], g.NumberSRC(2, r, 9), 0.005) << g.TextSRC(2, r, 4);
        EXPECT_NEAR(soma[3], g.NumberSRC(2, r, 12), 0.005) << g.TextSRC(2, r, 4);
    }
    // Without this the test would pass on a sheet that lists no centres at all.
    EXPECT_GT(contasComCentros, 0);
}

}  // namespace
}  // namespace ledra
