// The account picker's list of the whole chart, on a chart of three thousand accounts: it holds the
// books only while it reads the chart, never while its grid fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"
#include "shell/SelecaoConta.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra::teste {
namespace {

constexpr int kContas = 3000;

class ListasDoPlanoTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        sessao->DireitosUsuario = TodosOsDireitos({kEmpresa});
        std::filesystem::create_directories(sessao->PastaPrograma);
        db::Transacao t(*sessao->Conexao);
        for (int g = 1; g <= 3; ++g) {
            IncluiConta(10 * g, std::to_string(10 * g), std::to_string(g), "Grupo " + std::to_string(g), "S");
            for (int i = 0; i < kContas / 3; ++i) {
                const long codigo = 1000 * g + i + 100;
                const std::string n = std::to_string(codigo);
                IncluiConta(codigo, n, std::to_string(g) + "." + n, "Conta " + n, "A");
            }
        }
        t.Confirma();
        sessao->Conexao->LiberaLeituras();
    }
};

// The longest time the load held a read of the books, against the load's time: the read of the
// chart, a share of the load, never the whole of it. The smallest share of up to three loads
// (a load whose machine was busy for a moment is taken again).
TEST_F(ListasDoPlanoTeste, OPlanoELidoEDepoisAGradeSePreenche) {
    struct Caso {
        const char* nome;
        std::function<int()> carrega;
    };
    const Caso casos[] = {
        {"seleção de contas",
         [&] {
             SelecaoConta lista(*sessao);
             lista.Carrega();
             return lista.Linhas();
         }},
    };
    // every account of the chart is listed (the company's own root account too)
    const long contas = static_cast<long>(sessao->Fonte.TabPlano->RecordCount());
    ASSERT_GT(contas, kContas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        double menor = 1;
        for (int vez = 0; vez < 3 && menor >= 0.5; ++vez) {
            sessao->Conexao->LiberaLeituras();
            sessao->Conexao->ZeraLeituraRetida();
            const auto t0 = std::chrono::steady_clock::now();
            EXPECT_EQ(c.carrega(), contas);
            const auto carga = std::chrono::steady_clock::now() - t0;
            menor = std::min(menor, std::chrono::duration<double>(sessao->Conexao->MaiorTempoRetido()).count() /
                                        std::chrono::duration<double>(carga).count());
        }
        EXPECT_LT(menor, 0.5);
    }
}

}  // namespace
}  // namespace ledra::teste
