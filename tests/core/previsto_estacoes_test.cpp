// The copy into the budget while another station stores padlocks. The copy's transaction reads the
// basic database (the padlocks as stored) and writes it later (the year's sums-pending mark);
// the padlock is a write of the basic database alone. A write asked by a transaction that has read
// the file while another station holds the file's write is refused by the engine at once, so the
// copy would fail ("database is locked") and nothing of it be stored: the copy takes the file's
// write before its read, and the padlock waits for the copy's commit.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "core/MesFechadoEscrita.h"
#include "core/Previsto.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "support/EmpresaAbertaTeste.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

using namespace std::chrono_literals;
using db::Valor;

class Fevereiro : public SeletorPeriodo {
public:
    std::string EscolhePeriodo(Sessao&, bool) override { return "02/2024"; }
};

// At the copy's first step, inside its transaction: the padlocks as stored are read, then another
// station closes January (its write waits for this one) before the copy goes on.
class PadlockAtTheFirstStep : public ProgressoRoteiro {
public:
    std::function<void()> primeiro;
    void Atualiza(double percentual, std::string_view texto) override {
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (primeiro) std::exchange(primeiro, nullptr)();
    }
};

class BudgetWhileAnotherStationStoresPadlocks : public EmpresaAbertaTeste {};

TEST_F(BudgetWhileAnotherStationStoresPadlocks, TheCopyAndThePadlockBothGoIn) {
    IncluiConta(2, "10010", "1.1", "CIRCULANTE", "S");
    IncluiConta(3, "10020", "1.1.01", "Caixa", "A");
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(3L), 3, true));
    Plano().Edit();
    Plano().Define(db::PosicaoMesPlano(2, db::ColunaMes::Debito), Valor(40.0));
    Plano().Update();
    sessao->MesAtual = 3;
    sessao->Erros = &erros;

    PadlockAtTheFirstStep progresso;
    sessao->BarraProgresso = &progresso;
    std::thread outra;
    progresso.primeiro = [&] {
        EXPECT_EQ(MesFechadoNaEscrita(*sessao, false, 0), 0);
        outra = std::thread([&] { GravaMesesOutraEstacao(raiz, kEmpresa, kAno, 0, "SNNNNNNNNNNN"); });
        std::this_thread::sleep_for(500ms);  // the padlock's write holds the basic database
    };
    Fevereiro seletor;
    const bool copiou = CopiaMesParaPrevisto(*sessao, kPrevistoSaldos, seletor);
    ASSERT_TRUE(outra.joinable());
    outra.join();
    sessao->BarraProgresso = nullptr;

    EXPECT_TRUE(copiou);
    for (const auto& e : erros.registros) ADD_FAILURE() << "the copy failed: " << e.numero << " " << e.descricao;
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    sessao->Conexao->LiberaLeituras();
    // The budget copied, and January closed by the other station.
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(3L), 3, true));
    EXPECT_EQ(Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Previsto)).ComoDouble(), 40);
    db::Tabela& f = *sessao->TabFechamento;
    f.Index("PrimaryKey");
    f.Seek("=", {Valor(kEmpresa), Valor(kAno), Valor(0)});
    ASSERT_FALSE(f.NoMatch());
    EXPECT_EQ(f.Campo(db::campos::Fechamento::Meses).ComoTexto(), "SNNNNNNNNNNN");
}

}  // namespace
}  // namespace ledra::teste
