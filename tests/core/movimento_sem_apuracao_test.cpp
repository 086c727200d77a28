// The result of a stretch of months before the closing: each account's own movement over the
// months, the posted lines of the closing batch 992 left out (an unposted one was never in the
// columns), entries after a closing (batch 995) counted, synthetic accounts summed from the
// accounts below them by nature, their own columns and every closing column left unread.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "core/Contabiliza.h"
#include "core/MovimentoSemApuracao.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "support/ContabilTeste.h"

namespace ledra {
namespace {

namespace campos = db::campos;
using db::Valor;

class MovimentoSemApuracaoTest : public teste::ContabilTeste {
protected:
    long g3 = 0, r31 = 0, vendas = 0, r32 = 0, aluguel = 0, juros = 0, solto = 0, caixa = 0, resultado = 0;

    void SetUp() override {
        ContabilTeste::SetUp();
        s.Conexao->BeginTrans();
        g3 = Conta("3", "S", "C");
        r31 = Conta("3.1", "S", "C");
        vendas = Conta("3.1.01", "A", "C");
        r32 = Conta("3.2", "S", "D");
        aluguel = Conta("3.2.01", "A", "D");
        juros = Conta("3.2.05", "A", "D");
        solto = Conta("3.9.9.01", "A", "C");  // "3.9" and "3.9.9" are not in the chart
        caixa = Conta("1.01", "A", "D");
        resultado = Conta("2.01", "A", "C");
        s.Conexao->CommitTrans();

        Posta(2, 1, caixa, vendas, 500);
        Posta(4, 1, caixa, vendas, 300);
        Posta(3, 1, aluguel, caixa, 200);
        Posta(1, 1, caixa, solto, 10);
        // the closing of June, an entry after it, a closing line never posted, July's closing
        Posta(6, 992, vendas, resultado, 800);
        Posta(6, 992, resultado, aluguel, 200);
        Posta(6, 995, juros, caixa, 50);
        Escreve(6, 992, resultado, juros, 70);
        Posta(7, 992, vendas, resultado, 999);
    }

