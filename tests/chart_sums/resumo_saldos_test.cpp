// The opening balances of the main groups and the line under them.
#include <gtest/gtest.h>

#include <string>

#include "chart/ResumoSaldos.h"
#include "chart/SomatoriaPendente.h"
#include "data/SomatoriasAno.h"
#include "data/CamposTabelas.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

using db::Valor;

// One row of the table for AvisoDosGrupos: the two compared balances, whether the sums are
// pending, and the notice expected for them in either order.
struct CasoAviso {
    double ativo, passivo;
    bool pendente;
    AvisoGrupos aviso;
};

class AvisoGruposTeste : public ::testing::TestWithParam<CasoAviso> {};

TEST_P(AvisoGruposTeste, Linha) {
    const CasoAviso& c = GetParam();
    EXPECT_EQ(AvisoDosGrupos(c.ativo, c.passivo, c.pendente), c.aviso);
    EXPECT_EQ(AvisoDosGrupos(c.passivo, c.ativo, c.pendente), c.aviso);  // the order does not matter
}

// Order of precedence pinned by these rows: two zero balances, or balances that cancel out (1000
// and -1000), give no notice even with sums pending. After that a pending sum wins over the
// comparison, so 1000 against 1000 still asks for the summing. Equal or different is reported only
// when nothing is pending.
INSTANTIATE_TEST_SUITE_P(ResumoSaldos, AvisoGruposTeste,
                         ::testing::Values(CasoAviso{0, 0, false, AvisoGrupos::Nenhum},
                                           CasoAviso{0, 0, true, AvisoGrupos::Nenhum},
                                           CasoAviso{1000, 1000, false, AvisoGrupos::Iguais},
                                           CasoAviso{1000, -1000, false, AvisoGrupos::Nenhum},
                                           CasoAviso{1000, -1000, true, AvisoGrupos::Nenhum},
                                           CasoAviso{1000, 900, true, AvisoGrupos::ExecutarSomatoria},
                                           CasoAviso{1000, 1000, true, AvisoGrupos::ExecutarSomatoria},
                                           CasoAviso{1000, 900, false, AvisoGrupos::Diferentes}));

class ResumoGruposTeste : public EmpresaAbertaTeste {
protected:
    // The base opens the company first, since Plano() works on its session. Emptying the chart
    // then leaves every group without an account until Topo adds one.
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(Plano());
    }
    // Stores the group string in the company's Fontes row, where LeResumoGrupos finds it. The
    // tests rely on its first two characters naming the compared groups: "1534" compares 1 with 5.
    void Grupos(const std::string& grupos) {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {Valor(kEmpresa)});
        ASSERT_FALSE(f.NoMatch());
        f.Edit();
        f.Define(campos::Fontes::Grupos, Valor(grupos));
        f.Update();
    }
    // Uses the group digit as record code, number and start of the reduced code: Topo(2, x) makes
    // account "2" with code 2 and reduced code "20000". IncluiConta takes no balance, so a second
    // pass edits the row just added.
    void Topo(int grupo, double saldo) {
        const std::string g = std::to_string(grupo);
        IncluiConta(grupo, g + "0000", g, "Grupo " + g, "S");
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(grupo)});
        t.Edit();
        t.Define(campos::Plano::SaldoInicial, Valor(saldo));
        t.Update();
    }
};

// The balances differ by 0.003 but both round to 1000.00, so they count as equal, while the rows
// keep the unrounded amounts.
TEST_F(ResumoGruposTeste, SaldosIguaisDepoisDeArredondar) {
    Grupos("1234");
    Topo(1, 1000.004);
    Topo(2, 1000.001);
    Topo(3, -5.0);
    const ResumoGrupos r = LeResumoGrupos(*sessao);
    EXPECT_EQ(r.grupoAtivo, 1);
    EXPECT_EQ(r.grupoPassivo, 2);
    EXPECT_DOUBLE_EQ(r.comparado1, 1000.0);
    EXPECT_DOUBLE_EQ(r.comparado2, 1000.0);
    EXPECT_EQ(r.aviso, AvisoGrupos::Iguais);
    EXPECT_EQ(r.linhas[0].descricao, "Grupo 1");
    EXPECT_DOUBLE_EQ(r.linhas[0].saldo, 1000.004);
    EXPECT_DOUBLE_EQ(r.linhas[2].saldo, -5.0);
    // Rows are indexed by group minus one and exist for all nine groups, with or without an
    // account.
    for (int g = 1; g <= 9; ++g) EXPECT_EQ(r.linhas[static_cast<size_t>(g - 1)].destacada, g <= 2) << g;
    for (int g = 4; g <= 9; ++g) {
        EXPECT_EQ(r.linhas[static_cast<size_t>(g - 1)].descricao, "(inexistente)");
        EXPECT_DOUBLE_EQ(r.linhas[static_cast<size_t>(g - 1)].saldo, 0.0);
    }
}

