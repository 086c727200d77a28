// The chart's windows reading while another station's save holds a file of the company (two other
// stations as processes: one reading that file, the other's save waiting at its commit behind the
// read): the chart editor's row and its start of an opening balance's edit, the account the
// insertion proposes, the summary of the groups' opening balances and the centres of the balance
// viewer. None shows zeros, empty cells, an empty proposal, a group missing, no centres or an edit
// of an account whose centres were not read: the failure reaches the window's handler (or the
// editor itself), which tells it in the program's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chart/EditorPlano.h"
#include "chart/InsercaoConta.h"
#include "chart/ResumoSaldos.h"
#include "chart/VisorSaldos.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "support/ArquivosRetidos.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/SaldosTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// A read of one station while the file is held: `prepara` before the hold (the window as it stood),
// `le` while it is held, as a window's handler runs it (a failure that leaves it reaches the error
// reporter, as the event dispatch passes it); `confere` what the person sees afterwards.
using Caso = LeituraRetida;

class LeituraRecusadaPlanoTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        Esvazia(*sessao->Fonte.TabSaldosCentro);
        IncluiConta(2, "11000", "1.1", "Circulante", "S");
        IncluiConta(3, "11001", "1.1.01.0001", "Caixa geral", "A");
        IncluiCentro("01");
        IncluiCentro("01.001");
        db::Tabela& p = Plano();
        p.Index("PrimaryKey");
        for (const long conta : {1L, 3L}) {
            p.Seek("=", {db::Valor(conta)});
            ASSERT_FALSE(p.NoMatch());
            p.Edit();
            p.Define(campos::Plano::SaldoInicial, db::Valor(250.0));
            if (conta == 3) p.Define(campos::Plano::FlagCentro, db::Valor("S"));
            p.Update();
        }
        for (const char* centro : {"00.000", "01.001"}) {
            auto linha = LinhaSaldoCentros(3, centro);
            linha[campos::SaldoCentros::SaldoInicial].second = db::Valor(12.5);
            Insere(*sessao->Fonte.TabSaldosCentro, linha);
        }
    }

    // Each case on a station of its own, all at once while `arquivo` is held.
    void Roda(ArquivosRetidos::Arquivo arquivo, const std::vector<Caso>& casos) {
        LeiturasRetidas(*sessao, raiz.Base(), arquivo, casos);
    }
};

// The chart held: the editor's row of an account, the start of an opening balance's edit on an
// account with centres, the account the insertion proposes, the summary of the groups' opening
// balances.
TEST_F(LeituraRecusadaPlanoTeste, TheChartKeptOutIsToldByTheEditorAndTheSummary) {
    std::optional<LinhaPlano> linha;
    std::unique_ptr<EditorPlano> editor;
    EditorPlano::Inicio inicio = EditorPlano::Inicio::Permite;
    std::optional<ResumoGrupos> resumo;
    std::optional<PropostaConta> proposta;
    Roda(ArquivosRetidos::Arquivo::Plano,
         {{"the chart's row",
           [](Sessao& s) { ASSERT_TRUE(LocalizaConta(s, db::Valor(3), 3, true)); },
           [&](Sessao& s) { linha = FormaLinhaPlc(s); },
           [&] { EXPECT_FALSE(linha.has_value()) << "a row of zeros and empty cells was shown"; }},
          {"the opening balance's edit",
           [&](Sessao& s) {
               editor = std::make_unique<EditorPlano>(s);
               ASSERT_TRUE(editor->Carrega());
               editor->nivelAcesso = 1;
               editor->MudaModo(3);
               editor->edicao = true;
               editor->Tecla(0, false);
               editor->SelecaoMudou(editor->ProcuraCodigo(3), 6);
           },
           [&](Sessao&) { inicio = editor->IniciaEdicao(editor->ProcuraCodigo(3), 6); },
           [&] { EXPECT_EQ(inicio, EditorPlano::Inicio::Recusa) << "an account whose centres were not read"; }},
          {"the groups' summary", [](Sessao&) {}, [&](Sessao& s) { resumo = LeResumoGrupos(s); },
           [&] { EXPECT_FALSE(resumo.has_value()) << "groups shown missing, with balances of zero"; }},
          {"the insertion's proposal", [](Sessao&) {}, [&](Sessao& s) { proposta = FormaNovaConta(s); },
           [&] { EXPECT_FALSE(proposta.has_value()) << "an empty account proposed"; }}});
    editor.reset();
}

// The basic database held: the summary of the groups reads the company's groups there.
TEST_F(LeituraRecusadaPlanoTeste, TheCompanysGroupsKeptOutAreToldByTheSummary) {
    std::optional<ResumoGrupos> resumo;
    Roda(ArquivosRetidos::Arquivo::Basico,
         {{"the groups' summary", [](Sessao&) {}, [&](Sessao& s) { resumo = LeResumoGrupos(s); },
           [&] { EXPECT_FALSE(resumo.has_value()) << "a summary without the company's groups"; }}});
}

// The management file held: the balance viewer's centres read the centre register there.
TEST_F(LeituraRecusadaPlanoTeste, TheCentreRegisterKeptOutIsToldByTheViewer) {
    std::unique_ptr<visor::VisorSaldos> visor;
    std::optional<visor::EstadoCentros> estado;
    Roda(ArquivosRetidos::Arquivo::Gerencial,
         {{"the account's centres", [&](Sessao& s) { visor = std::make_unique<visor::VisorSaldos>(s); },
           [&](Sessao&) { estado = visor->MostraCentros(3, 3, true, true); },
           [&] {
               EXPECT_FALSE(estado.has_value()) << "the account shown without its centres";
               EXPECT_EQ(visor->Pasta().MaxRowS(visor::FolhaCcuInicial), 1) << "no centre row is left";
           }}});
    visor.reset();
}

}  // namespace
}  // namespace ledra::teste
