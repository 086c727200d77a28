#include <gtest/gtest.h>

#include "core/Retencao.h"
#include "platform/Sessao.h"
#include "platform/db/Db.h"
#include "platform/db/Transacao.h"
#include "support/EmpresaAbertaTeste.h"

namespace ledra {
namespace {

using teste::EmpresaAbertaTeste;

class RetencaoTeste : public EmpresaAbertaTeste {};

// The hold is written inside the caller's transaction: undone with it, kept with its commit, read
// back in month, day and number order, and each month forgotten on its own.
TEST_F(RetencaoTeste, WrittenInTheCallersTransactionAndReadBackInOrder) {
    Sessao& s = *sessao;
    EXPECT_TRUE(LeRetencao(s).Vazia());  // no table yet: nothing held, nothing created
    EXPECT_FALSE(s.Fonte.BancoLancamentos->ExisteTabela("LancamentoRetido"));

    const ApuracaoRetida marco{3, 31, "2.3.3.01.0003", "Apuração do resultado", true, "3", "4.9"};
    const ApuracaoRetida junho{6, 30, "2.3.3.01.0003", "Apuração", false, "3", "4"};
    {
        db::Transacao t(*s.Conexao);
        GravaApuracaoRetida(s, junho);
        GravaLancamentoRetido(s, {900, 6, 30, 11, 12, 1500.0, true, 0, 0});
        // rolled back with its transaction
    }
    EXPECT_TRUE(LeRetencao(s).Vazia());
    {
        db::Transacao t(*s.Conexao);
        GravaApuracaoRetida(s, junho);
        GravaApuracaoRetida(s, marco);
        GravaLancamentoRetido(s, {905, 6, 30, 11, 12, 311405.83, true, 2, 12});
        GravaLancamentoRetido(s, {900, 6, 30, 11, 12, 1500.0, true, 0, 0});
        GravaLancamentoRetido(s, {700, 3, 31, 13, 14, 10.0, false, 1, 14});
        t.Confirma();
    }
    Retencao r = LeRetencao(s, kEmpresa, kAno, 0);
    ASSERT_EQ(r.Apuracoes.size(), 2u);
    EXPECT_EQ(r.Apuracoes[0].Mes, 3);
    EXPECT_TRUE(r.Apuracoes[0].Centros);
    EXPECT_EQ(r.Apuracoes[0].ContaFinal, "4.9");
    EXPECT_EQ(r.PrimeiroMes(), 3);
    ASSERT_EQ(r.Lancamentos.size(), 3u);
    EXPECT_EQ(r.Lancamentos[0].Registro, 700);
    EXPECT_FALSE(r.Lancamentos[0].Contabilizado);
    EXPECT_EQ(r.Lancamentos[1].Registro, 900);
    EXPECT_EQ(r.Lancamentos[2].Registro, 905);
    EXPECT_DOUBLE_EQ(r.Lancamentos[2].Valor, 311405.83);
    EXPECT_EQ(r.Lancamentos[2].Medida, 2);
    ASSERT_NE(r.Lancamento(905), nullptr);
    EXPECT_EQ(r.Apuracao(4), nullptr);
    {
        db::Transacao t(*s.Conexao);
        SoltaLancamentoRetido(s, 900);
        SoltaMesRetido(s, 3);
        t.Confirma();
    }
    r = LeRetencao(s);
    ASSERT_EQ(r.Apuracoes.size(), 1u);
    EXPECT_EQ(r.Apuracoes[0].Mes, 6);
    ASSERT_EQ(r.Lancamentos.size(), 1u);
    EXPECT_EQ(r.Lancamentos[0].Registro, 905);
    // The seeks of a save read one row each.
    ASSERT_TRUE(LancamentoRetidoNaSessao(s, 905));
    EXPECT_EQ(LancamentoRetidoNaSessao(s, 905)->Medida, 2);
    EXPECT_FALSE(LancamentoRetidoNaSessao(s, 900));
    ASSERT_TRUE(ApuracaoRetidaNaSessao(s, 6));
    EXPECT_EQ(ApuracaoRetidaNaSessao(s, 6)->Dia, 30);
    EXPECT_FALSE(ApuracaoRetidaNaSessao(s, 3));
    // Everything made again: the tables stand empty and hold nothing.
    {
        db::Transacao t(*s.Conexao);
        SoltaMesRetido(s, 6);
        t.Confirma();
    }
    EXPECT_TRUE(s.Fonte.BancoLancamentos->ExisteTabela("LancamentoRetido"));
    EXPECT_TRUE(LeRetencao(s).Vazia());
    EXPECT_FALSE(ApuracaoRetidaNaSessao(s, 6));
}

}  // namespace
}  // namespace ledra
