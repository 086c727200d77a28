// The relation of cost centres to accounts: which accounts get rows, the first centres with
// their "00.000" row holding the opening balance, the checks of the choices, No to 2318, and a
// refused insert that leaves the chart as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "maintenance/ManutencaoTeste.h"
#include "maintenance/Relacao.h"
#include "platform/db/Db.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

// Runs the relation on a small chart and checks the rows, counts, messages and pending mark it
// leaves. SetUp gives the accounts different reasons to take or refuse centres, and escolha holds
// a valid choice of two centres that the tests run as it stands or copy and change. A test queues
// the answer in catalogo, calls Executa on relacao, then reads the Centros table through Linhas or
// compares Foto before and after. The base SetUp has to come first, because relacao is built on
// sessao.
class RelacaoTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        relacao = std::make_unique<Relacao>(*sessao);
        ContasBasicas();  // 2 "1.1" S, 3 "1.1.1" A, 4 "1.1.2" A
        IncluiConta(5, "10005", "1.1.3", "COM CENTROS", "A");
        IncluiConta(6, "10006", "1.1.4", "MARCADA", "A");
        DefinePlano(3, C::Plano::SaldoInicial, Valor(150.0));
        DefinePlano(5, C::Plano::FlagCentro, Valor("S"));
        // Account 5 already holds its "00.000" row, so a run has only the two chosen centres left
        // to add to it.
        IncluiSaldoCentro(5, "00.000");
        DefinePlano(6, C::Plano::Deletado, Valor("S"));
        LancamentoCompleto(3, 2, 1, 4, 5, 10.0);  // 4 (no centres) is used; 5 has centres already
        IncluiCentro("01.001");
        IncluiCentro("01.002");
        IncluiCentro("02.001");
        escolha.OpcaoCentros = 3;
        escolha.CentroDe = "01.001";
        escolha.CentroAte = "01.002";
        // Cleared once the data is in place, so a true value later can only come from the run
        // under test.
        sessao->SomatoriaPendente = false;
        catalogo.Limpa();
    }
    std::vector<std::string> Linhas() {
        std::vector<std::string> r;
        for (const auto& l : sessao->Conexao->Executa("SELECT Código, Centro, SaldoInicial FROM " +
                                                      sessao->Fonte.BancoPlano->NomeQualificado("Centros") +
                                                      " ORDER BY 1, 2"))
            r.push_back(l[0].ComoTexto() + " " + l[1].ComoTexto() + " " + l[2].ComoTexto());
        return r;
    }

    // A trigger that refuses the insert of centre "01.002" (the third row of the run).
    void RecusaInclusao() {
        // The rows go in as 3/00.000, 3/01.001, 3/01.002, so two inserts have succeeded when the
        // trigger aborts and there is something to roll back.
        sessao->Conexao->Executa("CREATE TRIGGER " + Esquema(sessao->Fonte.BancoPlano) +
                                 ".\"recusa\" BEFORE INSERT ON \"Centros\" WHEN new.Centro = '01.002' "
                                 "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    }

    std::unique_ptr<Relacao> relacao;
    EscolhaRelacao escolha;
};

TEST_F(RelacaoTest, AnalyticAccountsGetTheMissingCentresOnce) {
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(relacao->Executa(escolha), ResultadoManutencao::Concluido);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{2318, 1710}));
    // Accounts 3 and 5 count. Account 2 is synthetic, 4 has an entry without centres and 6 is
    // marked, so none of these gets a row.
    EXPECT_EQ(relacao->ContasProcessadas, 2);
    // Three rows for account 3 ("00.000" and the two chosen) plus two for account 5 make 5.
    EXPECT_EQ(relacao->CentrosRelacionados, 5);
    // both counts stand in the closing message itself
    EXPECT_EQ(catalogo.chamadas.back().texto, "Relacionamento concluído.\nContas processadas: 2\nCentros relacionados: 5");
    // Account 3's first centres: "00.000" takes its opening balance.
    EXPECT_EQ(Linhas(), (std::vector<std::string>{"3 00.000 150", "3 01.001 0", "3 01.002 0", "5 00.000 0",
                                                  "5 01.001 0", "5 01.002 0"}));
    EXPECT_EQ(CampoPlano(3, C::Plano::FlagCentro).ComoTexto(), "S");
    EXPECT_EQ(CampoPlano(4, C::Plano::FlagCentro).ComoTexto(), "N");
    EXPECT_TRUE(sessao->SomatoriaPendente);
    EXPECT_EQ(relacao->CentrosTemporarios.size(), 2u);

    // Again: every pair exists.
    sessao->SomatoriaPendente = false;
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    // With no pair left to add the run ends as failed, after the question, and must not mark the
    // sums as pending.
    EXPECT_EQ(relacao->Executa(escolha), ResultadoManutencao::Falhou);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{2318, 1712}));
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(RelacaoTest, NoToTheQuestionOrARefusedInsertWritesNothing) {
    const auto antes = Foto();
    catalogo.respostas = {RespostaNao};
    EXPECT_EQ(relacao->Executa(escolha), ResultadoManutencao::Recusado);
    EXPECT_EQ(Foto(), antes);

    RecusaInclusao();
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(relacao->Executa(escolha), ResultadoManutencao::Falhou);
    // 5256 comes after 2318: the refusal happens in the writing, once the answer was Yes.
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{2318, 5256}));
    EXPECT_EQ(Foto(), antes);
    EXPECT_FALSE(sessao->SomatoriaPendente);
}

