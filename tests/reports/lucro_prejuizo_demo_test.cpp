// The profit and loss statement of the demo company (a year of posted entries) closed in several
// ways: with the balance before the closing, each result account shows what it moved over the
// report's own months, the closings' entries left out, whichever closings the year holds; where
// the range starts after a closing and ends on one, that is what those closings took out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Contabiliza.h"
#include "core/Datas.h"
#include "data/CamposTabelas.h"
#include "models/JanelaModelo.h"
#include "platform/db/Db.h"
#include "platform/text/Formato.h"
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
        int trechoDe, trechoAte;    // the months the figures cover
    };
    const std::vector<int> mensais = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<Caso> casos = {
        {"trimestral, o ano", {3, 6, 9, 12}, 1, 12, 1, 12},
        {"trimestral, abril a junho", {3, 6, 9, 12}, 4, 6, 4, 6},
        {"mensal, o ano", mensais, 1, 12, 1, 12},
        {"mensal, abril a junho", mensais, 4, 6, 4, 6},
        {"31/03 e 31/12, o ano", {3, 12}, 1, 12, 1, 12},
        // no closing inside the range: the range's own movement all the same
        {"31/03 e 31/12, abril a junho", {3, 12}, 4, 6, 4, 6},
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
            const std::map<std::string, double> esperado = demo.MovimentoSemApuracao(c.trechoDe, c.trechoAte);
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
            EXPECT_GT(resultado, 0);
            ASSERT_FALSE(grupos.empty());
            for (const auto& [grupo, total] : grupos) EXPECT_NEAR(total, somaDosGrupos[grupo], 0.005) << grupo;
        }
    }
}

// ---- every row of the statement against the range's own movement

namespace campos = db::campos;

struct LinhaLucro {
    std::string conta, tipo, natureza;
    double valor = 0;
};

// The statement of months `inicio` to `fim` with the result groups before the closing (the groups
// of assets and liabilities at their balances), options as `opcoes` sets them: every row written.
std::vector<LinhaLucro> RodaLucroPrejuizo(teste::SessaoDemo& demo, int inicio, int fim,
                                          const std::function<void(ParametrosRelatorio&)>& opcoes = {}) {
    Sessao& s = demo.S();
    const std::string ano = std::to_string(demo.Ano());
    JanelaModelo janela(118, TituloJanelaModelo(118), ModeloInternoLucroPrejuizo());
    teste::AcoesParametros acoes;
    ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(118), acoes);
    acoes.parametros = [&] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.OpcoesRelatorio.fill(0);
        p.SelecaoContas = 1;
        p.DataInicial = "01/" + Format(inicio, "00") + "/" + ano;
        p.DataFinal = Format(UltimoDiaMes(Format(fim, "00") + "/" + ano), "00") + "/" + Format(fim, "00") + "/" + ano;
        p.SaldoAntesApuracao.fill(1);
        p.SaldoAntesApuracao[1] = p.SaldoAntesApuracao[2] = 0;
        if (opcoes) opcoes(p);
        s.Confirmado = true;
    };
    std::vector<LinhaLucro> linhas;
    if (!shell.Carrega()) return linhas;
    shell.Ativa();
    shell.MontaRelatorio = MontaLucroPrejuizo;
    shell.ExecutaRelatorio();
    planilha::Pasta& g = janela.Grade();
    if (g.TextSRC(3, 2, 1) != "Sim") return linhas;
    for (int r = 2; !g.TextSRC(2, r, 4).empty(); ++r) {
        LinhaLucro l{g.TextSRC(2, r, 4), g.TextSRC(2, r, 2), g.TextSRC(2, r, 3), 0};
        l.valor = g.NumberSRC(2, r, l.tipo == "A" ? 6 : 7);
        linhas.push_back(l);
    }
    return linhas;
}

long CodigoDaConta(teste::SessaoDemo& demo, const std::string& descricao) {
    const std::string conta = demo.ContaDoPlano(descricao);
    db::Tabela& p = *demo.S().Fonte.TabPlano;
    p.Index("Conta");
    p.Seek("=", {db::Valor(conta)});
    return p.NoMatch() ? 0 : static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong());
}