    long Escreve(int mes, int lote, long debite, long credite, double valor) {
        const long r = Lancamento(mes, "A", debite, credite, valor);
        Posiciona(r);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Edit();
        t.Define(campos::Lancamentos::Lote, Valor(lote));
        t.Define(campos::Lancamentos::Dia, Valor(mes == 6 ? 30 : 2));
        t.Update();
        return r;
    }
    void Posta(int mes, int lote, long debite, long credite, double valor) {
        Posiciona(Escreve(mes, lote, debite, credite, valor));
        FalhaSaldos falha;
        ASSERT_TRUE(ContabilizaLancamento(s, true, ModoSaldos::Silencioso, &falha)) << falha.texto;
    }
};

TEST_F(MovimentoSemApuracaoTest, MovimentoDoTrechoSemOLoteDaApuracao) {
    struct Caso {
        int de, ate;
        std::map<long*, double> esperado;
    };
    const std::vector<Caso> casos = {
        // the closing's lines of June (and of July, outside) left out; batch 995 counted
        {1, 6, {{&vendas, 800}, {&aluguel, 200}, {&juros, 50}, {&solto, 10}, {&r31, 800}, {&r32, 250},
                {&g3, 560}, {&caixa, 560}, {&resultado, 0}}},
        {5, 6, {{&vendas, 0}, {&aluguel, 0}, {&juros, 50}, {&solto, 0}, {&r31, 0}, {&r32, 50}, {&g3, -50},
                {&caixa, -50}, {&resultado, 0}}},
        {4, 12, {{&vendas, 300}, {&aluguel, 0}, {&juros, 50}, {&r31, 300}, {&r32, 50}, {&g3, 250}}},
        {7, 12, {{&vendas, 0}, {&r31, 0}, {&g3, 0}, {&resultado, 0}}},
        // outside 1 to 12: the months that exist
        {0, 13, {{&vendas, 800}, {&g3, 560}}},
        // an empty stretch
        {7, 6, {{&vendas, 0}, {&juros, 0}, {&g3, 0}, {&caixa, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.de) + " a " + std::to_string(c.ate));
        const std::unordered_map<long, double> r = MovimentosSemApuracao(s, c.de, c.ate);
        EXPECT_EQ(r.size(), 9u);
        for (const auto& [conta, valor] : c.esperado) {
            ASSERT_TRUE(r.count(*conta)) << *conta;
            EXPECT_DOUBLE_EQ(r.at(*conta), valor) << *conta;
        }
    }
}

TEST_F(MovimentoSemApuracaoTest, SinteticaNaoLeSuasColunasNemAColunaDaApuracao) {
    // a summing pending on "3.1" and closing columns on every row: none of them is read
    DefinePlano(r31, teste::DebPlano(2), Valor(12345.0));
    for (long conta : {g3, r31, vendas, r32, aluguel})
        for (int m = 1; m <= 12; ++m) DefinePlano(conta, db::PosicaoMesPlano(m, db::ColunaMes::Apuracao), Valor(777.0));
    const std::unordered_map<long, double> r = MovimentosSemApuracao(s, 1, 6);
    EXPECT_DOUBLE_EQ(r.at(r31), 800);
    EXPECT_DOUBLE_EQ(r.at(vendas), 800);
    EXPECT_DOUBLE_EQ(r.at(g3), 560);
}

TEST_F(MovimentoSemApuracaoTest, CursoresDaSessaoFicamOndeEstavam) {
    Posiciona(1);
    db::Tabela& lan = *s.Fonte.TabLancamentos;
    db::Tabela& plano = *s.Fonte.TabPlano;
    lan.Index("PrimaryKey");
    lan.Seek("=", {Valor(3)});
    plano.Index("Conta");
    plano.Seek("=", {Valor("3.2")});
    ASSERT_FALSE(plano.NoMatch());
    const long long marcaLan = lan.Bookmark(), marcaPlano = plano.Bookmark();
    (void)MovimentosSemApuracao(s, 1, 12);
    EXPECT_EQ(lan.Index(), "PrimaryKey");
    EXPECT_EQ(lan.Bookmark(), marcaLan);
    EXPECT_EQ(plano.Index(), "Conta");
    EXPECT_EQ(plano.Bookmark(), marcaPlano);
}

// The figures come from the chart's month columns and the closing batch's own lines (found by its
// index): the journal is not walked, so what the reading asks for does not grow with the year's
// entries, while a walk of the journal does.
TEST_F(MovimentoSemApuracaoTest, NaoPercorreODiario) {
    auto lanca = [&](int quantos) {
        s.Conexao->BeginTrans();
        for (int i = 0; i < quantos; ++i) Lancamento(1 + i % 12, "A", caixa, vendas, 1.0 + i % 7);
        s.Conexao->CommitTrans();
    };
    auto paginas = [&](const std::function<void()>& f) {
        const unsigned antes = s.Conexao->PaginasLidas();
        f();
        return s.Conexao->PaginasLidas() - antes;
    };
    auto diario = [&] {
        return paginas([&] {
            db::Tabela& t = *s.Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) (void)t.Campo(campos::Lancamentos::Valor);
        });
    };
    auto movimento = [&] { return paginas([&] { (void)MovimentosSemApuracao(s, 1, 12); }); };
    lanca(1000);
    const unsigned diarioAntes = diario(), antes = movimento();
    lanca(11000);
    const unsigned diarioDepois = diario(), depois = movimento();
    ASSERT_GT(diarioDepois, diarioAntes + 50) << "the journal did not grow";
    EXPECT_LE(depois, antes + 4) << antes << " páginas com 1.000 lançamentos, " << depois << " com 12.000";
}

}  // namespace
}  // namespace ledra
