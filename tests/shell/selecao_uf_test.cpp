// The state picker's rules: the list in the recordset's order, the start row from the caller's
// text or the remembered row, and the pick text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/db/Db.h"
#include "shell/SelecaoUF.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

class SelecaoUFTeste : public teste::EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        db::Tabela& t = *sessao->TabEstados;
        Esvazia(t);
        // primary-key order differs from abbreviation order
        Insere(t, {{campos::Estados::Codigo, db::Valor(1)},
                   {campos::Estados::UF, db::Valor("SP")},
                   {campos::Estados::Nome, db::Valor("São Paulo")}});
        Insere(t, {{campos::Estados::Codigo, db::Valor(2)},
                   {campos::Estados::UF, db::Valor("BA")},
                   {campos::Estados::Nome, db::Valor("Bahia")}});
        Insere(t, {{campos::Estados::Codigo, db::Valor(3)},
                   {campos::Estados::UF, db::Valor("RJ")},
                   {campos::Estados::Nome, db::Valor("Rio de Janeiro")}});
        Insere(t, {{campos::Estados::Codigo, db::Valor(4)},
                   {campos::Estados::UF, db::Valor("AC")},
                   {campos::Estados::Nome, db::Valor("Acre")}});
        t.Index("PrimaryKey");
    }
    std::unique_ptr<SelecaoUF> Abre(const std::string& texto) {
        sessao->RetornoSelecao = texto;
        auto s = std::make_unique<SelecaoUF>(*sessao);
        s->Carrega();
        return s;
    }
    static int LinhaAtiva(SelecaoUF& s) {
        int r = 0, c = 0;
        s.Grade().GetActiveCell(r, c);
        return r;
    }
};

TEST_F(SelecaoUFTeste, ListaNaOrdemDoIndiceAtual) {
    auto s = Abre("");
    ASSERT_EQ(s->Linhas(), 4);
    EXPECT_EQ(s->Grade().TextRC(1, 1), "SP");
    EXPECT_EQ(s->Grade().TextRC(2, 2), "- Bahia");
    EXPECT_TRUE(s->Grade().ColHidden(3));
    EXPECT_TRUE(s->Grade().RowMode());

    // after a lookup by abbreviation the recordset is in abbreviation order
    ASSERT_TRUE(LocalizaEstado(*sessao, 2, 0, "RJ", true));
    auto u = Abre("");
    EXPECT_EQ(u->Grade().TextRC(1, 1), "AC");
    EXPECT_EQ(u->Grade().TextRC(4, 1), "SP");
}

TEST_F(SelecaoUFTeste, ComecaNoEstadoDoChamador) {
    auto s = Abre("ba");
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
    EXPECT_EQ(s->LinhaInicial(), 2);
    EXPECT_EQ(LinhaAtiva(*s), 2);
    // the caller may hand the whole cell text
    auto t = Abre("RJ - Rio de Janeiro");
    EXPECT_EQ(t->LinhaInicial(), 3);
}

TEST_F(SelecaoUFTeste, SemEstadoConhecidoUsaALinhaLembradaCortada) {
    struct Caso {
        std::string texto;
        long lembrada;
        int esperada;
    };
    for (const Caso& c : std::vector<Caso>{{"", 0, 1}, {"XX", 3, 3}, {"", 99, 4}, {"b", -2, 1}}) {
        SCOPED_TRACE(c.texto + " " + std::to_string(c.lembrada));
        sessao->LinhaPorFormulario[SelecaoUF::kIdJanela] = c.lembrada;
        auto s = Abre(c.texto);
        EXPECT_EQ(s->LinhaInicial(), c.esperada);
    }
}

TEST_F(SelecaoUFTeste, EscolhaDevolveSiglaTracoENome) {
    auto s = Abre("ba");
    ASSERT_TRUE(s->Escolhe());
    EXPECT_EQ(sessao->RetornoSelecao, "BA - Bahia");
    EXPECT_EQ(sessao->LinhaPorFormulario[SelecaoUF::kIdJanela], 0);  // not remembered
}

// The right button on a row of the grid: above the list the first state, past row 16,300 the
// last, in the empty space just below the list nothing (and the cursor stays on its row).
TEST_F(SelecaoUFTeste, BotaoDireitoPorLinha) {
    struct Caso {
        int linha;
        const char* escolha;  // empty: nothing picked
    };
    for (const Caso& c : std::vector<Caso>{{0, "SP - São Paulo"},
                                           {-3, "SP - São Paulo"},
                                           {2, "BA - Bahia"},
                                           {4, "AC - Acre"},
                                           {5, ""},
                                           {40, ""},
                                           {16300, ""},
                                           {16301, "AC - Acre"},
                                           {20000, "AC - Acre"}}) {
        SCOPED_TRACE(c.linha);
        auto s = Abre("rj");
        ASSERT_EQ(LinhaAtiva(*s), 3);
        EXPECT_EQ(s->EscolheNaLinha(c.linha), *c.escolha != 0);
        EXPECT_EQ(sessao->RetornoSelecao, c.escolha);
        if (!*c.escolha) { EXPECT_EQ(LinhaAtiva(*s), 3); }
    }
}

TEST_F(SelecaoUFTeste, TabelaVaziaNaoEscolheNada) {
    Esvazia(*sessao->TabEstados);
    auto s = Abre("SP");
    EXPECT_EQ(s->Linhas(), 0);
    EXPECT_FALSE(s->Escolhe());
    EXPECT_FALSE(s->EscolheNaLinha(1));
    EXPECT_TRUE(sessao->RetornoSelecao.empty());
}

}  // namespace
}  // namespace ledra
