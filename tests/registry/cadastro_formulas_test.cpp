// The user formulas registry on the demo root: the write rule (a record per code while one text
// is not empty, the other text stored empty rather than Null, unchanged text writes nothing,
// texts cut to 50), the explanation order and back, and the pick.
#include "registry/CadastroFormulas.h"

#include "data/CamposTabelas.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/SessaoDemoTeste.h"

#include <gtest/gtest.h>

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

class CadastroFormulasTeste : public ::testing::Test {
protected:
    teste::SessaoDemo demo;
    Sessao& s = demo.S();
    void SetUp() override {
        db::Tabela& t = *s.TabFormulas;
        t.Index("PrimaryKey");
        while (!t.Vazia()) {
            t.MoveFirst();
            t.Delete();
        }
    }
    // Field values of a code, or "(nenhum)".
    std::string Registro(long codigo) {
        db::Tabela& t = *s.TabFormulas;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        if (t.NoMatch()) return "(nenhum)";
        return (t.Campo(campos::Formulas::Descricao).Nulo() ? "<null>"
                                                            : t.Campo(campos::Formulas::Descricao).ComoTexto()) +
               "|" +
               (t.Campo(campos::Formulas::Texto2).Nulo() ? "<null>" : t.Campo(campos::Formulas::Texto2).ComoTexto());
    }
};

TEST_F(CadastroFormulasTeste, RegraDeGravacao) {
    CadastroFormulas c(s);
    EXPECT_EQ(c.GravaTexto(7, 2, "  C001 + C002 ", "", ""), "C001 + C002");
    EXPECT_EQ(Registro(7), "C001 + C002|");
    EXPECT_EQ(c.GravaTexto(7, 3, "Soma", "", "C001 + C002"), "Soma");
    EXPECT_EQ(Registro(7), "C001 + C002|Soma");
    // Emptying one text keeps the record; emptying both deletes it.
    EXPECT_EQ(c.GravaTexto(7, 2, "", "C001 + C002", "Soma"), "");
    EXPECT_EQ(Registro(7), "|Soma");
    EXPECT_EQ(c.GravaTexto(7, 3, "   ", "Soma", ""), "");
    EXPECT_EQ(Registro(7), "(nenhum)");
    // An empty text that meets no record writes nothing.
    EXPECT_EQ(c.GravaTexto(8, 2, " ", "x", ""), "x");
    EXPECT_EQ(Registro(8), "(nenhum)");
    // 51 characters are cut to 50.
    const std::string longo(51, 'A');
    EXPECT_EQ(c.GravaTexto(9, 3, longo, "", ""), longo.substr(0, 50));
    EXPECT_EQ(Registro(9), "|" + longo.substr(0, 50));
    EXPECT_EQ(c.Carrega()[8].explicativo, longo.substr(0, 50));
}

TEST_F(CadastroFormulasTeste, OrdemPorExplicativoEVolta) {
    std::vector<CadastroFormulas::Linha> linhas(999);
    for (long c = 1; c <= 999; ++c) linhas[static_cast<size_t>(c - 1)].codigo = c;
    linhas[4] = {5, "F5", "banana"};
    linhas[1] = {2, "F2", "Abacate"};
    linhas[8] = {9, "F9", "caju"};
    int ordem = 1;
    CadastroFormulas::Ordena(linhas, ordem);
    EXPECT_EQ(ordem, 3);
    EXPECT_EQ(linhas[0].codigo, 2);
    EXPECT_EQ(linhas[1].codigo, 5);
    EXPECT_EQ(linhas[2].codigo, 9);
    EXPECT_TRUE(linhas[3].formula.empty());
    CadastroFormulas::Ordena(linhas, ordem);
    EXPECT_EQ(ordem, 1);
    for (long c = 1; c <= 999; ++c) ASSERT_EQ(linhas[static_cast<size_t>(c - 1)].codigo, c);
}

TEST_F(CadastroFormulasTeste, SelecaoDevolveOsItensEmOrdemDeFaixa) {
    CadastroFormulas c(s);
    EXPECT_TRUE(c.Seleciona({{4, "A+B", ""}, {2, "C", ""}, {9, "", ""}}));
    EXPECT_EQ(s.ItensSelecionados, (std::vector<std::string>{"D004A+B", "D002C", "D009"}));
    EXPECT_EQ(s.RetornoSelecao, "D004A+B");
    EXPECT_EQ(s.IndiceSelecao, 9);
    std::vector<CadastroFormulas::Linha> muitas(949);
    EXPECT_FALSE(c.Seleciona(muitas));
    EXPECT_EQ(demo.mensagens.chamadas.back().numero, 1350);
}

}  // namespace
}  // namespace ledra
