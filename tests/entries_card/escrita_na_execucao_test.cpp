// A grid command lets events through while its transaction is open (its event pump), and a click
// on another window's OK gets through: that window's save must not go into the command's
// transaction. Here the posting of a batch's rows runs, its pump confirms the insertion card of
// another batch of the same session, and the command then fails (the chart refuses its balances)
// and is undone whole. The card's save is refused as a save is when the company is busy, but told as
// what it is (a run of this station in another window), the card keeps what was typed, and
// confirmed again once the command is over it is stored.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "entries/ComandosGrade.h"
#include "entries/Ficha.h"
#include "entries/GradeLancamentos.h"
#include "entries_card/FichaTeste.h"
#include "platform/Progresso.h"
#include "platform/db/Db.h"
#include "support/CaixasNaTransacao.h"

namespace ledra::teste {
namespace {

using db::Valor;
namespace lan = db::campos::Lancamentos;

// The event pump of the command: its first pass runs what another window does meanwhile.
class BombaComOutraJanela : public ProgressoRoteiro {
public:
    std::function<void()> outraJanela;
    void ProcessaEventos() override {
        ProgressoRoteiro::ProcessaEventos();
        if (!outraJanela) return;
        const auto f = std::move(outraJanela);
        outraJanela = nullptr;
        f();
    }
};

class EscritaNaExecucao : public FichaTeste {
protected:
    long LancamentosDoLote(int lote) {
        long n = 0;
        db::Tabela& t = *sessao->Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        if (t.Vazia()) return 0;
        for (t.MoveFirst(); !t.Eof(); t.MoveNext())
            if (t.Campo(lan::Lote).ComoLong() == lote) ++n;
        return n;
    }
};

TEST_F(EscritaNaExecucao, ASaveFromAnotherWindowDuringAGridCommandIsRefusedAndNeverUndoneWithIt) {
    // Enough rows for the command to let events through inside its transaction.
    constexpr long kLinhas = 3000;
    sessao->Conexao->BeginTrans();
    for (long i = 0; i < kLinhas; ++i) IncluiLancamento(3, 2, 8, kCaixa, kFornecedores, 1.0);
    sessao->Conexao->CommitTrans();
    // The chart refuses the command's balances once the pump has run: the command fails afterwards.
    sessao->Conexao->Executa("CREATE TEMP TABLE Falha (Sim INTEGER)");
    sessao->Conexao->Executa("INSERT INTO temp.Falha VALUES (0)");
    sessao->Conexao->Executa("CREATE TEMP TRIGGER recusa_saldos BEFORE UPDATE ON " +
                             sessao->Fonte.BancoPlano->NomeQualificado("Plano") +
                             " WHEN (SELECT Sim FROM temp.Falha) = 1 BEGIN SELECT RAISE(ABORT, 'saldos recusados'); END");
    CaixasNaTransacao caixas(sessao.get());
    sessao->Mensagens = &caixas;

    Ficha f(*sessao, 7, true);
    f.PrimeiraAtivacao();
    f.Dados.Dia = 9;
    f.Dados.Valor = 77.0;
    ASSERT_TRUE(f.ValidaContaFicha(1, 2, "10020"));
    ASSERT_TRUE(f.ValidaContaFicha(2, 2, "10050"));
    f.Dados.Historico[1] = "Deb";
    f.Dados.Historico[3] = "Cred";
    f.Alterado = true;
    caixas.Limpa();

    BombaComOutraJanela bomba;
    int nivelNaBomba = -1;
    ResultadoConfirmacao r = ResultadoConfirmacao::Gravado;
    std::vector<int> numeros;
    std::string texto;
    bomba.outraJanela = [&] {
        nivelNaBomba = sessao->Conexao->NivelTransacao();
        CampoFicha foco;
        r = f.ConfirmaFicha(foco);
        numeros = caixas.Numeros();
        if (!caixas.chamadas.empty()) texto = caixas.chamadas.back().texto;
        sessao->Conexao->Executa("UPDATE temp.Falha SET Sim = 1");
    };
    sessao->BarraProgresso = &bomba;
    grade::GradeLancamentos g(grade::TipoGrade::Lote);
    ASSERT_TRUE(g.CarregaLote(*sessao, 8));
    EXPECT_EQ(grade::ContabilizaLinhas(*sessao, g, 1, {{1, kLinhas}}, 1, 8, false), -2);
    sessao->BarraProgresso = nullptr;
    ASSERT_GT(nivelNaBomba, 0) << "the command never let events through inside its transaction";

    EXPECT_EQ(r, ResultadoConfirmacao::Falhou);
    // no other station is there: the person is told it is a run of this station, in another window
    EXPECT_EQ(numeros, std::vector<int>{db::ERRO_EXECUCAO_DA_ESTACAO});
    EXPECT_EQ(texto, "Um processo desta estação está em andamento em outra janela, e a gravação não foi feita: nada "
                     "foi alterado, e a janela continua com o que foi digitado. Confirme de novo quando o processo "
                     "terminar.");
    EXPECT_EQ(f.Dados.Registro, 0);
    EXPECT_EQ(f.Dados.Valor, 77.0);
    EXPECT_EQ(LancamentosDoLote(7), 0);
    EXPECT_EQ(sessao->Conexao->NivelTransacao(), 0);
    EXPECT_DOUBLE_EQ(DebitoMarco(kCaixa), 0.0);

    // The command over, the same card confirmed again is stored.
    sessao->Conexao->Executa("DROP TRIGGER recusa_saldos");
    CampoFicha foco;
    EXPECT_EQ(f.ConfirmaFicha(foco), ResultadoConfirmacao::Gravado);
    EXPECT_EQ(LancamentosDoLote(7), 1);
}

}  // namespace
}  // namespace ledra::teste
