// Reads and writes of the data layer that another station keeps out, with the other stations as
// processes of their own: the opening's look at a file's tables, the cover of batch 0 made when a
// month is shown and when a new year is opened, and the padlocks of a year. Each is told in the
// program's own words: a read kept out (5820), never a damaged file or a cover that could not be
// made (21), nor passed over in silence; a write kept out as every write tells it (5295).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/Empresa.h"
#include "data/InicioEscrita.h"
#include "data/Padroes.h"
#include "platform/db/Db.h"
#include "support/ArquivosRetidos.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/ProcessoEstacao.h"

namespace ledra::teste {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class LeituraRecusadaDadosTeste : public EmpresaAbertaTeste {
protected:
    // Nothing of this process open across the forks of the other stations.
    void FechaSessao() {
        FechaFonte(*sessao);
        FechaGeral(*sessao);
        sessao->Conexao.reset();
    }
    fs::path Log(const char* nome) const { return raiz.Base() / nome; }
};

// The general database held from inside the opening, once its file is open and before its tables
// are looked at: the moment a save of another station may begin to wait at its commit. It is the
// first file the opening reads, on a connection that keeps no other read.
ArquivosRetidos* g_retidos = nullptr;
bool g_retidosNaAbertura = false;
void RetemAntesDeVerTabelas(const fs::path& arquivo) {
    if (g_retidosNaAbertura || !g_retidos || arquivo.filename() != "GeralDbe.Mdb") return;
    g_retidosNaAbertura = g_retidos->Retem();
}

TEST_F(LeituraRecusadaDadosTeste, TheOpeningsLookAtAFilesTablesKeptOutIsNoDamagedFile) {
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Geral);
    ASSERT_TRUE(retidos.Prontas());
    EstacaoDoProcesso estacao(*sessao, Log("Abertura.Log"));
    g_retidos = &retidos;
    g_retidosNaAbertura = false;
    DefineAntesDeVerTabelas(&RetemAntesDeVerTabelas);
    const bool abriu = estacao.Abre();
    DefineAntesDeVerTabelas(nullptr);
    g_retidos = nullptr;
    ASSERT_TRUE(g_retidosNaAbertura) << "the other stations did not hold the general database";
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

    EXPECT_FALSE(abriu);
    EXPECT_EQ(estacao.Textos(), std::vector<std::string>{kTextoLeituraRecusada});
    // the save in, the same opening goes through
    EXPECT_TRUE(estacao.Abre());
    EXPECT_TRUE(estacao.Textos().empty());
}

// The cover of batch 0 of a month, made when the month is first shown, and the one a new year's
// opening makes, while another station holds the company's write past the engine's wait.
TEST_F(LeituraRecusadaDadosTeste, ACoverWriteAnotherStationKeepsOutIsToldAsAWriteKeptOut) {
    FechaSessao();
    const Sessao& como = *sessao;
    ProcessoEstacao escritora([&como](ProcessoEstacao::Canal& c) {
        EstacaoDoProcesso outra(como, como.PastaRaiz / "Escritora.Log");
        if (!outra.Abre()) return;
        c.Escreve('P');
        if (c.Le() != 'E') return;
        db::Transacao t(*outra.s.Conexao, IniciaEscrita);  // the company's write held, nothing written
        c.Escreve('E');
        c.Le();
    });
    ASSERT_EQ(escritora.Resposta(milliseconds(30000)), 'P');
    EstacaoDoProcesso mes(*sessao, Log("Mes.Log")), abertura(*sessao, Log("Abertura.Log"));
    ASSERT_TRUE(mes.Abre());
    // a year without covers yet, as a new year is opened
    Esvazia(*mes.s.Fonte.TabCapaLote);
    mes.s.Conexao->LiberaLeituras();
    ASSERT_TRUE(escritora.Manda('E'));
    ASSERT_EQ(escritora.Resposta(milliseconds(30000)), 'E');

    bool feita = true, abriu = false;
    std::thread capaDoMes([&] {
        feita = CriaCapaLoteAusente(mes.s, 5);
        mes.s.Conexao->LiberaLeituras();
    });
    std::thread anoNovo([&] {
        abriu = abertura.Abre();
        abertura.s.Conexao->LiberaLeituras();
    });
    capaDoMes.join();
    anoNovo.join();
    escritora.Manda('F');

    EXPECT_FALSE(feita);
    EXPECT_EQ(mes.Textos(), std::vector<std::string>{kTextoEscritaRecusada}) << "the month's cover";
    EXPECT_TRUE(abriu) << "the cover is no part of the opening";
    EXPECT_EQ(abertura.Textos(), std::vector<std::string>{kTextoEscritaRecusada}) << "the new year's cover";
}

// The padlocks of a year read while another station's save holds the basic database, for the
// session's own year (whose sums-pending mark is read first, from the same file) and for another
// year (the period picker's): each told once, and the year is no year without padlocks (whose row
// would be written with every month open); the padlocks shown stay as they were.
TEST_F(LeituraRecusadaDadosTeste, ThePadlocksKeptOutAreToldNotTakenForAYearWithoutThem) {
    FechaSessao();
    ArquivosRetidos retidos(*sessao, ArquivosRetidos::Arquivo::Basico);
    ASSERT_TRUE(retidos.Prontas());
    const int anos[] = {kAno, kAno - 1};
    EstacaoDoProcesso anoDaSessao(*sessao, Log("Cadeados1.Log")), outroAno(*sessao, Log("Cadeados2.Log"));
    EstacaoDoProcesso* estacoes[] = {&anoDaSessao, &outroAno};
    std::array<bool, 13> antes{};
    antes[1] = antes[2] = true;
    for (EstacaoDoProcesso* e : estacoes) {
        ASSERT_TRUE(e->Abre());
        e->s.MesesFechados = antes;
    }

    ASSERT_TRUE(retidos.Retem());
    std::vector<std::thread> leituras;
    for (size_t k = 0; k < 2; ++k)
        leituras.emplace_back([&, k] {
            LeFechamento(estacoes[k]->s, kEmpresa, anos[k]);
            estacoes[k]->s.Conexao->LiberaLeituras();
        });
    for (std::thread& t : leituras) t.join();
    EXPECT_TRUE(retidos.Solta()) << "the save did not go in after the read";

    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(estacoes[k]->Textos(), std::vector<std::string>{kTextoLeituraRecusada}) << anos[k];
        EXPECT_EQ(estacoes[k]->s.MesesFechados, antes) << anos[k];
    }
    // the save in, the padlocks as stored: every month of the session's year open, and the other
    // year's row made now, every month open
    for (size_t k = 0; k < 2; ++k) {
        estacoes[k]->mensagens.Limpa();
        LeFechamento(estacoes[k]->s, kEmpresa, anos[k]);
        estacoes[k]->s.Conexao->LiberaLeituras();  // idle, as the window leaves a station
        EXPECT_TRUE(estacoes[k]->Textos().empty()) << anos[k];
        EXPECT_FALSE(estacoes[k]->s.MesesFechados[1]) << anos[k];
    }
}

}  // namespace
}  // namespace ledra::teste
