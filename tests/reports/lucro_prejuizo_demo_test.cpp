// The profit and loss statement of the demo company (a year of posted entries) closed more than
// once: with the balance before the closing, each result account shows what the closings inside
// the period took out of it, which is what it moved, from the posted lines alone, over the
// stretch those closings cover.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "models/JanelaModelo.h"
#include "platform/Progresso.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/LivrosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

TEST(LucroPrejuizoDemo, SaldoAntesDaApuracaoSomaAsApuracoesDoPeriodo) {
    struct Caso {
        const char* nome;
        std::vector<int> apuracoes;
        int inicio, fim;            // the report's months
        int trechoDe, trechoAte;    // the months the period's closings cover; 0: none
    };
    const std::vector<int> mensais = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<Caso> casos = {
        {"trimestral, o ano", {3, 6, 9, 12}, 1, 12, 1, 12},
        {"trimestral, abril a junho", {3, 6, 9, 12}, 4, 6, 4, 6},
        {"mensal, o ano", mensais, 1, 12, 1, 12},
        {"mensal, abril a junho", mensais, 4, 6, 4, 6},
        {"31/03 e 31/12, o ano", {3, 12}, 1, 12, 1, 12},
        {"31/03 e 31/12, abril a junho", {3, 12}, 4, 6, 0, 0},
    };
    // one demo company for each way of closing, both ranges on it
    for (size_t i = 0; i < casos.size(); i += 2) {
        teste::SessaoDemo demo(12, 300);
        Sessao& s = demo.S();
        demo.mensagens.respostaPadrao = RespostaSim;
        ProgressoRoteiro progresso;
        s.BarraProgresso = &progresso;
        s.MaxLinhasRelatorio = 16000;
        ASSERT_TRUE(demo.ContabilizaMesAtual());
        for (int mes : casos[i].apuracoes) ASSERT_TRUE(demo.ApuraMes(mes)) << mes;

        for (size_t k = i; k < i + 2; ++k) {
            const Caso& c = casos[k];
            SCOPED_TRACE(c.nome);
            const std::map<std::string, double> esperado =
                c.trechoDe ? demo.MovimentoSemApuracao(c.trechoDe, c.trechoAte) : std::map<std::string, double>{};
            const std::string ano = std::to_string(demo.Ano());
            JanelaModelo janela(118, TituloJanelaModelo(118), ModeloInternoLucroPrejuizo());
            teste::AcoesParametros acoes;
            ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(118), acoes);
            acoes.parametros = [&] {
                ParametrosRelatorio& p = s.ParametrosRelatorio;
                p.OpcoesRelatorio.fill(0);
                p.SelecaoContas = 1;
                p.DataInicial = "01/" + std::string(c.inicio < 10 ? "0" : "") + std::to_string(c.inicio) + "/" + ano;
                p.DataFinal = (c.fim == 12 ? "31/12/" : "30/06/") + ano;
                // as a new user gets them: the result groups before the closing
                p.SaldoAntesApuracao.fill(1);
                p.SaldoAntesApuracao[1] = p.SaldoAntesApuracao[2] = 0;
                s.Confirmado = true;
            };
            ASSERT_TRUE(shell.Carrega());
            shell.Ativa();
            shell.MontaRelatorio = MontaLucroPrejuizo;
            shell.ExecutaRelatorio();
            planilha::Pasta& g = janela.Grade();
            ASSERT_EQ(g.TextSRC(3, 2, 1), "Sim");

            // each group's own line against its analytic accounts, an account of the other
            // nature taken off as the summing takes it
            std::map<char, double> grupos;
            std::map<char, std::vector<std::pair<std::string, double>>> analiticas;
            std::map<char, std::string> naturezas;
            int resultado = 0;
            for (int r = 2; !g.TextSRC(2, r, 4).empty(); ++r) {
                const std::string conta = g.TextSRC(2, r, 4);
                if (conta[0] < '3') continue;
                if (conta.size() == 1) {
                    grupos[conta[0]] = g.NumberSRC(2, r, 7);
                    naturezas[conta[0]] = g.TextSRC(2, r, 3);
                }
                if (g.TextSRC(2, r, 2) != "A") continue;
                const double v = g.NumberSRC(2, r, 6);
                const auto e = esperado.find(conta);
                EXPECT_NEAR(v, e == esperado.end() ? 0.0 : e->second, 0.005) << conta;
                analiticas[conta[0]].push_back({g.TextSRC(2, r, 3), v});
                if (v != 0) ++resultado;
            }
            std::map<char, double> somaDosGrupos;
            for (const auto& [grupo, contas] : analiticas)
                for (const auto& [natureza, v] : contas) somaDosGrupos[grupo] += natureza == naturezas[grupo] ? v : -v;
            EXPECT_EQ(resultado > 0, c.trechoDe != 0);
            ASSERT_FALSE(grupos.empty());
            for (const auto& [grupo, total] : grupos) EXPECT_NEAR(total, somaDosGrupos[grupo], 0.005) << grupo;
        }
    }
}

}  // namespace
}  // namespace ledra
