// The legal books on paper: a year's trial balance and a month's journal of the demo company,
// laid out by the pagination, carry on every page the columns that say which account or which
// entry the amounts belong to: each page can be read alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "models/JanelaModelo.h"
#include "models/Parametros.h"
#include "platform/Progresso.h"
#include "platform/workbook/Impressao.h"
#include "platform/workbook/Pasta.h"
#include "reports/JanelaRelatorio.h"
#include "reports/Livros.h"
#include "shell/TiposModelo.h"
#include "support/LivrosTeste.h"
#include "support/SessaoDemoTeste.h"

namespace ledra {
namespace {

struct Livro {
    int id;
    std::function<std::shared_ptr<planilha::Pasta>()> modelo;
    void (*construtor)(ShellRelatorio&, long&);
    const char* inicio;
    const char* fim;
    std::set<int> identificam;  // the columns that name the account or the entry
};

TEST(LivrosNoPapel, CadaPaginaTrazAContaOuOLancamento) {
    teste::SessaoDemo demo(12, 400);
    Sessao& s = demo.S();
    ProgressoRoteiro progresso;
    s.BarraProgresso = &progresso;
    s.MaxLinhasRelatorio = 16000;
    const Livro livros[] = {
        {116, ModeloInternoBalancete, MontaBalancete, "01/01/", "31/12/", {1, 4, 5}},
        {111, ModeloInternoDiario, MontaDiario, "01/03/", "31/03/", {1, 2, 7}},
    };
    for (const Livro& l : livros) {
        SCOPED_TRACE(l.id);
        const std::string ano = std::to_string(demo.Ano());
        JanelaModelo janela(l.id, TituloJanelaModelo(l.id), l.modelo());
        teste::AcoesParametros acoes;
        ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(l.id), acoes);
        acoes.parametros = [&] {
            ParametrosRelatorio& p = s.ParametrosRelatorio;
            p.OpcoesRelatorio.fill(0);
            p.SelecaoContas = 1;
            p.SelecaoLotes = 1;
            p.DataInicial = l.inicio + ano;
            p.DataFinal = l.fim + ano;
            p.DataAcumulado = l.inicio + ano;
            s.Confirmado = true;
        };
        ASSERT_TRUE(shell.Carrega());
        shell.Ativa();
        shell.MontaRelatorio = l.construtor;
        shell.ExecutaRelatorio();
        const planilha::Pasta& g = janela.Grade();
        ASSERT_EQ(g.TextSRC(3, 2, 1), "Sim");
        ASSERT_GT(g.MaxRowS(2), 50);

        EXPECT_TRUE(g.ImpressaoS(2).paisagem);
        const planilha::Paginacao paginas(g, 2);
        ASSERT_GT(paginas.NumPaginas(), 1);
        for (int n = 1; n <= paginas.NumPaginas(); ++n) {
            SCOPED_TRACE(n);
            const planilha::Pagina p = paginas.PaginaN(n);
            std::set<int> colunas;
            for (const auto& c : p.colunas) colunas.insert(c.indice);
            for (int c : l.identificam) EXPECT_TRUE(colunas.count(c)) << "coluna " << c;
        }
    }
}

// Every built-in model whose columns do not fit a portrait page prints landscape with all its
// columns in one page's width; the ones that fit stay portrait at full size.
TEST(LivrosNoPapel, ModelosInternosNumaPaginaDeLargura) {
    const struct {
        int id;
        std::shared_ptr<planilha::Pasta> (*modelo)();
        bool paisagem;
    } modelos[] = {
        {111, ModeloInternoDiario, true},         {112, ModeloInternoRazao, true},
        {113, ModeloInternoLivroCaixa, true},     {114, ModeloInternoExtrato, true},
        {115, ModeloInternoLalur, true},          {116, ModeloInternoBalancete, true},
        {117, ModeloInternoBalanco, true},        {118, ModeloInternoLucroPrejuizo, true},
        {119, ModeloInternoCcuResultado, true},   {121, ModeloInternoAnalitico, true},
        {127, ModeloInternoCcuDirf, false},       {128, ModeloInternoCcuRazao, true},
        {129, ModeloInternoCcuDemonstra, true},   {130, ModeloInternoCcuBalancete, true},
        {131, ModeloInternoCcuGerencial, true},   {132, ModeloInternoCcuLancamento, true},
        {141, ModeloInternoCcuPrevisao, true},
    };
    for (const auto& m : modelos) {
        SCOPED_TRACE(m.id);
        const std::shared_ptr<planilha::Pasta> g = m.modelo();
        const planilha::ConfiguracaoImpressao& cfg = g->ImpressaoS(kFolhaEstrutura);
        EXPECT_EQ(cfg.paisagem, m.paisagem);
        EXPECT_EQ(cfg.ajustaPaginas, m.paisagem);
        if (m.paisagem) { EXPECT_EQ(cfg.paginasLargura, 1); }
        // on the paper it takes, every column is on the first page, at full size when portrait
        const planilha::Paginacao paginas(*g, kFolhaEstrutura);
        const planilha::Pagina primeira = paginas.PaginaN(1);
        EXPECT_EQ(static_cast<int>(primeira.colunas.size()), g->FolhaN(kFolhaEstrutura).maxColuna);
        if (!m.paisagem) { EXPECT_DOUBLE_EQ(paginas.Escala(), 1.0); }
    }
}

// The management report by centre of the demo's December after the year's closing: the result
// groups close at 0 in every centre (what is left of their sums is a float residue of 0), and a
// group closing at 0 gives its lines no shares.
TEST(LivrosNoPapel, GerencialDeDezembroAposOEncerramento) {
    teste::SessaoDemo demo(12, 400);
    Sessao& s = demo.S();
    ASSERT_TRUE(demo.ApuraExercicio()) << ::testing::PrintToString(demo.mensagens.Numeros());
    demo.mensagens.Limpa();
    ProgressoRoteiro progresso;
    s.BarraProgresso = &progresso;
    s.MaxLinhasRelatorio = 16000;
    const std::string ano = std::to_string(demo.Ano());
    JanelaModelo janela(131, TituloJanelaModelo(131), ModeloInternoCcuGerencial());
    teste::AcoesParametros acoes;
    ShellRelatorio shell(s, janela, *TipoJanelaRelatorioDe(131), acoes);
    acoes.parametros = [&] {
        ParametrosRelatorio& p = s.ParametrosRelatorio;
        p.DataInicial = "01/12/" + ano;
        p.DataFinal = "31/12/" + ano;
        s.Confirmado = true;
    };
    ASSERT_TRUE(shell.Carrega());
    shell.Ativa();
    shell.MontaRelatorio = MontaCcuGerencial;
    shell.ExecutaRelatorio();
    const planilha::Pasta& g = janela.Grade();
    ASSERT_EQ(g.TextSRC(3, 2, 1), "Sim") << ::testing::PrintToString(demo.mensagens.Numeros());
    // every result account closed into the result in every centre: its group closes at 0 there
    int conferidas = 0, comValor = 0;
    for (int r = 2; r <= g.MaxRowS(2); ++r) {
        const std::string conta = g.TextSRC(2, r, 4);
        if (conta.empty() || conta[0] < '3' || conta[0] > '9' || g.TextSRC(2, r, 2).empty()) continue;
        ++conferidas;
        if (g.NumberSRC(2, r, 7) != 0 || g.NumberSRC(2, r, 9) != 0) ++comValor;
        EXPECT_EQ(g.NumberSRC(2, r, 8), 0) << "linha " << r << " conta " << conta;
        EXPECT_EQ(g.NumberSRC(2, r, 10), 0) << "linha " << r << " conta " << conta;
    }
    EXPECT_GT(conferidas, 20);
    EXPECT_GT(comValor, 20);
}

}  // namespace
}  // namespace ledra
