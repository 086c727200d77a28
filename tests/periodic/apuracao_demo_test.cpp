// The result closing on the demo data (a chart with cost centres and a year of entries, every
// entry posted): closings of parts of the chart one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "periodic/Apuracao.h"
#include "periodic/Periodicos.h"
#include "platform/db/Db.h"
#include "posting/Processamento.h"
#include "support/SessaoDemoTeste.h"

namespace ledra::teste {
namespace {

namespace P = db::campos::Plano;

// The number of the first account whose description holds `descricao` (the chart indents them by
// level); the last account of the chart when empty.
std::string ContaDoPlano(Sessao& s, const std::string& descricao) {
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    std::string achada;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        if (descricao.empty()) achada = t.Campo(P::Conta).ComoTexto();
        else if (t.Campo(P::Descricao).ComoTexto().find(descricao) != std::string::npos)
            return t.Campo(P::Conta).ComoTexto();
    }
    return achada;
}

ParametrosApuracao Parametros(Sessao& s, int mes, const std::string& resultado, const std::string& de,
                              const std::string& ate) {
    ParametrosApuracao p;
    p.Modo = ModoApurar;
    p.Mes = mes;
    p.Dia = mes == 2 ? "28" : "30";
    p.Historico = "Apuração do Resultado";
    p.ContaResultado = resultado;
    p.ContaInicial = de;
    p.ContaFinal = ate;
    p.PeriodosApurados = PeriodosApurados(s);
    return p;
}

// March closed over the revenues only, then December over the whole result: the expenses, left
// out in March, are closed from the start of the year, and every account of the range ends at 0.
TEST(ApuracaoDemo, MarcoSoDasReceitasDepoisDezembroDeTudo) {
    SessaoDemo demo(12, 2400);
    Sessao& s = demo.S();
    ParametrosProcesso pp;
    EscolhaProcesso ano;
    ano.OpcaoPeriodo = 1;
    ASSERT_EQ(ValidaParametros(s, ano, pp), 0);
    ContabilizaLancamentos(s, pp, true);
    const std::string resultado = ContaDoPlano(s, "Resultado do exercício");
    const std::string ultima = ContaDoPlano(s, "");
    ASSERT_FALSE(resultado.empty());
    ASSERT_TRUE(LocalizaConta(s, db::Valor(std::string("3.2.2.01.0004")), 1, true));
    s.SomatoriaPendente = false;
    demo.mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, Parametros(s, 3, resultado, "3", "3.2.2.01.0004")))
        << ::testing::PrintToString(demo.mensagens.Numeros());
    demo.mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, Parametros(s, 12, resultado, "3", ultima)))
        << ::testing::PrintToString(demo.mensagens.Numeros());
    EXPECT_FALSE(s.SomatoriaPendente);
    db::Tabela& t = *s.Fonte.TabPlano;
    t.Index("Conta");
    t.Seek(">=", {db::Valor(std::string("3"))});
    long analiticas = 0;
    for (; !t.NoMatch() && !t.Eof(); t.MoveNext()) {
        if (t.Campo(P::Tipo).ComoTexto() != "A") continue;
        ++analiticas;
        const std::string conta = t.Campo(P::Conta).ComoTexto();
        CarregaMesesConta(s, 12);
        EXPECT_NEAR(s.SaldoAcumuladoMes[12], 0, 0.001) << conta;
    }
    EXPECT_GT(analiticas, 20);
    EXPECT_TRUE(demo.erros.registros.empty());
}

}  // namespace
}  // namespace ledra::teste
