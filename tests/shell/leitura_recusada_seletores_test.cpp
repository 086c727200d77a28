// The pickers and the search read while another station's save holds a file (two other stations
// as processes: one reading that file, the other's save waiting at its commit behind the read):
// the account picker's list and an account typed in the search (the chart), the company picker's
// list and the states' list (the general database). None is shown short or empty, nor the account
// typed put back as if it were not in the chart: the failure reaches the window's handler, which
// tells it in the program's words.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "platform/workbook/Pasta.h"
#include "shell/Procurar.h"
#include "shell/SelecaoConta.h"
#include "shell/SelecaoEmpresa.h"
#include "shell/SelecaoUF.h"
#include "support/ArquivosRetidos.h"
#include "support/EmpresaAbertaTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// A read of one station while the file is held: `prepara` before the hold, `le` while it is held,
// as a window's handler runs it (a failure that leaves it reaches the error reporter, as the event
// dispatch passes it); `confere` what the person sees afterwards.
using Caso = LeituraRetida;

class LeituraRecusadaSeletoresTeste : public EmpresaAbertaTeste {
protected:
    void SetUp() override {
        EmpresaAbertaTeste::SetUp();
        IncluiConta(2, "11000", "1.1", "Circulante", "S");
        // company 7 offered to the user of slot 1
        db::Tabela& e = *sessao->TabEmpresas;
        e.Index("PrimaryKey");
        e.Seek("=", {db::Valor(kEmpresa)});
        ASSERT_FALSE(e.NoMatch());
        e.Edit();
        e.Define(campos::Empresas::Deletado, db::Valor("N"));
        e.Define(campos::Empresas::Sistemas, db::Valor("11111111"));
        e.Update();
        sessao->BitUsuario = "1";
        sessao->DireitosUsuario = std::string(1199, '\0');
        sessao->DireitosUsuario[200 + kEmpresa - 1] = static_cast<char>(0x80);
        Insere(*sessao->TabEstados, {{campos::Estados::Codigo, db::Valor(1)},
                                     {campos::Estados::UF, db::Valor("SP")},
                                     {campos::Estados::Nome, db::Valor("São Paulo")}});
    }

    // Each case on a station of its own, all at once while `arquivo` is held.
    void Roda(ArquivosRetidos::Arquivo arquivo, const std::vector<Caso>& casos) {
        LeiturasRetidas(*sessao, raiz.Base(), arquivo, casos);
    }
};

// The chart held: the account picker's list, an account typed in the search's debit criterion.
TEST_F(LeituraRecusadaSeletoresTeste, TheChartKeptOutIsToldByTheAccountPickerAndTheSearch) {
    std::unique_ptr<SelecaoConta> seletor;
    bool listou = false;
    planilha::Pasta grade;
    std::unique_ptr<Procurar> procura;
    Roda(ArquivosRetidos::Arquivo::Plano,
         {{"the account picker",
           [&](Sessao& s) {
               s.RetornoSelecao.clear();
               seletor = std::make_unique<SelecaoConta>(s);
           },
           [&](Sessao&) {
               seletor->Carrega();
               listou = true;
           },
           [&] { EXPECT_FALSE(listou) << "an empty list of accounts was shown"; }},
          {"the search's account",
           [&](Sessao& s) {
               s.DiasMesAtual = 31;
               grade.SetMaxRow(10);
               grade.SetMaxCol(15);
               procura = std::make_unique<Procurar>(s, "SSSSS", 40, &grade);
               procura->PrimeiraAtivacao();
           },
           [&](Sessao&) {
               procura->DefineCampo(Procurar::Debite, "1.1");
               procura->SaiCampo(Procurar::Debite);
           },
           [&] { EXPECT_EQ(procura->Campo(Procurar::Debite), "1.1") << "the account typed was put back"; }}});
    seletor.reset();
    procura.reset();
}

// The general database held: the company picker's list and the states' list.
TEST_F(LeituraRecusadaSeletoresTeste, TheGeneralDatabaseKeptOutIsToldByThePickers) {
    std::optional<std::vector<EmpresaListada>> empresas;
    std::unique_ptr<SelecaoUF> estados;
    bool listou = false;
    Roda(ArquivosRetidos::Arquivo::Geral,
         {{"the company picker", [](Sessao&) {}, [&](Sessao& s) { empresas = ListaEmpresasUsuario(s); },
           [&] { EXPECT_FALSE(empresas.has_value()) << "a list without the company was shown"; }},
          {"the states' picker",
           [&](Sessao& s) {
               s.RetornoSelecao.clear();
               estados = std::make_unique<SelecaoUF>(s);
           },
           [&](Sessao&) {
               estados->Carrega();
               listou = true;
           },
           [&] { EXPECT_FALSE(listou) << "an empty list of states was shown"; }}});
    estados.reset();
}

}  // namespace
}  // namespace ledra::teste