// An entry of batch 995 (after the month's closing) written and posted.
void LancamentoAposApuracao(Sessao& s, int mes, int dia, long debite, long credite, double valor) {
    namespace lan = campos::Lancamentos;
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.AddNew();
    t.Define(lan::Mes, db::Valor(mes));
    t.Define(lan::Dia, db::Valor(dia));
    t.Define(lan::Lote, db::Valor(995));
    t.Define(lan::Documento, db::Valor(""));
    t.Define(lan::DebCred, db::Valor("A"));
    t.Define(lan::Debite, db::Valor(debite));
    t.Define(lan::HstDebi1, db::Valor("Juros creditados após a apuração"));
    t.Define(lan::HstDebi2, db::Valor(""));
    t.Define(lan::CentroDebi, db::Valor("N"));
    t.Define(lan::Credite, db::Valor(credite));
    t.Define(lan::HstCred1, db::Valor("Juros creditados após a apuração"));
    t.Define(lan::HstCred2, db::Valor(""));
    t.Define(lan::CentroCred, db::Valor("N"));
    t.Define(lan::Valor, db::Valor(valor));
    t.Define(lan::Usuario, db::Valor("0001"));
    t.Define(lan::Contabilizado, db::Valor("N"));
    t.Define(lan::Deletado, db::Valor("N"));
    t.Define(lan::Participante, db::Valor(0));
    t.Update();
    t.IrPara(t.UltimoIncluido());
    FalhaSaldos falha;
    ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
}

TEST(LucroPrejuizoDemo, SaldoAntesDaApuracaoEOMovimentoDoProprioPeriodo) {
    struct Livro {
        const char* nome;
        std::vector<int> apuracoes;
        bool aposApuracao = false;  // batch 995 on a revenue account after the closings of 31/03 and 30/06
    };
    struct Trecho {
        int inicio, fim;
    };
    const std::vector<Livro> livros = {
        {"apurado só em 31/12", {12}},
        {"apurado em 31/03 e 31/12", {3, 12}},
        {"apurado por trimestre", {3, 6, 9, 12}},
        {"apurado por mês", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"apurado por trimestre, lote 995 depois de 31/03 e de 30/06", {3, 6, 9, 12}, true},
    };
    const std::vector<Trecho> trechos = {{1, 12}, {4, 6}, {5, 12}, {2, 12}};
    for (const Livro& livro : livros) {
        SCOPED_TRACE(livro.nome);
        teste::SessaoDemo demo(12, 300);
        Sessao& s = demo.S();
        demo.mensagens.respostaPadrao = RespostaSim;
        ProgressoRoteiro progresso;
        s.BarraProgresso = &progresso;
        s.MaxLinhasRelatorio = 16000;
        ASSERT_TRUE(demo.ContabilizaMesAtual());
        for (int mes : livro.apuracoes) {
            ASSERT_TRUE(demo.ApuraMes(mes)) << mes;
            if (livro.aposApuracao && (mes == 3 || mes == 6)) {
                const long caixa = CodigoDaConta(demo, "Caixa geral"), juros = CodigoDaConta(demo, "Juros recebidos");
                ASSERT_TRUE(caixa && juros);
                LancamentoAposApuracao(s, mes, mes == 3 ? 31 : 30, caixa, juros, mes == 3 ? 1234.56 : 789.01);
                if (HasFatalFailure()) return;
            }
        }
        for (const Trecho& t : trechos) {
            SCOPED_TRACE(Format(t.inicio, "00") + " a " + Format(t.fim, "00"));
            const std::map<std::string, double> esperado = demo.MovimentoDoTrecho(t.inicio, t.fim);
            const std::vector<LinhaLucro> linhas = RodaLucroPrejuizo(demo, t.inicio, t.fim);
            int resultado = 0, sinteticas = 0;
            for (const LinhaLucro& l : linhas) {
                if (l.conta[0] < '3') continue;
                EXPECT_NEAR(l.valor, esperado.at(l.conta), 0.005) << l.conta;
                if (l.valor != 0) ++(l.tipo == "A" ? resultado : sinteticas);
            }
            EXPECT_GT(resultado, 10);
            EXPECT_GT(sinteticas, 5);
            if (livro.aposApuracao) {
                // what was credited after the closing of 31/03 belongs to March, that of 30/06 to June
                // (the account has no other debits: its line holds at least those credits)
                const std::string juros = demo.ContaDoPlano("Juros recebidos");
                double lote995 = 0;
                if (t.inicio <= 3) lote995 += 1234.56;
                if (t.inicio <= 6) lote995 += 789.01;
                const auto l = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaLucro& x) { return x.conta == juros; });
                ASSERT_NE(l, linhas.end());
                EXPECT_GE(l->valor, lote995 - 0.005);
            }
        }
    }
}

