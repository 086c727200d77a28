// The shared check of an entry: the first problem in the fixed order, in both directions.
#include <gtest/gtest.h>

#include "data/CamposTabelas.h"
#include "posting/VerificaLancamento.h"
#include "support/ContabilTeste.h"

namespace campos = ledra::db::campos;

namespace ledra::teste {
namespace {

// Sets up a chart of four accounts for each test: a synthetic parent 1 and the analytic accounts
// 1.1, 1.2 and 1.3, the last one carrying a deletion mark. The fields keep the record numbers that
// Conta returns, because entries point at accounts by record number and not by account code.
class VerificaTeste : public ContabilTeste {
protected:
    void SetUp() override {
        ContabilTeste::SetUp();
        pai = Conta("1", "S");
        a = Conta("1.1", "A");
        b = Conta("1.2", "A");
        marcada = Conta("1.3", "A");
        DefinePlano(marcada, campos::Plano::Deletado, db::Valor("S"));
    }
    long pai = 0, a = 0, b = 0, marcada = 0;
};

struct Caso {
    const char* nome;
    std::string debCred;
    int debite, credite;  // 1 pai, 2 a, 3 b, 4 marcada, 99 missing, 0 none
    double valor;
    bool entradaMarcada;
    // The expected answers of VerificaLancamento when called with true and with false. They differ
    // where a deletion mark decides: a marked account gives 10955 or 10956 for posting and 0 for
    // unposting.
    int contabilizar, descontabilizar;
};

TEST_F(VerificaTeste, PrimeiroProblemaNaOrdemFixa) {
    // Turns the small codes of the table into the record numbers SetUp obtained. 999 stands for an
    // account the chart does not hold, and 0 for a side left empty.
    auto codigo = [&](int n) -> long {
        switch (n) {
        case 1: return pai;
        case 2: return a;
        case 3: return b;
        case 4: return marcada;
        case 99: return 999;
        default: return 0;
        }
    };
    // Rows with two problems pin the order. "marked entry first" also has a missing debit account
    // and a zero value: posting stops at the mark with 10958, while unposting ignores the mark and
    // reaches 1153. "side code before value" has value 0 and still answers 10959, not 1139.
    const Caso casos[] = {
        {"both sides", "A", 2, 3, 10, false, 0, 0},
        {"debit only", "D", 2, 0, 10, false, 0, 0},
        {"credit only", "C", 0, 3, 10, false, 0, 0},
        {"marked entry first", "A", 99, 3, 0, true, 10958, 1153},
        {"missing debit", "A", 99, 3, 10, false, 1153, 1153},
        {"missing credit", "A", 2, 99, 10, false, 1154, 1154},
        {"synthetic debit", "A", 1, 3, 10, false, 1155, 1155},
        {"synthetic credit", "A", 2, 1, 10, false, 1156, 1156},
        {"marked debit account", "A", 4, 3, 10, false, 10955, 0},
        {"marked credit account", "A", 2, 4, 10, false, 10956, 0},
        {"debit side fails before credit", "A", 99, 1, 10, false, 1153, 1153},
        {"A with a debit account only", "A", 2, 0, 10, false, 10959, 10959},
        {"D with both accounts", "D", 2, 3, 10, false, 10959, 10959},
        {"no account at all", "D", 0, 0, 10, false, 10959, 10959},
        {"no account, empty code", "", 0, 0, 10, false, 10959, 10959},
        {"side code before value", "C", 2, 0, 0, false, 10959, 10959},
        {"zero value", "A", 2, 3, 0, false, 1139, 1139},
        {"negative value", "A", 2, 3, -5, false, 1139, 1139},
        {"marked entry unposted", "A", 2, 3, 10, true, 10958, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long r = Lancamento(3, c.debCred, codigo(c.debite), codigo(c.credite), c.valor);
        // The mark is added to an entry already written, so the journal has to be placed on that
        // row before Edit.
        if (c.entradaMarcada) {
            Posiciona(r);
            s.Fonte.TabLancamentos->Edit();
            s.Fonte.TabLancamentos->Define(campos::Lancamentos::Deletado, db::Valor("S"));
            s.Fonte.TabLancamentos->Update();
        }
        Posiciona(r);
        EXPECT_EQ(VerificaLancamento(s, true), c.contabilizar);
        EXPECT_EQ(VerificaLancamento(s, false), c.descontabilizar);
        // The cache answers as the keyed lookup does.
        ContasEmMemoria cache(s);
        // The entry is copied from the current journal row, so the row is found again before
        // reading it.
        Posiciona(r);
        const LancamentoVerificado l = LeLancamentoVerificado(*s.Fonte.TabLancamentos);
        EXPECT_EQ(VerificaLancamento(l, true, cache), c.contabilizar);
        EXPECT_EQ(VerificaLancamento(l, false, cache), c.descontabilizar);
    }
}

TEST_F(VerificaTeste, NuloNaoMarcaNuloNoLadoNaoConfere) {
    // A Null deletion mark is no mark; a Null side code matches no side.
    const long r = Lancamento(3, "A", a, b, 10);
    Posiciona(r);
    s.Fonte.TabLancamentos->Edit();
    s.Fonte.TabLancamentos->Define(campos::Lancamentos::Deletado, db::Valor());
    s.Fonte.TabLancamentos->Update();
    Posiciona(r);
    EXPECT_EQ(VerificaLancamento(s, true), 0);
    s.Fonte.TabLancamentos->Edit();
    // The deletion mark is still Null here and the same entry has just answered 0, so 10959 can
    // come from the Null side code alone.
    s.Fonte.TabLancamentos->Define(campos::Lancamentos::DebCred, db::Valor());
    s.Fonte.TabLancamentos->Update();
    Posiciona(r);
    EXPECT_EQ(VerificaLancamento(s, true), 10959);
    // The journal stays on its row.
    EXPECT_EQ(s.Fonte.TabLancamentos->Campo(campos::Lancamentos::Registro).ComoLong(), r);
}

TEST_F(VerificaTeste, CacheCarregaOPlanoInteiro) {
    ContasEmMemoria cache(s);
    // The synthetic parent and the marked account count too: the cache filters nothing out, which
    // lets the check tell a marked account (10955) from a missing one (1153).
    EXPECT_EQ(cache.Quantidade(), 4u);
    ASSERT_NE(cache.Procura(marcada), nullptr);
    EXPECT_TRUE(cache.Procura(marcada)->Marcada);
    EXPECT_EQ(cache.Procura(a)->Conta, "1.1");
    EXPECT_EQ(cache.Procura(999), nullptr);
}

}  // namespace
}  // namespace ledra::teste
