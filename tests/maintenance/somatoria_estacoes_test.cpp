// Two stations on one company and year, as at a year's start: station A makes the sums stale (an
// opening typed), station B opened the year before and still holds the copy of the mark it loaded
// then. B's runs that refuse over stale sums read the stored mark, and B's posting, which leaves
// the sums as they were, never clears it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "chart/SomatoriaPendente.h"
#include "core/Datas.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Empresa.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "maintenance/DiagnosticoTeste.h"
#include "maintenance/Transporte.h"
#include "posting/Processamento.h"
#include "support/DireitosTeste.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class SomatoriaEstacoesTest : public DiagnosticoTeste {
protected:
    void SetUp() override {
        DiagnosticoTeste::SetUp();
        ContasBasicas();  // 1 "1", 2 "1.1" S, 3 "1.1.1" A, 4 "1.1.2" A
        lancamento = LancamentoCompleto(3, 5, 1, 3, 4, 500.0);
        // Station B opens the company now, before A's change.
        b = std::make_unique<Sessao>();
        Sessao& o = *b;
        raiz.Prepara(o);
        o.Mensagens = &catalogoB;
        o.Erros = &errosB;
        o.Fim = &fim;
        o.FonteAtual = kEmpresa;
        o.AnoAtual = kAno;
        o.MesAtual = 3;
        o.DireitosUsuario = TodosOsDireitos({kEmpresa});
        ASSERT_TRUE(AbreGeral(o, false));
        ASSERT_TRUE(AbreFonte(o, false));
        LeEmpresa(o);
        ASSERT_FALSE(o.SomatoriaPendente);
        o.Conexao->LiberaLeituras();
    }
    void TearDown() override {
        if (b->Conexao) {
            FechaFonte(*b);
            FechaGeral(*b);
            b->Conexao.reset();
        }
        DiagnosticoTeste::TearDown();
    }
    bool Gravada() { return SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0); }

    CatalogoFalso catalogoB;
    RegistroErrosMemoria errosB;
    std::unique_ptr<Sessao> b;
    long lancamento = 0;
};

TEST_F(SomatoriaEstacoesTest, AMarkSetByOneStationHoldsAgainstTheOtherStationsRuns) {
    // A types an opening: the year's sums pending, stored.
    DefinePlano(3, C::Plano::SaldoInicial, Valor(500.0));
    MarcaSomatoriaPendente(*sessao);
    sessao->Conexao->LiberaLeituras();
    ASSERT_TRUE(Gravada());
    Sessao& o = *b;
    ASSERT_FALSE(o.SomatoriaPendente) << "B still holds the copy it loaded";

    // B's transport and diagnosis are refused over the stored mark, nothing written.
    Transporte transporte(o);
    EXPECT_EQ(transporte.Executa({kEmpresa, kAno + 1, 0}, false), ResultadoManutencao::Recusado);
    EXPECT_EQ(catalogoB.Numeros(), std::vector<int>{5490});
    EXPECT_FALSE(std::filesystem::exists(PastaEmpresa(o, kEmpresa) / NomeBancoAno("P_", 0, kAno + 1)));
    catalogoB.Limpa();
    o.SomatoriaPendente = false;
    Diagnostico diagnostico(o);
    EXPECT_EQ(diagnostico.ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Recusado);
    EXPECT_EQ(catalogoB.Numeros(), std::vector<int>{5345});

    // B posts a batch, with its copy cleared as it loaded it: the posting leaves the sums as they
    // were and the mark stays.
    catalogoB.Limpa();
    o.SomatoriaPendente = false;
    ParametrosProcesso p;
    p.OpcaoPeriodo = 2;
    p.DataInicial = DataSerial("01/03/2024");
    p.DataFinal = DataSerial("31/03/2024");
    const ResultadoProcesso r = ContabilizaLancamentos(o, p, true);
    ASSERT_EQ(r.Mensagem, 1309) << ::testing::PrintToString(catalogoB.Numeros());
    o.Conexao->LiberaLeituras();
    EXPECT_TRUE(Gravada());
    EXPECT_TRUE(o.SomatoriaPendente) << "B's copy takes the stored mark";
    // Unposting likewise.
    o.SomatoriaPendente = false;
    ASSERT_EQ(ContabilizaLancamentos(o, p, false).Mensagem, 1309);
    o.Conexao->LiberaLeituras();
    EXPECT_TRUE(Gravada());

    // Only a summing clears it.
    LeEmpresa(*sessao);
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

// A year that is not pending stays so after a posting: a posting never sets the mark either.
TEST_F(SomatoriaEstacoesTest, APostingLeavesAYearThatIsNotPendingAsItWas) {
    Sessao& o = *b;
    o.SomatoriaPendente = true;  // a copy loaded before A's summing
    ParametrosProcesso p;
    p.OpcaoPeriodo = 2;
    p.DataInicial = DataSerial("01/03/2024");
    p.DataFinal = DataSerial("31/03/2024");
    ASSERT_EQ(ContabilizaLancamentos(o, p, true).Mensagem, 1309);
    o.Conexao->LiberaLeituras();
    EXPECT_FALSE(Gravada());
    EXPECT_FALSE(o.SomatoriaPendente);
}

// The diagnosis reads the mark again once it holds the company: a change another station made
// between the first look and the hold still stops it, before anything is checked or repaired.
TEST_F(SomatoriaEstacoesTest, TheDiagnosisReadsTheMarkAgainOnceItHoldsTheCompany) {
    diag->ReabreExclusiva = [&] {
        // B types an opening and ends just before A holds the company alone.
        sessao->Conexao->LiberaLeituras();
        MarcaSomatoriaPendente(*b);
        EXPECT_TRUE(errosB.registros.empty());
        FechaFonte(*b);
        FechaGeral(*b);
        b->Conexao.reset();
        return AbreFonteExclusiva(*sessao);
    };
    EXPECT_EQ(diag->ExecutaDiagnostico(kIndiceTodas), ResultadoDiagnostico::Recusado);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5345});
    EXPECT_FALSE(std::filesystem::exists(CaminhoRelatorioErros(*sessao)));
    EXPECT_TRUE(sessao->SomatoriaPendente);
}

}  // namespace
}  // namespace ledra::teste
