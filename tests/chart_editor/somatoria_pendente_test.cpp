// The sums-pending flag: kept in the session and in the company's Fontes row at once.
#include <gtest/gtest.h>

#include "chart/SomatoriaPendente.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/SomatoriasAno.h"
#include "platform/RegistroErros.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

class SomatoriaPendenteTeste : public EmpresaAbertaTeste {
protected:
    std::string Gravada() {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {db::Valor(kEmpresa)});
        return f.Campo(campos::Fontes::SomaPendente).ComoTexto();
    }
};

TEST_F(SomatoriaPendenteTeste, MarcadaSobreviveAoReposicionamentoDaEmpresa) {
    ASSERT_FALSE(sessao->SomatoriaPendente);
    MarcaSomatoriaPendente(*sessao);
    EXPECT_EQ(Gravada(), "S");
    // Repositioning the company's row reloads the flag from it: still pending.
    PosicionaFonte(*sessao);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    ConcluiSomatoria(*sessao);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(Gravada(), "N");
    PosicionaFonte(*sessao);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_TRUE(erros.registros.empty());
}

// A clear flag is a copy that may have been loaded before another station's change (here the
// summing window refused before it ran): storing it never clears the year's mark, and the flag takes
// the stored mark instead.
TEST_F(SomatoriaPendenteTeste, FlagLimpaNaoApagaAMarcaGravada) {
    MarcaSomatoriaPendente(*sessao);
    sessao->SomatoriaPendente = false;
    EXPECT_TRUE(GravaSomatoriaPendente(*sessao));
    EXPECT_EQ(Gravada(), "S");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_TRUE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0));
    // Only the summing clears it.
    ConcluiSomatoria(*sessao);
    EXPECT_EQ(Gravada(), "N");
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0));
    EXPECT_TRUE(erros.registros.empty());
}

TEST(SomatoriaPendenteSemEmpresa, FicaSoNaSessao) {
    Sessao s;
    RegistroErrosMemoria erros;
    s.Erros = &erros;
    MarcaSomatoriaPendente(s);
    EXPECT_TRUE(s.SomatoriaPendente);
    EXPECT_FALSE(GravaSomatoriaPendente(s));
    EXPECT_TRUE(erros.registros.empty());
    ConcluiSomatoria(s);
    EXPECT_FALSE(s.SomatoriaPendente);
}

}  // namespace
}  // namespace ledra::teste
