// The legal books on paper: a year's trial balance and a month's journal of the demo company,
// laid out by the pagination, carry on every page the columns that say which account or which
// entry the amounts belong to: each page can be read alone.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "models/JanelaModelo.h"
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

}  // namespace
}  // namespace ledra