// Options 3 (a synthetic branch of value 0 left out), 6 (an analytic account that did not move
// and shows 0 left out) and 7 (an analytic account that did not move left out) judge the figure
// the statement shows: on a year closed only on 31/12, April to June keeps every branch that
// moved in those months.
TEST(LucroPrejuizoDemo, OpcoesJulgamOValorDoProprioPeriodo) {
    teste::SessaoDemo demo(12, 300);
    Sessao& s = demo.S();
    demo.mensagens.respostaPadrao = RespostaSim;
    ProgressoRoteiro progresso;
    s.BarraProgresso = &progresso;
    s.MaxLinhasRelatorio = 16000;
    ASSERT_TRUE(demo.ContabilizaMesAtual());
    ASSERT_TRUE(demo.ApuraMes(12));
    const int inicio = 4, fim = 6;

    // the accounts with debits or credits in the months, by the posted lines
    std::set<std::string> moveram;
    {
        namespace lan = campos::Lancamentos;
        std::set<long> codigos;
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const long long mes = t.Campo(lan::Mes).ComoLong();
            if (t.Campo(lan::Contabilizado).ComoTexto() != "S" || mes < inicio || mes > fim) continue;
            codigos.insert(static_cast<long>(t.Campo(lan::Debite).ComoLong()));
            codigos.insert(static_cast<long>(t.Campo(lan::Credite).ComoLong()));
        }
        db::Tabela& p = *s.Fonte.TabPlano;
        p.Index("Conta");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext())
            if (codigos.count(static_cast<long>(p.Campo(campos::Plano::Codigo).ComoLong())))
                moveram.insert(p.Campo(campos::Plano::Conta).ComoTexto());
    }
    const std::vector<LinhaLucro> todas = RodaLucroPrejuizo(demo, inicio, fim);
    ASSERT_FALSE(todas.empty());
    struct Caso {
        const char* nome;
        bool op3, op6, op7;
    };
    for (const Caso& k : {Caso{"3", true, false, false}, Caso{"3 e 6", true, true, false}, Caso{"7", false, false, true}}) {
        SCOPED_TRACE(k.nome);
        std::vector<std::string> esperadas;
        std::string podado;
        for (const LinhaLucro& l : todas) {
            if (k.op3 && l.conta.size() > 1) {
                if (!podado.empty() && l.conta.rfind(podado, 0) == 0) continue;
                if (l.tipo == "S" && l.valor == 0) {
                    podado = l.conta + ".";
                    continue;
                }
            }
            if (l.tipo == "A" && (k.op6 || k.op7)) {
                const bool moveu = moveram.count(l.conta) > 0;
                if (k.op6 ? !(moveu || l.valor != 0) : !moveu) continue;
            }
            esperadas.push_back(l.conta);
        }
        std::vector<std::string> escritas;
        for (const LinhaLucro& l : RodaLucroPrejuizo(demo, inicio, fim, [&](ParametrosRelatorio& p) {
                 p.OpcoesRelatorio[3] = k.op3;
                 p.OpcoesRelatorio[6] = k.op6;
                 p.OpcoesRelatorio[7] = k.op7;
             }))
            escritas.push_back(l.conta);
        EXPECT_EQ(escritas, esperadas);
        // result accounts that moved in the months stay
        EXPECT_GT(std::count_if(escritas.begin(), escritas.end(), [](const std::string& c) { return c[0] >= '3'; }), 20);
    }
}

}  // namespace
}  // namespace ledra
