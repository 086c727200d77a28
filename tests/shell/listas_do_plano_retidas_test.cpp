// The account picker's list of the whole chart, on a chart of three thousand accounts: it holds the
// books only while it reads the chart, never while its grid fills; and the other lists and viewers
// of rows of the books end holding no read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/EditorPlano.h"
#include "chart/VisorSaldos.h"
#include "data/CamposTabelas.h"
#include "entries/EditorRascunho.h"
#include "models/ModeloGrafico.h"
#include "platform/db/Conexao.h"
#include "platform/db/Transacao.h"
#include "platform/workbook/Pasta.h"
#include "registry/CadastroLalur.h"
#include "registry/CadastroParticipantes.h"
#include "shell/SelecaoConta.h"
#include "shell/SelecaoLote.h"
#include "support/DireitosTeste.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/EscritaOutraEstacao.h"
#include "support/SaldosTeste.h"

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

// The chart is read whole and let go before the grid fills: when the grid measures its first text
// (it fits its columns to the texts with the window's font metrics, after the rows are written),
// another station's save of the journal goes in at once. Asked at the load's own moment, never
// against the load's time, whose share of the read the machine's load decides.
TEST_F(ListasDoPlanoTeste, OPlanoELidoEDepoisAGradeSePreenche) {
    struct Caso {
        const char* nome;
        std::function<int(const planilha::Pasta::MedidorTexto&)> carrega;
    };
    const Caso casos[] = {
        {"seleção de contas",
         [&](const planilha::Pasta::MedidorTexto& medidor) {
             SelecaoConta lista(*sessao);
             lista.Grade().SetMedidorTexto(medidor);
             lista.Carrega();
             return lista.Linhas();
         }},
    };
    // every account of the chart is listed (the company's own root account too)
    const long contas = static_cast<long>(sessao->Fonte.TabPlano->RecordCount());
    ASSERT_GT(contas, kContas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        long medidas = 0;
        int esperas = -2;  // the other station's at the first text measured (-1: given up)
        const planilha::Pasta::MedidorTexto medidor = [&](std::string_view texto, const planilha::Estilo&) {
            if (medidas++ == 0) esperas = OutraEstacaoEscreveODiario(*sessao);
            return static_cast<int>(texto.size()) * 100;
        };
        sessao->Conexao->LiberaLeituras();
        EXPECT_EQ(c.carrega(medidor), contas);
        EXPECT_GE(medidas, contas);
        EXPECT_EQ(esperas, 0) << "the other station's save waited for the chart's read while the grid filled";
    }
}

// The lists, viewers and registers that show rows of the books (the batch picker, the chart editor,
// the balance viewer's year, centres and list of centres, the drafts, the account picker, the
// participants, the LALUR's accounts and ledger, the chart model) read them, let go, and only then
// write them: once each has its rows, another station's write of the journal goes in at once, never
// waiting for a read kept while the window draws them.
TEST_F(ListasDoPlanoTeste, AsListasEOsVisoresTerminamSemLeitura) {
    constexpr long kConta = 1100;  // "1.1100", an analytic account with centre rows
    {
        db::Transacao t(*sessao->Conexao);
        for (const char* centro : {"01.001", "01.002", "01.003"}) {
            IncluiCentro(centro);
            Insere(*sessao->Fonte.TabSaldosCentro, LinhaSaldoCentros(kConta, centro));
        }
        Insere(*sessao->Fonte.TabParticipa, {{db::campos::Participa::Codigo, db::Valor(1)},
                                             {db::campos::Participa::Reduzido, db::Valor("FORNECEDOR")}});
        Esvazia(*sessao->Fonte.TabLalur);
        Insere(*sessao->Fonte.TabLalur, {{db::campos::Lalur::Registro, db::Valor(1)},
                                         {db::campos::Lalur::Data, db::Valor(45366)},
                                         {db::campos::Lalur::Descricao, db::Valor("Prejuízo a compensar")},
                                         {db::campos::Lalur::Saldo, db::Valor(100.0)},
                                         {db::campos::Lalur::Flag, db::Valor("L")}});
        t.Confirma();
        sessao->Conexao->LiberaLeituras();
    }
    struct Caso {
        const char* nome;
        std::function<long()> carrega;  // the rows it shows
    };
    const Caso casos[] = {
        {"seleção de lotes",
         [&] {
             SelecaoLote lista(*sessao);
             lista.Carrega();
             return static_cast<long>(lista.Linhas());
         }},
        {"editor do plano",
         [&] {
             EditorPlano editor(*sessao);
             editor.Carrega();
             return editor.Linhas();
         }},
        {"saldos da conta",
         [&] {
             visor::VisorSaldos v(*sessao);
             return v.MostraSaldos(kConta, "01100", 1).empty() ? 0L : 12L;
         }},
        {"centros da conta",
         [&] {
             visor::VisorSaldos v(*sessao);
             return static_cast<long>(v.MostraCentros(kConta, 1, false, false).Linhas);
         }},
        {"lista de centros da conta",
         [&] {
             visor::VisorSaldos v(*sessao);
             bool habilitada = false;
             return static_cast<long>(v.ListaCentros(kConta, habilitada).size());
         }},
        {"rascunhos",
         [&] {
             EditorRascunho editor(*sessao);
             editor.CarregaRascunho(false, 1);
             return editor.Linhas();
         }},
        {"seleção de contas",
         [&] {
             SelecaoConta lista(*sessao);
             lista.Carrega();
             return static_cast<long>(lista.Linhas());
         }},
        {"participantes",
         [&] {
             CadastroParticipantes cadastro(*sessao);
             return static_cast<long>(cadastro.Lista().size());
         }},
        {"contas do LALUR",
         [&] {
             CadastroLalur cadastro(*sessao, 0);
             return static_cast<long>(cadastro.CarregaLista().size());
         }},
        {"razão de uma conta do LALUR",
         [&] {
             CadastroLalur cadastro(*sessao, 0);
             ContaLalur conta;
             std::vector<MovimentoLalur> movimentos;
             return cadastro.CarregaRazao(1, conta, movimentos) ? 1L : 0L;
         }},
        {"modelo gráfico",
         [&] {
             ModeloGraficoMotor grafico(*sessao);
             grafico.Ativa();
             return static_cast<long>(grafico.Grafico.Colunas.size());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sessao->Conexao->LiberaLeituras();
        EXPECT_GT(c.carrega(), 0);
        EXPECT_EQ(OutraEstacaoEscreveODiario(*sessao), 0) << "the other station's write waited for this one's read";
        EXPECT_TRUE(erros.registros.empty());
    }
}

}  // namespace
}  // namespace ledra::teste
