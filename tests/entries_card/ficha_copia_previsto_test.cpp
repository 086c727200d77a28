// The entry card's save while another station's copy into the budget commits. The card's checks
// read the chart, then the padlocks in the basic database; the copy's commit takes the basic
// database (its sums-pending mark), then the chart. Neither may wait for the other: the copy goes
// in, the card's save goes in after it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/Previsto.h"
#include "data/Abertura.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "data/Localiza.h"
#include "entries/Ficha.h"
#include "entries_card/FichaTeste.h"
#include "platform/RegistroErros.h"
#include "platform/db/Db.h"
#include "support/OutraEstacao.h"

namespace ledra::teste {
namespace {

using namespace std::chrono_literals;
using db::Valor;

// The period picker of the copy answers February.
class Fevereiro : public SeletorPeriodo {
public:
    std::string EscolhePeriodo(Sessao&, bool) override { return "02/2024"; }
};

class CardWhileAnotherStationCopiesTheBudget : public FichaTeste {};

TEST_F(CardWhileAnotherStationCopiesTheBudget, BothGoInAndNeitherWaitsForTheOther) {
    // February's balances of Caixa, to copy into March's budget.
    DefineConta(kCaixa, db::PosicaoMesPlano(2, db::ColunaMes::Debito), Valor(40.0));
    Config().Opcoes.ContabilizaInsercao = false;
    const long antes = ContaLancamentos();

    Ficha f(*sessao, 7, true);
    f.PrimeiraAtivacao();
    f.Dados.Dia = 9;
    f.Dados.Valor = 25;
    ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10020"));
    f.Dados.Historico[1] = "Deb";
    ASSERT_TRUE(f.ValidaContaFicha(2, 2, "10050"));
    f.Dados.Historico[3] = "Cred";
    f.Alterado = true;
    // The card's station has read the chart (the accounts typed) and nothing else since it went
    // idle.
    sessao->Conexao->LiberaLeituras();
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));

    // The other station copies February's balances into March's budget; its commit takes the
    // basic database and waits for this station's read of the chart.
    bool copiou = false;
    RegistroErrosMemoria errosB;
    std::string falhaB;
    std::thread outra([&] {
        OutraEstacao b(raiz, kEmpresa, kAno);
        if (!b.Aberta() || !AbreFonte(b.s, false)) {
            falhaB = "a outra estação não abriu a empresa";
            return;
        }
        b.s.MesAtual = 3;
        b.s.Erros = &errosB;
        Fevereiro seletor;
        copiou = CopiaMesParaPrevisto(b.s, kPrevistoSaldos, seletor);
    });
    std::this_thread::sleep_for(500ms);  // the copy's commit holds the basic database

    // The card's checks go on from the chart to the padlocks.
    mensagens.Limpa();
    CampoFicha foco = CampoFicha::Nenhum;
    const ResultadoConfirmacao r = f.ConfirmaFicha(foco);
    outra.join();

    ASSERT_EQ(falhaB, "");
    EXPECT_TRUE(copiou);
    for (const auto& e : errosB.registros) ADD_FAILURE() << "the copy failed: " << e.numero << " " << e.descricao;
    EXPECT_EQ(r, ResultadoConfirmacao::Gravado);
    EXPECT_TRUE(mensagens.Numeros().empty());
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);

    // Both as stored: the entry, and March's budget of Caixa from February's balance.
    EXPECT_EQ(ContaLancamentos(), antes + 1);
    ASSERT_TRUE(LocalizaLancamento(*sessao, 1, f.Dados.Registro, 0, 0, -1, true));
    EXPECT_EQ(sessao->Fonte.TabLancamentos->Campo(db::campos::Lancamentos::Valor).ComoDouble(), 25);
    ASSERT_TRUE(LocalizaConta(*sessao, Valor(kCaixa), 3, true));
    EXPECT_EQ(Plano().Campo(db::PosicaoMesPlano(3, db::ColunaMes::Previsto)).ComoDouble(), 40);
}

}  // namespace
}  // namespace ledra::teste