TEST_F(ResumoGruposTeste, GruposTrocadosEPendencia) {
    Grupos("2134");
    Topo(1, 1000.0);
    Topo(2, 900.0);
    // The year's stored mark decides, not the session's copy: another station may have made the
    // sums stale after this one opened the year.
    GravaMarcaSomatoria(*sessao, true);
    sessao->SomatoriaPendente = false;
    ResumoGrupos r = LeResumoGrupos(*sessao);
    EXPECT_TRUE(r.linhas[0].destacada && r.linhas[1].destacada);
    EXPECT_DOUBLE_EQ(r.comparado1, 1000.0);  // in group order
    EXPECT_DOUBLE_EQ(r.comparado2, 900.0);
    EXPECT_EQ(r.aviso, AvisoGrupos::ExecutarSomatoria);
    ConcluiSomatoria(*sessao);
    // Set after ConcluiSomatoria, which clears the session's flag as well as the stored mark. The
    // copy now contradicts the mark again, this time the other way round, and 1000 against 900 is
    // reported as a plain difference.
    sessao->SomatoriaPendente = true;
    r = LeResumoGrupos(*sessao);
    EXPECT_EQ(r.aviso, AvisoGrupos::Diferentes);
}

// A compared group without an account is still highlighted and counts as zero, so 250 against 0
// differs.
TEST_F(ResumoGruposTeste, GrupoComparadoSemContaDeTopo) {
    Grupos("1534");
    Topo(1, 250.0);
    const ResumoGrupos r = LeResumoGrupos(*sessao);
    EXPECT_TRUE(r.linhas[4].destacada);
    EXPECT_EQ(r.linhas[4].descricao, "(inexistente)");
    EXPECT_DOUBLE_EQ(r.comparado2, 0.0);
    EXPECT_EQ(r.aviso, AvisoGrupos::Diferentes);
}

// Equity kept as a group of its own ("3", outside the company's groups "1245") declared SPED 03
// is highlighted and set beside the liabilities: assets 1.700,00 against liabilities 1.200,00
// and equity 500,00 agree. A result group (04) stays apart; without the declaration the groups
// differ as before.
TEST_F(ResumoGruposTeste, GrupoDeclaradoPatrimonioLiquidoAoLadoDoPassivo) {
    Grupos("1245");
    Topo(1, 1700.0);
    Topo(2, 1200.0);
    Topo(3, 500.0);
    Topo(4, 800.0);
    // Takes the account's record code, which equals the group number because Topo created it.
    auto natureza = [&](long codigo, double n) {
        db::Tabela& t = Plano();
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(codigo)});
        t.Edit();
        t.Define(campos::Plano::NaturezaSped, Valor(n));
        t.Update();
    };
    natureza(3, 3);
    natureza(4, 4);
    ResumoGrupos r = LeResumoGrupos(*sessao);
    // Groups 1 and 2 come from the start of "1245" and group 3 from its declaration. Group 4 is in
    // the string too, but only in third place.
    for (int g = 1; g <= 9; ++g) EXPECT_EQ(r.linhas[static_cast<size_t>(g - 1)].destacada, g <= 3) << g;
    EXPECT_DOUBLE_EQ(r.linhas[2].saldo, 500.0);
    EXPECT_DOUBLE_EQ(r.comparado1, 1700.0);
    EXPECT_DOUBLE_EQ(r.comparado2, 1700.0);
    EXPECT_EQ(r.aviso, AvisoGrupos::Iguais);
    // Zero withdraws the declaration, so the 500 leaves the liabilities side: 1700 against 1200.
    natureza(3, 0);
    r = LeResumoGrupos(*sessao);
    EXPECT_FALSE(r.linhas[2].destacada);
    EXPECT_DOUBLE_EQ(r.comparado2, 1200.0);
    EXPECT_EQ(r.aviso, AvisoGrupos::Diferentes);
}

// The digits 3 and 4 further along do not stand in for the missing ones. With no pair to compare,
// the unequal balances 250 and 100 raise no notice.
TEST_F(ResumoGruposTeste, GruposSemDigitoNaoDestacamNada) {
    Grupos("xy34");
    Topo(1, 250.0);
    Topo(2, 100.0);
    const ResumoGrupos r = LeResumoGrupos(*sessao);
    for (const LinhaGrupo& l : r.linhas) EXPECT_FALSE(l.destacada);
    EXPECT_EQ(r.aviso, AvisoGrupos::Nenhum);
}

}  // namespace
}  // namespace ledra::teste