TEST_F(RelacaoTest, ChoicesAreCheckedBeforeTheQuestion) {
    struct Caso {
        EscolhaRelacao e;
        int mensagem;
    };
    std::vector<Caso> casos;
    // Each case starts from the valid escolha and changes only what its message is about, so one
    // case cannot disturb the next.
    auto caso = [&](auto muda, int mensagem) {
        EscolhaRelacao e = escolha;
        muda(e);
        casos.push_back({e, mensagem});
    };
    caso([](EscolhaRelacao& e) { e.CentroAte = ""; }, 1303);
    caso([](EscolhaRelacao& e) { std::swap(e.CentroDe, e.CentroAte); }, 1231);
    caso([](EscolhaRelacao& e) { e.OpcaoCentros = 4; }, 1129);
    caso([](EscolhaRelacao& e) { e.OpcaoCentros = 2; e.ListaCentros = "/nao/existe.txt"; }, 24);
    caso([](EscolhaRelacao& e) { e.OpcaoContas = 3; e.ContaDe = "1.1.2"; }, 1304);
    caso([](EscolhaRelacao& e) { e.OpcaoContas = 3; e.ContaDe = "1.1.2"; e.ContaAte = "1.1.1"; }, 1174);
    // Option 5 with no group chosen; the same option passes below once Grupos[1] is set.
    caso([](EscolhaRelacao& e) { e.OpcaoContas = 5; }, 2069);
    for (const Caso& c : casos) {
        catalogo.Limpa();
        EXPECT_EQ(relacao->Executa(c.e), ResultadoManutencao::Recusado);
        // A list of exactly one number also shows that question 2318 was not reached.
        EXPECT_EQ(catalogo.Numeros(), std::vector<int>{c.mensagem});
    }
    // The groups option with group 1 relates its accounts.
    EscolhaRelacao grupos = escolha;
    grupos.OpcaoContas = 5;
    grupos.Grupos[1] = true;
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(relacao->Executa(grupos), ResultadoManutencao::Concluido);
    // A closed month or consultation rights stop the window before anything.
    sessao->MesesFechados[2] = true;
    EXPECT_EQ(relacao->Impedimento(), 1463);
    catalogo.Limpa();
    EXPECT_EQ(relacao->MostraImpedimento(), 1463);
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{1463});
    EXPECT_EQ(catalogo.chamadas[0].texto,
              "Existe mês fechado no ano (02/" + std::to_string(sessao->AnoAtual) +
                  "): o processo não pode ser executado.\n\nPara executá-lo, abra esse mês pelo cadeado do período "
                  "(Seleção > Período de lançamento).");
    // Opened again, so that the next number comes from the rights and not from the closed month.
    sessao->MesesFechados[2] = false;
    // Commands are numbered from 1 and the rights string from 0, hence the minus one.
    sessao->DireitosUsuario[kComandoRelacao - 1] = 'C';
    EXPECT_EQ(relacao->Impedimento(), 80);
}

}  // namespace
}  // namespace ledra::teste
