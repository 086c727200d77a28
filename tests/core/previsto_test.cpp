/*
 * Exercises the copy of one month's balances or budgets into the active month's budget. The
 * fixture commits three accounts, two of them with cost centre rows, sets March as the active
 * month and answers Sim by default. Each copy then asks the scripted picker for a source month,
 * and its messages, progress steps and pointer changes are recorded. Most checks compare snapshots
 * of the rows taken before and after, so a write outside March's budget column shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/Previsto.h"
#include "data/CamposTabelas.h"
#include "platform/Progresso.h"
#include "support/ContabilTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::FotoSaldos;

// The period picker answers what the test says and remembers how it was called.
class SeletorRoteiro : public SeletorPeriodo {
public:
    // Empty stands for a picker closed without a choice.
    std::string resposta;
    std::vector<std::string> chamadas;  // RetornoSelecao at each call
    bool soMes = false;
    std::string EscolhePeriodo(Sessao& sessao, bool apenasMes) override {
        chamadas.push_back(sessao.RetornoSelecao);
        soMes = apenasMes;
        return resposta;
    }
};

// A progress window that fails when the bar reaches a given percent (a failure on the last
// account).
class ProgressoQueFalha : public ProgressoRoteiro {
public:
    // Above the 100 the bar ends at, so nothing fails unless a test lowers it.
    double falhaEm = 1000;
    void Atualiza(double percentual, std::string_view texto) override {
        // The step is recorded before the throw, so the failing step is still in `passos`.
        ProgressoRoteiro::Atualiza(percentual, texto);
        if (percentual >= falhaEm) throw db::ErroBanco(db::ERRO_DISCO_CHEIO, "disco cheio");
    }
};

class PrevistoTest : public teste::ContabilTeste {
protected:
    SeletorRoteiro seletor;
    ProgressoQueFalha progresso;
    // Times the hourglass and the default pointer were set; a copy that runs sets each once, even
    // when it fails.
    int ampulhetas = 0, padroes = 0;
    long sint = 0, cred = 0, deb = 0;

    void SetUp() override {
        ContabilTeste::SetUp();
        s.BarraProgresso = &progresso;
        s.PonteiroAmpulheta = [this] { ++ampulhetas; };
        s.PonteiroPadrao = [this] { ++padroes; };
        s.MesAtual = 3;
        s.Conexao->BeginTrans();
        // A synthetic account with figures of its own (not the sum of the one below).
        sint = Conta("1", "S", "D", "S");
        DefinePlano(sint, campos::Plano::SaldoInicial, Valor(1000.0));
        DefinePlano(sint, db::PosicaoMesPlano(2, db::ColunaMes::Previsto), Valor(77.0));  // February's budget
        Centro(sint, "00.000");
        DefineCentro(sint, "00.000", campos::SaldoCentros::SaldoInicial, Valor(5.0));
        // Nature "C": opening 50, January credits 100 and debits 30, February credits 10.
        cred = Conta("1.1.01", "A", "C", "S");
        DefinePlano(cred, campos::Plano::SaldoInicial, Valor(50.0));
        DefinePlano(cred, teste::CredPlano(1), Valor(100.0));
        DefinePlano(cred, teste::DebPlano(1), Valor(30.0));
        // The balance at the end of February is 50 + (100 - 30) + 10 = 130. March has no movement,
        // so its own balance is 130 too.
        DefinePlano(cred, teste::CredPlano(2), Valor(10.0));
        DefinePlano(cred, db::PosicaoMesPlano(5, db::ColunaMes::Previsto), Valor(12.34));  // May's budget
        for (const char* c : {"00.000", "01.001"}) Centro(cred, c);
        // With January's 40 of credits this centre stands at 60, while the account's "00.000" row
        // stays without figures.
        DefineCentro(cred, "01.001", campos::SaldoCentros::SaldoInicial, Valor(20.0));
        DefineCentro(cred, "01.001", teste::CredCentro(1), Valor(40.0));
        DefineCentro(cred, "01.001", db::PosicaoMesSaldoCentros(5, db::ColunaMes::Previsto),
                     Valor(3.5));  // May's budget
        // Nature "D" with more credits than debits: a balance against its nature.
        deb = Conta("1.1.02", "A", "D");
        // 30 of debits less 80 of credits gives -50 on the debit side.
        DefinePlano(deb, teste::CredPlano(1), Valor(80.0));
        DefinePlano(deb, teste::DebPlano(1), Valor(30.0));
        s.Conexao->CommitTrans();
        // The confirmation is answered Sim unless a test says otherwise.
        mensagens.respostaPadrao = RespostaSim;
    }

    // Every field of every row is as in `antes`, except the budget of the active month.
    void SoOrcamentoDoMesMudou(const FotoSaldos& antes, const FotoSaldos& depois) {
        // The loop walks only the rows of `antes`, so a row added by the copy would go unseen
        // without this comparison of sizes.
        ASSERT_EQ(antes.size(), depois.size());
        for (const auto& [chave, linha] : antes) {
            // An empty second key marks a row of the chart; otherwise the row is a cost centre's,
            // whose budget sits at a position of its own.
            const int coluna = chave.second.empty() ? db::PosicaoMesPlano(s.MesAtual, db::ColunaMes::Previsto)
                                                    : db::PosicaoMesSaldoCentros(s.MesAtual, db::ColunaMes::Previsto);
            for (size_t i = 0; i < linha.size(); ++i)
                if (static_cast<int>(i) != coluna) {
                    EXPECT_EQ(linha[i], depois.at(chave)[i]) << chave.first << " " << chave.second << " " << i;
                }
        }
    }
};

TEST_F(PrevistoTest, BalancesOfAMonthBecomeTheActiveMonthsBudget) {
    seletor.resposta = "02/2024-001";
    const FotoSaldos antes = Fotografa();
    ASSERT_TRUE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
    // The copy leaves this text in RetornoSelecao before it calls the picker; afterwards the same
    // field holds the picker's answer.
    EXPECT_EQ(seletor.chamadas, std::vector<std::string>{"só mes"});
    EXPECT_TRUE(seletor.soMes);
    EXPECT_EQ(s.RetornoSelecao, "02/2024-001");
    const int previstoMarco = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    EXPECT_DOUBLE_EQ(Plano(cred, previstoMarco), 130);   // 50 + 70 + 10
    EXPECT_DOUBLE_EQ(Plano(deb, previstoMarco), -50);    // against its nature
    // Also not the 77 of February's budget: with kPrevistoSaldos the balance is the source.
    EXPECT_DOUBLE_EQ(Plano(sint, previstoMarco), 1000);  // its own balance, not a sum
    EXPECT_DOUBLE_EQ(CentroValor(cred, "01.001", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), 60);
    // A centre row takes its own balance, here zero, not the 130 of its account.
    EXPECT_DOUBLE_EQ(CentroValor(cred, "00.000", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), 0);
    EXPECT_DOUBLE_EQ(CentroValor(sint, "00.000", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), 5);
    SoOrcamentoDoMesMudou(antes, Fotografa());

    ASSERT_EQ(mensagens.Numeros(), std::vector<int>{1351});
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"Saldos", "FEV/2024", "MAR/2024"}));
    ASSERT_FALSE(progresso.passos.empty());
    EXPECT_EQ(progresso.passos.front().tipo, 'A');
    // The window's text names the target month before the source, the reverse of the question's
    // order.
    EXPECT_EQ(progresso.passos.front().texto, mensagens.TextoMensagem(10941, "Saldos", "MAR/2024", "FEV/2024"));
    std::vector<double> barras;
    for (const auto& p : progresso.passos)
        if (p.tipo == 'U') barras.push_back(p.percentual);
    // One bar for each of the three accounts, with the fraction dropped: 2 of 3 gives 66, not 67.
    EXPECT_EQ(barras, (std::vector<double>{33, 66, 100}));
    EXPECT_FALSE(progresso.aberto);
    EXPECT_EQ(ampulhetas, 1);
    EXPECT_EQ(padroes, 1);
}

struct CasoOrigem {
    const char* nome;
    int tipo;
    const char* periodo;
    bool copia;
    double cred, centro;  // March budgets afterwards
};

// Runs the copy from each source on a freshly built fixture.
class OrigemTest : public PrevistoTest, public ::testing::WithParamInterface<CasoOrigem> {};

TEST_P(OrigemTest, CopiesFromTheChosenMonth) {
    const CasoOrigem& c = GetParam();
    seletor.resposta = c.periodo;
    const FotoSaldos antes = Fotografa();
    EXPECT_EQ(CopiaMesParaPrevisto(s, c.tipo, seletor), c.copia);
    EXPECT_DOUBLE_EQ(Plano(cred, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), c.cred);
    EXPECT_DOUBLE_EQ(CentroValor(cred, "01.001", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), c.centro);
    if (c.copia) {
        SoOrcamentoDoMesMudou(antes, Fotografa());
    } else {
        // 1109 alone: the refusal comes before the confirmation 1351 is asked and before the
        // progress window opens.
        EXPECT_EQ(mensagens.Numeros(), std::vector<int>{1109});
        EXPECT_EQ(Fotografa(), antes);
        EXPECT_TRUE(progresso.passos.empty());
    }
}

// March may be its own source for balances, since they are read from other columns than the budget
// written. Its budget would only be copied onto itself, and is refused.
INSTANTIATE_TEST_SUITE_P(
    Origens, OrigemTest,
    ::testing::Values(CasoOrigem{"budget of May", kPrevistoPrevisto, "05/2024-001", true, 12.34, 3.5},
                      CasoOrigem{"balances of March itself", kPrevistoSaldos, "03/2024-001", true, 130, 60},
                      CasoOrigem{"budget of March itself", kPrevistoPrevisto, "03/2024-001", false, 0, 0}),
    [](const ::testing::TestParamInfo<CasoOrigem>& i) {
        // Test names take no spaces, so "budget of May" becomes "budget_of_May".
        std::string n = i.param.nome;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Each case ends at a different point: no choice, a refused confirmation, or a period without a
// valid month, which stops the copy before the question.
TEST_F(PrevistoTest, StopsBeforeAnythingIsWritten) {
    struct Caso {
        const char* nome;
        std::string periodo;
        int resposta;
        std::vector<int> mensagens;
    };
    const std::vector<Caso> casos = {
        {"picker closed", "", RespostaSim, {}},
        {"answer No", "02/2024-001", RespostaNao, {1351}},
        {"no month in the answer", "xx/2024-001", RespostaSim, {}},
        {"month 13", "13/2024-001", RespostaSim, {}},
    };
    // One snapshot serves all the cases, as none of them may change a row.
    const FotoSaldos antes = Fotografa();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared so that the numbers compared below belong to this case alone.
        mensagens.Limpa();
        mensagens.respostaPadrao = c.resposta;
        seletor.resposta = c.periodo;
        EXPECT_FALSE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
        EXPECT_EQ(mensagens.Numeros(), c.mensagens);
        EXPECT_EQ(Fotografa(), antes);
    }
    EXPECT_TRUE(progresso.passos.empty());
    EXPECT_EQ(ampulhetas, 0);
    EXPECT_FALSE(CopiaMesParaPrevisto(s, 3, seletor));
}

// Without `deb` two rows remain and the copy runs; without `sint` too only `cred` is left, and the
// copy returns false before calling the picker.
TEST_F(PrevistoTest, ChartOfOneRowIsNotCopiedOfTwoRowsIs) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("PrimaryKey");
    t.Seek("=", {Valor(deb)});
    t.Delete();
    seletor.resposta = "02/2024-001";
    ASSERT_TRUE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
    EXPECT_DOUBLE_EQ(Plano(cred, db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), 130);
    t.Seek("=", {Valor(sint)});
    t.Delete();
    // Forgets the call made by the first copy, so the list can show that the second made none.
    seletor.chamadas.clear();
    EXPECT_FALSE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
    EXPECT_TRUE(seletor.chamadas.empty());
}

// The centre table is left on another index and on its last row. A copy that relied on the current
// index would miss the rows or write to the wrong ones.
TEST_F(PrevistoTest, CentreRowsAreFoundOnTheirKeyWhateverIndexWasLeft) {
    s.Fonte.TabSaldosCentro->Index("Centro");
    s.Fonte.TabSaldosCentro->MoveLast();
    seletor.resposta = "01/2024-001";
    ASSERT_TRUE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
    // January's end already gives the centre 20 + 40 = 60.
    EXPECT_DOUBLE_EQ(CentroValor(cred, "01.001", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), 60);
    EXPECT_DOUBLE_EQ(CentroValor(sint, "00.000", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto)), 5);
}

TEST_F(PrevistoTest, FailureOnTheLastAccountLeavesEveryBudgetAsItWas) {
    // Budgets of March already hold something: they must keep it.
    DefinePlano(cred, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), Valor(9.0));
    DefineCentro(cred, "01.001", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto), Valor(8.0));
    // The bars at 33 and 66 pass and the one at 100 throws, when the copy is already well under
    // way.
    progresso.falhaEm = 100;  // the bar of the third and last account
    seletor.resposta = "02/2024-001";
    // Taken after the 9 and the 8 are stored, so a budget reset to zero would be caught as well as
    // one left at 130 or 60.
    const FotoSaldos antes = Fotografa();
    EXPECT_FALSE(CopiaMesParaPrevisto(s, kPrevistoSaldos, seletor));
    EXPECT_EQ(Fotografa(), antes);
    ASSERT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(erros.registros[0].numero, db::ERRO_DISCO_CHEIO);
    EXPECT_EQ(erros.registros[0].descricao, "disco cheio");  // the failure's words reach the report
    EXPECT_FALSE(progresso.aberto);
    EXPECT_EQ(padroes, 1);
    // The failed copy leaves no transaction open on the connection.
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
}

}  // namespace
}  // namespace ledra
