// The sums-pending mark of each year: a summing of one year leaves another year's mark as it was,
// every reader (here the diagnosis, the start-up's warning) reads the open year's own, the
// company's Fontes flag says whether any year is pending, and a company whose marks were never
// kept per year takes them from its one flag at the first opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/SomatoriasAno.h"
#include "maintenance/DiagnosticoTeste.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class SomatoriaAnoTest : public DiagnosticoTeste {
protected:
    // The session moved to another year of the company, as the year switch does.
    void VaiParaAno(int ano) {
        sessao->AnoAtual = ano;
        ASSERT_TRUE(AbreFonte(*sessao, false));
        LeFechamento(*sessao, kEmpresa, ano);
    }
    std::string Fontes() {
        db::Tabela& f = *sessao->TabFontes;
        f.Index("PrimaryKey");
        f.Seek("=", {Valor(kEmpresa)});
        return f.NoMatch() ? "" : f.Campo(C::Fontes::SomaPendente).ComoTexto();
    }
};

TEST_F(SomatoriaAnoTest, SummingOneYearLeavesAnotherYearPendingAndItsDiagnosisRefused) {
    ContasBasicas();
    MarcaSomatoriaPendente(*sessao);  // 2024 pending
    VaiParaAno(kAno + 1);
    EXPECT_FALSE(sessao->SomatoriaPendente) << "a year without a mark of its own is not pending";
    MarcaSomatoriaPendente(*sessao);
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(Fontes(), "S") << "2024 is still pending";

    VaiParaAno(kAno);
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_TRUE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0));
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0));
    catalogo.Limpa();
    EXPECT_EQ(diag->ExecutaDiagnostico(0), ResultadoDiagnostico::Recusado);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{5345}));

    // The warning names the year.
    sessao->Mensagens = &mensagens;
    mensagens.Limpa();
    MostraSomatoriaPendente(*sessao);
    ASSERT_EQ(mensagens.chamadas.size(), 1u);
    EXPECT_EQ(mensagens.chamadas[0].numero, 157);
    EXPECT_NE(mensagens.chamadas[0].texto.find("sintéticas de 2024 está"), std::string::npos)
        << mensagens.chamadas[0].texto;

    // Summing 2024 too clears the company's flag.
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(Fontes(), "N");
}

TEST_F(SomatoriaAnoTest, FirstOpeningTakesTheCompanyFlagForEveryYearWithAChart) {
    const std::filesystem::path pasta = PastaEmpresa(*sessao, kEmpresa);
    std::ofstream(pasta / "P_0_2022.Mdb") << "";  // another year's chart, never opened here
    std::ofstream(pasta / "p_1_2023.mdb") << "";  // another slot, any case
    std::ofstream(pasta / "L_0_2021.Mdb") << "";  // a journal: no chart of 2021
    struct Caso {
        const char* fontes;
        bool pendente;
    } casos[] = {{"S", true}, {"N", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fontes);
        // The state a former version left: no mark of any year, the one company flag.
        sessao->Conexao->Executa("DELETE FROM " + sessao->BancoBasico->NomeQualificado("Somatorias"));
        sessao->Conexao->Executa("UPDATE " + sessao->BancoBasico->NomeQualificado("Fontes") +
                                 " SET \"SomaPendente\" = ?1", {Valor(c.fontes)});
        LeEmpresa(*sessao);
        EXPECT_EQ(sessao->SomatoriaPendente, c.pendente);
        EXPECT_EQ(SomatoriaPendenteAno(*sessao, kEmpresa, 2022, 0), c.pendente);
        EXPECT_EQ(SomatoriaPendenteAno(*sessao, kEmpresa, 2023, 1), c.pendente);
        EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, 2021, 0));
        EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, 2025, 0));
        // Taken once: the company's flag no longer decides.
        sessao->Conexao->Executa("UPDATE " + sessao->BancoBasico->NomeQualificado("Fontes") +
                                 " SET \"SomaPendente\" = ?1", {Valor(c.pendente ? "N" : "S")});
        LeEmpresa(*sessao);
        EXPECT_EQ(sessao->SomatoriaPendente, c.pendente);
    }
}

TEST_F(SomatoriaAnoTest, AChangeThatRollsBackLeavesTheYearsMarkAsItWas) {
    {
        db::Transacao t(*sessao->Conexao);
        GravaSomatoriaPendenteNaTransacao(*sessao);
    }
    LeEmpresa(*sessao);
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(Fontes(), "N");
}

}  // namespace
}  // namespace ledra::teste
