// The tax provision: the model and its edits, the calculation of the base, the tax and the tax
// due, the posting into batch 993, its removal, the model file and the calculation memory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Numeros.h"
#include "data/RelatorioErros.h"
#include "entries/CapasLote.h"
#include "periodic/Periodicos.h"
#include "periodic/ProvisaoTeste.h"
#include "periodic/RemocaoLote.h"
#include "periodic/provision/CalculoProvisao.h"
#include "periodic/provision/LancamentoProvisao.h"
#include "periodic/provision/ModeloProvisao.h"
#include "platform/text/Codificacao.h"
#include "platform/workbook/Pasta.h"
#include "support/SaldosTeste.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {
namespace {

using V = std::vector<std::string>;

// ---------------------------------------------------------------- model and edits

TEST_F(ProvisaoTeste, ModeloNovoEEdicoes) {
    // A new model holds the sections A to F in this order. G joins them later, when the tax due is
    // calculated or CriaSecaoG is called.
    ModeloProvisao m(HistoricoPadraoProvisao(*sessao));
    V chaves;
    for (const NoProvisao& n : m.Nos()) chaves.push_back(n.chave);
    EXPECT_EQ(chaves, (V{"A", "B", "C", "D", "E", "F"}));
    // B, C and F start with a posting line in the tag: the side letter first, then 23 blanks while
    // no account is set, then the default history naming the month and year.
    for (const char* c : {"B", "C", "F"}) EXPECT_EQ(m.No(c)->tag, "D" + std::string(23, ' ') + "Provisão de Impostos 03/2024");
    // A key is the section letter, doubled for a group and tripled for an account, then "=" and a
    // six-digit counter. The first group of a new model gets 7, since the six sections come before
    // it.
    EXPECT_EQ(m.InsereGrupoA("A"), "AA=000007");
    // InsereGrupoA refuses any section but its own here: it answers an empty key and uses no
    // number of the counter.
    EXPECT_EQ(m.InsereGrupoA("B"), "");
    // The period defined twice leaves one period text.
    m.PeriodoEscolhido = 5;
    m.DefinePeriodo("A");
    m.PeriodoEscolhido = 6;
    m.DefinePeriodo("A");
    EXPECT_EQ(m.No("A")->texto, "A. Base de Cálculo Anual");
    EXPECT_EQ(m.No("A")->tag, "6");
    // The sign is read when a group is inserted, so it must be set before InsereGrupoA. Sign 2
    // makes a group that subtracts, shown by its image, its red colour and the minus in its
    // percentage.
    m.SinalNovoGrupo = 2;
    const std::string g = m.InsereGrupoA("A");
    EXPECT_EQ(m.No(g)->Imagem(), 6);
    EXPECT_EQ(m.No(g)->Cor(), kCorVermelha);
    m.DefinePorcentagemGrupo(g, "10,00000");
    EXPECT_EQ(m.No(g)->texto, "Grupo de contas ( -10,00000% )");
    // An account the group already holds is passed over.
    EXPECT_EQ(m.InsereContas(g, {Item("3.1"), Item("3.2"), Item("3.1")}), 2);
    EXPECT_EQ(m.Filhos(g).size(), 2u);
    // Accounts of D carry their posting line on the debit side.
    const std::string d = m.InsereGrupoDE("D");
    // The counter is shared by all key kinds: 7 and 8 went to the groups of A, 9 and 10 to the
    // accounts 3.1 and 3.2, so this group gets 11. Neither the refused group nor the repeated
    // account took a number.
    EXPECT_EQ(d, "DD=000011");
    m.InsereContas(d, {Item("4.1")});
    const NoProvisao& conta = *m.Filhos(d)[0];
    EXPECT_EQ(conta.chave, "DDD=000012");
    EXPECT_EQ(LeLinhaLancamento(conta.tag).lado, "D");
    EXPECT_EQ(LeLinhaLancamento(conta.tag).conta, "4.1");
    EXPECT_EQ(LeLinhaLancamento(conta.tag).reduzido, "10001");
    // Remove answers the key of the parent: the group for an account, the section for a group.
    EXPECT_EQ(m.Remove(conta.chave), d);
    EXPECT_EQ(m.Remove(g), "A");
    EXPECT_EQ(m.No(g), nullptr);
    // The counter never goes back.
    EXPECT_EQ(m.InsereGrupoDE("E"), "EE=000013");
}

// Both functions take the typed text and the value shown before it. They answer the accepted value
// formatted, or the earlier value, here "ant", when they refuse the typed one.
TEST_F(ProvisaoTeste, CamposDeTaxaEIsencao) {
    // A rate is accepted above 0 and up to 100, so 100 passes while 100,5, 0 and -3 keep the
    // earlier value. It is shown with five decimals and without a leading zero: 0,5 becomes
    // ",50000".
    struct {
        const char* digitado;
        const char* mostrado;
    } taxas[] = {{"100", "100,00000"}, {"100,5", "ant"}, {"0", "ant"}, {"-3", "ant"}, {"0,5", ",50000"}, {"15", "15,00000"}};
    for (const auto& c : taxas) EXPECT_EQ(TaxaProvisaoDigitada(c.digitado, "ant"), c.mostrado) << c.digitado;
    EXPECT_EQ(IsencaoProvisaoDigitada("1000000000", "ant"), "ant");
    EXPECT_EQ(IsencaoProvisaoDigitada("30000", "ant"), "30.000,00");
}

// An edit of a rate, the exempt amount or the use of opening balances must clear a calculated
// flag, otherwise figures of the earlier model could still be posted.
TEST_F(ProvisaoTeste, MudancasQueOCalculoLeInvalidamOCalculo) {
    ModeloProvisao m = Modelo();
    TabelaCalculo t;
    // Calculates again and demands both flags, so that each edit below starts from a valid
    // calculation and a cleared flag can come from that edit alone.
    auto calculado = [&] {
        mensagens.Limpa();
        return CalculaDevidoProvisao(*sessao, m, t) && m.BaseCalculada && m.DevidoCalculado;
    };
    ASSERT_TRUE(calculado());
    m.DefineTaxa("B", "20,00000");
    EXPECT_FALSE(m.DevidoCalculado);
    ASSERT_TRUE(calculado());
    m.DefineIsencao("10.000,00");
    EXPECT_FALSE(m.BaseCalculada);
    ASSERT_TRUE(calculado());
    m.DefineSaldoInicial(true);
    EXPECT_FALSE(m.DevidoCalculado);
    ASSERT_TRUE(calculado());
    // The posting lines are read when posting: they keep the calculation.
    m.DefineLado("F", "C");
    m.DefineHistorico("F", "Outro");
    m.DefineConta("G", "10012", "2.2");
    EXPECT_TRUE(m.DevidoCalculado);
}

// ---------------------------------------------------------------- base and tax

TEST_F(ProvisaoTeste, BaseEImpostoPorGrupoESinal) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 1000);
    // Sign 1 adds the group to the base and sign 2 subtracts it, so the same sale of 1.000 at 32 %
    // gives 320 and then -320. The negative base carries through to a negative tax and is not cut
    // at zero.
    for (int sinal : {1, 2}) {
        ModeloProvisao m(HistoricoPadraoProvisao(s));
        m.DefinePeriodo("A");
        m.SinalNovoGrupo = sinal;
        const std::string g = m.InsereGrupoA("A");
        m.DefinePorcentagemGrupo(g, "32,00000");
        m.InsereContas(g, {Item("3.1")});
        m.InsereGrupoA("A");  // a group without accounts adds nothing
        // This rate tells the two ways of rounding apart: 320 at 15,56 % is 49,792, kept as 49,79,
        // while 320 at the full 15,55555 % would give 49,78.
        m.DefineTaxa("B", "15,55555");
        TabelaCalculo t;
        ASSERT_TRUE(CalculaBaseProvisao(s, m, t));
        const double base = sinal == 1 ? 320 : -320;
        EXPECT_DOUBLE_EQ(t.Resultado("A"), base);
        // A rate kept with five decimals acts with two: 15,55555 as 15,56.
        EXPECT_DOUBLE_EQ(t.Resultado("B"), sinal == 1 ? 49.79 : -49.79);
        EXPECT_EQ(m.No("A")->texto, "A. Base de Cálculo Mensal: " + std::string(sinal == 1 ? "320,00" : "-320,00"));
        EXPECT_TRUE(m.BaseCalculada);
    }
}

TEST_F(ProvisaoTeste, AplicadoArredondadoContaAConta) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 0.01);
    Conta(16, "3.3", "A", "C");
    Posta(3, kCaixa, 16, 0.01);
    ModeloProvisao m = Modelo();
    const std::string g = m.Filhos("A")[0]->chave;
    // At 50 %, each of the two accounts contributes 0,005, rounded to 0,01, so the base is 0,02.
    // Adding the balances first would give 50 % of 0,02, which is 0,01.
    m.DefinePorcentagemGrupo(g, "50,00000");
    m.InsereContas(g, {Item("3.3")});
    TabelaCalculo t;
    ASSERT_TRUE(CalculaBaseProvisao(s, m, t));
    EXPECT_DOUBLE_EQ(t.Resultado("A"), 0.02);
    // Half up for every sign.
    EXPECT_DOUBLE_EQ(Arredondado(0.125, 2), 0.13);
    // A tie goes towards the larger number, not away from zero: -0,125 becomes -0,12 and not
    // -0,13.
    EXPECT_DOUBLE_EQ(Arredondado(-0.125, 2), -0.12);
}

TEST_F(ProvisaoTeste, ValorDaContaPorNaturezaPeriodoESaldoInicial) {
    Sessao& s = *sessao;
    // Opening 500, debits 300 and credits 100 in March on a debit and on a credit account.
    Conta(16, "1.3", "A", "D");
    Conta(17, "2.3", "A", "C");
    // The third argument of Posta is the debited account and the fourth the credited one after the
    // month; 0 leaves that side without an account, so each movement touches the tested account
    // alone.
    for (long c : {16L, 17L}) {
        DefinePlano(c, P::SaldoInicial, db::Valor(500.0));
        Posta(3, c, 0, 300);
        Posta(3, 0, c, 100);
    }
    // The nature decides the sign. Account 1.3 (D) counts debits less credits, 300 - 100 = 200,
    // and 700 with the opening 500. Account 2.3 (C) counts credits less debits, 100 - 300 = -200,
    // and 300 with the opening balance.
    struct {
        const char* conta;
        bool inicial;
        double valor;
    } casos[] = {{"1.3", false, 200}, {"1.3", true, 700}, {"2.3", false, -200}, {"2.3", true, 300}};
    for (const auto& c : casos) {
        ModeloProvisao m = Modelo();
        const std::string g = m.Filhos("A")[0]->chave;
        // At 100 % the base equals the value of the account itself, with no percentage to work
        // back from.
        m.DefinePorcentagemGrupo(g, "100,00000");
        m.Remove(m.Filhos(g)[0]->chave);
        m.InsereContas(g, {Item(c.conta)});
        m.DefineSaldoInicial(c.inicial);
        TabelaCalculo t;
        ASSERT_TRUE(CalculaBaseProvisao(s, m, t));
        EXPECT_DOUBLE_EQ(t.Resultado("A"), c.valor) << c.conta << c.inicial;
    }
    // The months of each period kind.
    EXPECT_EQ(MesesDoPeriodo(4, 2), std::make_pair(10, 12));
    // Kind 7 runs from January to the given month, kind 5 is that month alone and kind 6 is the
    // whole year. Kind 4 above is the last quarter whatever the month given.
    EXPECT_EQ(MesesDoPeriodo(7, 3), std::make_pair(1, 3));
    EXPECT_EQ(MesesDoPeriodo(5, 3), std::make_pair(3, 3));
    EXPECT_EQ(MesesDoPeriodo(6, 3), std::make_pair(1, 12));
}

TEST_F(ProvisaoTeste, RecusasDoCalculoDaBase) {
    Sessao& s = *sessao;
    TabelaCalculo t;
    {
        // The checks run in order and stop at the first refusal, so each call shows one message.
        // Without a period it is 1451, and the callback runs to let the caller bring up section A;
        // with the period defined but still no group it is 1452.
        ModeloProvisao m(HistoricoPadraoProvisao(s));
        bool mostrouA = false;
        EXPECT_FALSE(CalculaBaseProvisao(s, m, t, [&] { mostrouA = true; }));
        EXPECT_TRUE(mostrouA);
        EXPECT_EQ(Mensagens(), (std::vector<int>{1451}));
        mensagens.Limpa();
        m.DefinePeriodo("A");
        EXPECT_FALSE(CalculaBaseProvisao(s, m, t));
        EXPECT_EQ(Mensagens(), (std::vector<int>{1452}));
    }
    // DefineTaxa stores the text as it comes, so the calculation checks the range again: empty,
    // zero and 100,01 are refused with 1453, and exactly 100 passes.
    for (const char* taxa : {"", "0,00000", "100,01000", "100,00000"}) {
        mensagens.Limpa();
        ModeloProvisao m = Modelo();
        m.DefineTaxa("B", taxa);
        const bool aceita = std::string(taxa) == "100,00000";
        EXPECT_EQ(CalculaBaseProvisao(s, m, t), aceita) << taxa;
        EXPECT_EQ(Mensagens(), aceita ? std::vector<int>{} : std::vector<int>{1453}) << taxa;
    }
    // Groups without accounts: a base and a tax of 0.
    ModeloProvisao m = Modelo();
    // The first child of A is the group and the first child of that is its account. Taking out the
    // account leaves the group in place, so the 1452 refusal does not apply.
    m.Remove(m.Filhos(m.Filhos("A")[0]->chave)[0]->chave);
    mensagens.Limpa();
    ASSERT_TRUE(CalculaBaseProvisao(s, m, t));
    EXPECT_DOUBLE_EQ(t.Resultado("A"), 0);
    EXPECT_DOUBLE_EQ(t.Resultado("B"), 0);
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(ProvisaoTeste, TextoDoNoComValor) {
    // A value already in the text is replaced, not followed by a second one; without this, each
    // new calculation would lengthen the section's text.
    EXPECT_EQ(ModeloProvisao::TextoComValor("T", 1234.56), "T: 1.234,56");
    EXPECT_EQ(ModeloProvisao::TextoComValor("T: 1.234,56", 99), "T: 99,00");
}

// ---------------------------------------------------------------- tax due

TEST_F(ProvisaoTeste, ImpostoDevido) {
    Sessao& s = *sessao;
    // Base 30.000 (100 % of 3.1), tax 15 % = 4.500, additional 10 % above 20.000 = 1.000,
    // additions 200 (4.1), deductions 700 (1.2, whose opening balance never counts here).
    Posta(3, kCaixa, kVendas, 30000);
    Posta(3, kSalarios, kCaixa, 200);
    DefinePlano(kEstoque, P::SaldoInicial, db::Valor(1000.0));
    Posta(3, kEstoque, kCaixa, 700);
    ModeloProvisao m = Modelo();
    m.DefinePorcentagemGrupo(m.Filhos("A")[0]->chave, "100,00000");
    m.DefineTaxa("C", "10,00000");
    m.DefineSaldoInicial(true);
    const std::string d = m.InsereGrupoDE("D"), e = m.InsereGrupoDE("E");
    m.InsereContas(d, {Item("4.1")});
    m.InsereContas(e, {Item("1.2")});
    TabelaCalculo t;
    ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));
    EXPECT_DOUBLE_EQ(t.Resultado("C"), 1000);
    EXPECT_DOUBLE_EQ(t.Resultado("D"), 200);
    EXPECT_DOUBLE_EQ(t.Resultado("E"), 700);
    // Tax plus additional plus additions less deductions: 4.500 + 1.000 + 200 - 700 = 5.000.
    EXPECT_DOUBLE_EQ(t.Resultado("F"), 5000);
    EXPECT_EQ(m.No("F")->texto, "F. Imposto Devido: 5.000,00");
    // The calculation creates G itself. Its account is the provision's side of the entries, so it
    // can be set after this point and must be set before posting.
    ASSERT_NE(m.No("G"), nullptr);
    EXPECT_EQ(m.No("G")->tag, "X" + std::string(23, ' ') + "Provisão de Impostos 03/2024");
    EXPECT_TRUE(m.DevidoCalculado);
    // The base at or below the exempt amount: no additional. A second run adds no second G and
    // keeps its line.
    m.DefineConta("G", "10012", "2.2");
    // The exempt amount now equals the base of 30.000. The additional is due on what exceeds it,
    // so equality gives 0.
    m.DefineIsencao("30.000,00");
    ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));
    EXPECT_DOUBLE_EQ(t.Resultado("C"), 0);
    // The children of the empty key are the sections themselves: A to F plus a single G.
    EXPECT_EQ(m.Filhos("").size(), 7u);
    EXPECT_EQ(LeLinhaLancamento(m.No("G")->tag).conta, "2.2");
    // Deductions alone above the tax: a negative tax due.
    Posta(3, kEstoque, kCaixa, 5300);
    // An empty rate is accepted in C, while the same in B refuses the calculation.
    m.DefineTaxa("C", "");
    ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));
    EXPECT_DOUBLE_EQ(t.Resultado("E"), 6000);
    EXPECT_DOUBLE_EQ(t.Resultado("F"), 4500 + 200 - 6000);
}

TEST_F(ProvisaoTeste, NaturezaInvalidaParaOCalculo) {
    Sessao& s = *sessao;
    // The calculation needs a nature of D or C to know which side of the balance counts. With any
    // other letter it has no sign to use, so it gives up, leaves one error record and does not
    // mark the tax due as calculated.
    DefinePlano(kVendas, P::Natureza, db::Valor("X"));
    ModeloProvisao m = Modelo();
    TabelaCalculo t;
    EXPECT_FALSE(CalculaDevidoProvisao(s, m, t));
    EXPECT_FALSE(m.DevidoCalculado);
    EXPECT_EQ(erros.registros.size(), 1u);
}

// ---------------------------------------------------------------- posting

TEST_F(ProvisaoTeste, UmLancamentoDoImpostoDevido) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 10000);
    ModeloProvisao m = Modelo();
    TabelaCalculo t;
    Calcula(m, t);
    const ResultadoLancamentoProvisao r = LancaProvisao(s, m, t);
    ASSERT_TRUE(r.lancado);
    // 1186 is the question asked before posting and 1456 the message that closes a run that went
    // through.
    EXPECT_EQ(Mensagens(), (std::vector<int>{1186, 1456}));
    const auto l = Lote(3, kLoteProvisao);
    ASSERT_EQ(l.size(), 1u);
    // F on "D": the counter-account debited, the provision credited; 32 % of 10.000 at 15 %.
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kDespesaIR, kProvisao));
    EXPECT_DOUBLE_EQ(l[0].valor, 480);
    EXPECT_EQ(l[0].contabilizado, "S");
    // The entry is dated on the last day of the month.
    EXPECT_EQ(l[0].dia, 31);
    EXPECT_EQ(l[0].usuario, 12);
    EXPECT_EQ(l[0].participante, 0);
    EXPECT_EQ(l[0].texto19, "");
    EXPECT_EQ(l[0].historico, "Provisão de Impostos 03/2024");
    EXPECT_DOUBLE_EQ(Saldo(kProvisao, 3), 480);
    const auto capa = LeCapa(s, 3, kLoteProvisao);
    ASSERT_TRUE(capa);
    EXPECT_EQ(capa->Descricao, "Provisão de Impostos - 032024");
    EXPECT_DOUBLE_EQ(capa->Valor, 480);
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 480);
    EXPECT_EQ(capa->Partida, "S");
    // The same calculation is not posted twice.
    EXPECT_FALSE(m.BaseCalculada || m.DevidoCalculado);
    // Posting cleared both flags, so the second call stops at 1454 before it reaches question
    // 1186. A new posting needs a new calculation.
    mensagens.Limpa();
    EXPECT_FALSE(LancaProvisao(s, m, t).lancado);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1454}));
}

TEST_F(ProvisaoTeste, DevidoNegativoTrocaOsLados) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 1000);    // tax 48
    Posta(3, kEstoque, kCaixa, 100);    // deduction 100
    ModeloProvisao m = Modelo();
    m.InsereContas(m.InsereGrupoDE("E"), {Item("1.2")});
    TabelaCalculo t;
    Calcula(m, t);
    ASSERT_TRUE(LancaProvisao(s, m, t).lancado);
    const auto l = Lote(3, kLoteProvisao);
    ASSERT_EQ(l.size(), 1u);
    // The tax due is 48 - 100 = -52. The journal gets the positive amount 52 and the sides change
    // places: the provision is debited and the counter-account credited.
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kProvisao, kDespesaIR));
    EXPECT_DOUBLE_EQ(l[0].valor, 52);
}

TEST_F(ProvisaoTeste, VariosLancamentosComContaDeCentros) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 100000);                                  // tax 4.800
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 300}});                 // addition on 4.2
    ModeloProvisao m = Modelo();
    // Mode "2" posts an entry for each item, the tax of B, the additional of C and each account of
    // D and E, where mode "1" posts the total of F as a single entry.
    m.ModoLancamento = "2";
    m.DefineTaxa("C", "10,00000");  // base 32.000: additional 1.200
    m.InsereContas(m.InsereGrupoDE("D"), {Item("4.2")});
    TabelaCalculo t;
    Calcula(m, t);
    ASSERT_TRUE(LancaProvisao(s, m, t).lancado) << ::testing::PrintToString(Mensagens());
    const auto l = Lote(3, kLoteProvisao);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_DOUBLE_EQ(l[0].valor, 4800);
    EXPECT_EQ(l[1].debite, kTributos);
    EXPECT_DOUBLE_EQ(l[1].valor, 1200);
    EXPECT_EQ(std::pair(l[2].debite, l[2].credite), std::pair(kAluguel, kProvisao));
    // Account 4.2 is split by cost centre, so its side of the entry needs a split. The whole
    // amount goes to centre 00.000, even though the expense it is based on was posted to 01.001.
    EXPECT_EQ(l[2].centroDebi, "S");
    EXPECT_EQ(l[2].centroCred, "N");
    EXPECT_EQ(Divisoes(l[2].registro), (V{"D 00.000 300.00"}));
    EXPECT_DOUBLE_EQ(SaldoCentro(kAluguel, "00.000", 3), 300);
    // A new cover keeps item 1's amount as its value; its totals follow the batch.
    const auto capa = LeCapa(s, 3, kLoteProvisao);
    ASSERT_TRUE(capa);
    EXPECT_DOUBLE_EQ(capa->Valor, 4800);
    // The three entries together: 4.800 + 1.200 + 300 = 6.300.
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 6300);
    EXPECT_DOUBLE_EQ(capa->TotalCredito, 6300);
}

TEST_F(ProvisaoTeste, ProblemasDoModeloNaoLancamNada) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 10000);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 300}});
    const FotoSaldos antes = FotografaSaldos(s);
    struct Caso {
        const char* nome;
        std::function<void(ModeloProvisao&)> muda;
        V linhas;
    };
    // Each case spoils one thing in a model that would otherwise be posted and lists the report
    // lines expected. An empty account gives two lines, since the checks on one item do not stop
    // at the first problem.
    const Caso casos[] = {
        {"lado", [](ModeloProvisao& m) { m.DefineLado("F", "Z"); }, {"[item F]: lado inválido (use D, C ou X)."}},
        {"conta vazia", [](ModeloProvisao& m) { m.DefineConta("F", "", ""); },
         {"[item F]: conta não informada.", "[item F]: conta não cadastrada no plano de contas."}},
        {"historico", [](ModeloProvisao& m) { m.DefineHistorico("F", ""); }, {"[item F]: histórico não informado."}},
        {"G inexistente", [](ModeloProvisao& m) { m.DefineConta("G", "", "9.9"); },
         {"[item G]: conta não cadastrada no plano de contas."}},
        {"sintetica", [](ModeloProvisao& m) { m.DefineConta("F", "", "5"); }, {"[item F]: a conta é sintética."}},
        {"centros", [](ModeloProvisao& m) { m.DefineConta("F", "", "4.2"); }, {"[item F]: a conta tem centros de custo."}},
        {"mesma conta", [](ModeloProvisao& m) { m.DefineConta("F", "", "2.2"); },
         {"A conta 2.2 do item é a própria conta da provisão (2.2)."}},
        {"zero", [](ModeloProvisao& m) { m.Remove(m.Filhos(m.Filhos("A")[0]->chave)[0]->chave); },
         {"[item F]: valor a lançar igual a zero."}},
        {"deletada", [this](ModeloProvisao&) { DefinePlano(kDespesaIR, P::Deletado, db::Valor("S")); },
         {"[item F]: conta marcada para exclusão."}},
        {"centro geral", [this](ModeloProvisao& m) {
             // Mode "2" is needed here: it gives 4.2 an entry of its own, which then looks for
             // centre 00.000. Seek finds the row through the index chosen just before, and Delete
             // removes the row it found.
             m.ModoLancamento = "2";
             m.InsereContas(m.InsereGrupoDE("D"), {Item("4.2")});
             sessao->Fonte.TabSaldosCentro->Index("PrimaryKey");
             sessao->Fonte.TabSaldosCentro->Seek("=", {db::Valor(kAluguel), db::Valor("00.000")});
             sessao->Fonte.TabSaldosCentro->Delete();
         },
         {"[item D]: a conta tem centros de custo e não tem o centro 00.000."}},
    };
    // The case "centro geral" must stay last: the balance row it deletes is not put back, and the
    // cases after it would start from changed books.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ModeloProvisao m = Modelo();
        // The change comes before the calculation because some cases alter accounts the
        // calculation reads, such as the emptied group that brings F to zero.
        c.muda(m);
        TabelaCalculo t;
        ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));
        // G exists once the tax due is calculated, so its account is set here. This would hide the
        // bad account of the case about G, which is therefore set again on the next line.
        m.DefineConta("G", "10012", "2.2");
        if (std::string(c.nome) == "G inexistente") m.DefineConta("G", "", "9.9");
        mensagens.Limpa();
        const ResultadoLancamentoProvisao r = LancaProvisao(s, m, t);
        EXPECT_FALSE(r.lancado);
        EXPECT_TRUE(r.mostraErros);
        EXPECT_EQ(Relatorio(), c.linhas);
        // The model is checked after the person has answered 1186. Message 225 then carries the
        // number of report lines, and neither an entry nor a cover is written.
        ASSERT_EQ(Mensagens(), (std::vector<int>{1186, 225}));
        EXPECT_EQ(mensagens.chamadas[1].textos[0], std::to_string(c.linhas.size()));
        EXPECT_TRUE(Lote(3, kLoteProvisao).empty());
        EXPECT_FALSE(LeCapa(s, 3, kLoteProvisao));
        // Takes back the deletion mark of the case "deletada", so that the next case finds the
        // account usable.
        DefinePlano(kDespesaIR, P::Deletado, db::Valor("N"));
        // The case that deletes the row of centre 00.000 changes the balances by itself, so the
        // comparison with the earlier picture makes no sense there.
        if (std::string(c.nome) != "centro geral") { EXPECT_EQ(FotografaSaldos(s), antes); }
    }
}

TEST_F(ProvisaoTeste, MesPosteriorFechadoERespostaNao) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 10000);
    ModeloProvisao m = Modelo();
    TabelaCalculo t;
    Calcula(m, t);
    // One closed month after March is enough to refuse both runs. The refusal comes before the
    // question, and for the removal even before it notices that batch 993 is empty.
    s.MesesFechados[5] = true;
    EXPECT_FALSE(LancaProvisao(s, m, t).lancado);
    EXPECT_FALSE(RemoveProvisao(s));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1460, 1460}));
    s.MesesFechados[5] = false;
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(LancaProvisao(s, m, t).lancado);
    EXPECT_TRUE(Lote(3, kLoteProvisao).empty());
}

TEST_F(ProvisaoTeste, LancarERemoverRestauraOsLivros) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 100000);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 300}});
    Posta(3, kEstoque, kCaixa, 250);
    // These two entries are neighbours of the batch to be removed, one by its number and the other
    // by its month. They are in place before the picture of the balances, so they belong to the
    // state that must come back.
    const long outro = IncluiLancamento(3, 5, 994, kCaixa, kEstoque, 10);
    const long outroMes = IncluiLancamento(4, 5, kLoteProvisao, kCaixa, kEstoque, 10);
    const FotoSaldos antes = FotografaSaldos(s);
    // Two models into the same month: the income tax, then the social contribution.
    for (const char* modo : {"1", "2"}) {
        ModeloProvisao m = Modelo();
        m.ModoLancamento = modo;
        m.InsereContas(m.InsereGrupoDE("D"), {Item("4.2")});
        m.InsereContas(m.InsereGrupoDE("E"), {Item("1.2")});
        TabelaCalculo t;
        Calcula(m, t);
        // The second posting finds entries already in batch 993 and asks once more whether to add
        // to them, so it needs two answers of yes.
        if (std::string(modo) == "2") mensagens.respostas = {RespostaSim, RespostaSim};
        ASSERT_TRUE(LancaProvisao(s, m, t).lancado);
    }
    // One entry from mode "1" and three from mode "2": the tax, the addition on 4.2 and the
    // deduction on 1.2.
    EXPECT_EQ(Lote(3, kLoteProvisao).size(), 4u);
    EXPECT_TRUE(mensagens.Mostrou(kMensagemLoteProvisaoComLancamentos));
    // The cover follows the batch after the second model.
    const auto capa = LeCapa(s, 3, kLoteProvisao);
    ASSERT_TRUE(capa);
    // The first model posted its total, 4.800 + 300 - 250 = 4.850, and the second posted 4.800,
    // 300 and 250 separately. A deduction entry also adds its amount to the debits of the batch.
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 4850 + 4800 + 300 + 250);
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(RemoveProvisao(s));
    EXPECT_EQ(Lote(3, kLoteProvisao).size(), 4u);
    mensagens.Limpa();
    ASSERT_TRUE(RemoveProvisao(s));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1187, 1456}));
    EXPECT_TRUE(Lote(3, kLoteProvisao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteProvisao));
    // The removal takes the amounts out of the balances again, for both postings at once,
    // including the share of centre 00.000.
    EXPECT_EQ(FotografaSaldos(s), antes);
    // Other batches of the month and batch 993 of another month stay.
    EXPECT_EQ(Lote(3, 994).size(), 1u);
    EXPECT_EQ(Lote(4, kLoteProvisao).size(), 1u);
    (void)outro;
    (void)outroMes;
    // Nothing left: nothing asked.
    mensagens.Limpa();
    EXPECT_FALSE(RemoveProvisao(s));
    EXPECT_TRUE(mensagens.chamadas.empty());
}

TEST_F(ProvisaoTeste, RemocaoDeCapaSemLancamentosEDeNaoContabilizados) {
    Sessao& s = *sessao;
    // A cover alone is enough for the removal to run: it does not need an entry in the batch.
    IncluiCapa(3, kLoteProvisao);
    ASSERT_TRUE(RemoveProvisao(s));
    EXPECT_FALSE(LeCapa(s, 3, kLoteProvisao));
    // An entry not posted is deleted without touching the balances, with its split rows.
    const long r = IncluiLancamento(3, 5, kLoteProvisao, kAluguel, kCaixa, 10);
    // The split row is written by hand so that the removal has a dependent row to clean up. Left
    // behind, it would point to an entry that no longer exists.
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(r)}, {CL::Lado, db::Valor("D")},
                                           {CL::Centro, db::Valor("01.001")}, {CL::Valor, db::Valor(10.0)}});
    const FotoSaldos antes = FotografaSaldos(s);
    const ResultadoRemocaoLote rr = RemoveLoteGerado(s, 3, kLoteProvisao);
    ASSERT_TRUE(rr.ok);
    EXPECT_EQ(rr.removidos, 1);
    // The first removal took the cover and none was added since, so the run succeeds with one
    // entry removed and reports no cover.
    EXPECT_FALSE(rr.capaRemovida);
    EXPECT_TRUE(Divisoes(r).empty());
    EXPECT_EQ(FotografaSaldos(s), antes);
}

TEST_F(ProvisaoTeste, FalhaDaUnidadeNoMeioNaoLancaNada) {
    Sessao& s = *sessao;
    // Every entry its own chunk: only the run's own transaction can take the first ones back.
    s.BlocoContabilizacao = 1;
    Posta(3, kCaixa, kVendas, 100000);
    Posta(3, kSalarios, kCaixa, 300);
    ModeloProvisao m = Modelo();
    m.ModoLancamento = "2";
    // With a base of 32.000 this rate gives an additional of 1.200, the second entry. Two entries
    // are thus written before the third one fails.
    m.DefineTaxa("C", "10,00000");
    m.InsereContas(m.InsereGrupoDE("D"), {Item("4.1")});
    TabelaCalculo t;
    Calcula(m, t);
    // The third entry (4.1) meets an analytic parent: the unit refuses it.
    DefinePlano(kDespesas, P::Tipo, db::Valor("A"));
    const FotoSaldos antes = FotografaSaldos(s);
    const ResultadoLancamentoProvisao r = LancaProvisao(s, m, t);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mostraErros);
    // The checks on the model do not look at the parent account, so the fault shows up while
    // posting: message 1390 appears here, not the 225 of a model with problems.
    EXPECT_EQ(Mensagens(), (std::vector<int>{1186, 1390}));
    EXPECT_EQ(Relatorio().size(), 1u);
    EXPECT_TRUE(Lote(3, kLoteProvisao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteProvisao));
    EXPECT_EQ(FotografaSaldos(s), antes);
    // The calculation stays: the person may mend the chart and post again.
    EXPECT_TRUE(m.DevidoCalculado);
}

// ---------------------------------------------------------------- the model file

TEST_F(ProvisaoTeste, ArquivoDoModeloIdaEVolta) {
    Sessao& s = *sessao;
    // Kind 2 is the second quarter. The values set below differ from those of a fresh model, so a
    // field that the file loses would show.
    ModeloProvisao m = Modelo(2);
    m.DefineTaxa("C", "10,00000");
    m.DefineIsencao("25.000,00");
    m.DefineSaldoInicial(true);
    m.InsereGrupoA("A");  // no percentage
    // Modelo used the numbers 7 and 8 for its group and account, and the group above took 9. This
    // group gets 10 and its account 11, which makes 12 the next number after reading; section G
    // takes none.
    const std::string e = m.InsereGrupoDE("E");
    m.InsereContas(e, {Item("1.2")});
    m.DefineHistorico(m.Filhos(e)[0]->chave, "Dedução");
    m.DefineLado(m.Filhos(e)[0]->chave, "D");
    m.CriaSecaoG();
    m.DefineConta("G", "10012", "2.2");
    m.ModoLancamento = "2";
    // The text is given a value by hand, so the file has to carry a calculated text and the
    // character "º" unchanged.
    m.No("A")->texto = "A. Base de Cálculo no 2º Trimestre: 1.000,00";
    planilha::Pasta pasta = PastaProvisaoPadrao();
    std::filesystem::create_directories(s.PastaPrograma);
    const std::filesystem::path arquivo = std::filesystem::path(s.PastaPrograma) / "Teste.Prv";
    ASSERT_TRUE(SalvaModeloProvisao(s, m, pasta, arquivo));
    ModeloProvisao lido(HistoricoPadraoProvisao(s));
    // Both flags are raised so that the check further down proves that reading clears them: the
    // figures of a calculation are not part of what was read.
    lido.BaseCalculada = lido.DevidoCalculado = true;
    planilha::Pasta outra = PastaProvisaoPadrao();
    ASSERT_TRUE(LeModeloProvisao(s, lido, outra, arquivo));
    EXPECT_TRUE(erros.registros.empty());
    ASSERT_EQ(lido.Nos().size(), m.Nos().size());
    for (size_t i = 0; i < m.Nos().size(); ++i) {
        // The file is sorted: sections, each with its groups and their accounts.
        const NoProvisao* n = m.No(lido.Nos()[i].chave);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(lido.Nos()[i].texto, n->texto);
        EXPECT_EQ(lido.Nos()[i].pai, n->pai);
        EXPECT_EQ(lido.Nos()[i].sinal, n->sinal);
        // The tag of a group is left out of this comparison, because a group without a percentage
        // reads back as 0,00000; that one is checked by its key after the loop.
        if (!n->Grupo()) { EXPECT_EQ(lido.Nos()[i].tag, n->tag) << n->chave; }
        if (n->Grupo()) { EXPECT_FALSE(lido.Nos()[i].colorido); }
    }
    EXPECT_EQ(lido.No("AA=000009")->tag, "0,00000");
    EXPECT_EQ(lido.Periodo(), 2);
    EXPECT_TRUE(lido.SaldoInicial);
    EXPECT_EQ(lido.TaxaImposto, "15,00000");
    EXPECT_EQ(lido.TaxaAdicional, "10,00000");
    EXPECT_EQ(lido.Isencao, "25.000,00");
    EXPECT_EQ(lido.ModoLancamento, "2");
    EXPECT_FALSE(lido.BaseCalculada || lido.DevidoCalculado);
    // The next key follows the highest in the file.
    EXPECT_EQ(lido.NovaChave("AA="), "AA=000012");
}

TEST_F(ProvisaoTeste, ArquivoSemPeriodoSemGruposOuInvalido) {
    Sessao& s = *sessao;
    std::filesystem::create_directories(s.PastaPrograma);
    const std::filesystem::path arquivo = std::filesystem::path(s.PastaPrograma) / "Novo.Prv";
    planilha::Pasta pasta = PastaProvisaoPadrao();
    // A model saved before its period was defined reads back without a period.
    ASSERT_TRUE(SalvaModeloProvisao(s, ModeloProvisao(HistoricoPadraoProvisao(s)), pasta, arquivo));
    // A "/" typed in the name (a folder that does not exist): refused naming it, nothing written.
    const std::filesystem::path barra = std::filesystem::path(s.PastaPrograma) / "Prov 1/2.Prv";
    EXPECT_FALSE(SalvaModeloProvisao(s, ModeloProvisao(HistoricoPadraoProvisao(s)), pasta, barra));
    ASSERT_EQ(Mensagens(), std::vector<int>{5925});
    EXPECT_EQ(mensagens.chamadas.at(0).texto, "O nome \"Prov 1/2.Prv\" tem o caractere \"/\", que um nome de arquivo "
                                              "não pode ter. Nada foi gravado: escolha outro nome.");
    EXPECT_TRUE(erros.registros.empty());
    // The "/" turns "Prov 1" into a folder of the path. The refusal must come before any folder is
    // created, or this one would be left behind.
    EXPECT_FALSE(std::filesystem::exists(barra.parent_path()));
    mensagens.Limpa();
    ModeloProvisao lido = Modelo();
    ASSERT_TRUE(LeModeloProvisao(s, lido, pasta, arquivo));
    EXPECT_TRUE(erros.registros.empty());
    EXPECT_EQ(lido.Nos().size(), 6u);
    EXPECT_EQ(lido.No("A")->tag, "");
    // The numbering follows the keys in the file. With sections and no groups it starts at 1,
    // whereas a new model starts at 7.
    EXPECT_EQ(lido.NovaChave("AA="), "AA=000001");
    // Rows below the first empty key are ignored.
    pasta.SetTextSRC(kFolhaModelo, 8, 1, "Z");
    // The six sections fill rows 1 to 6, so the empty row 7 ends the reading before it gets to the
    // "Z" in row 8.
    ModeloProvisao outro = Modelo();
    outro.LeDaPasta(s, pasta);
    EXPECT_EQ(outro.No("Z"), nullptr);
    // A file of another kind: one error, the model as it was, the calculation cleared.
    const std::filesystem::path lixo = std::filesystem::path(s.PastaPrograma) / "Lixo.Prv";
    std::ofstream(lixo) << "isto não é uma pasta";
    ModeloProvisao m = Modelo();
    m.BaseCalculada = m.DevidoCalculado = true;
    const size_t nos = m.Nos().size();
    EXPECT_FALSE(LeModeloProvisao(s, m, pasta, lixo));
    EXPECT_EQ(erros.registros.size(), 1u);
    // The nodes are replaced after the file proves readable, so a failed reading leaves the
    // person's model in place, though its calculation must be done again.
    EXPECT_EQ(m.Nos().size(), nos);
    EXPECT_FALSE(m.BaseCalculada || m.DevidoCalculado);
    // A workbook whose model sheet has no section A: the sections of a new model, one error.
    erros.registros.clear();
    planilha::Pasta vazia = PastaProvisaoPadrao();
    vazia.SetTextSRC(kFolhaModelo, 1, 1, "B");
    vazia.SetTextSRC(kFolhaModelo, 2, 1, "Q");
    vazia.SetTextSRC(kFolhaModelo, 2, 2, "QQ=000001");
    m.LeDaPasta(s, vazia);
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(m.Nos().size(), 6u);
    EXPECT_NE(m.No("A"), nullptr);
}

// ---------------------------------------------------------------- the calculation memory

TEST_F(ProvisaoTeste, MemoriaDeCalculo) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 1000);
    ModeloProvisao m = Modelo(2);
    m.DefineSaldoInicial(true);
    m.DefineTaxa("C", "10,00000");
    planilha::Pasta p = PastaProvisaoPadrao();
    TabelaCalculo t;
    // Without a calculation there is nothing to lay out: the answer is 0 rows and the message is
    // the same 1454 that posting gives.
    EXPECT_EQ(MontaMemoriaCalculo(s, m, t, p), 0);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1454}));
    ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));
    ASSERT_TRUE(CalculaDevidoProvisao(s, m, t));  // the table now holds G and the texts their values
    mensagens.Limpa();
    const long ultima = MontaMemoriaCalculo(s, m, t, p);
    ASSERT_GT(ultima, 0);
    auto texto = [&](int r, int c) { return p.TextSRC(kFolhaRelatorio, r, c); };
    EXPECT_EQ(texto(1, 1), "Descrição");
    // The sale was posted in March, outside April to June, and it does not count as an opening
    // balance either, so the base is 0,00.
    EXPECT_EQ(texto(2, 1), "A. Base de Cálculo no 2º Trimestre: 0,00");
    // Each level is indented by three blanks: none for a section, three for a group and six for an
    // account.
    EXPECT_EQ(texto(3, 1), "   Grupo de contas ( +32,00000% )");
    EXPECT_EQ(texto(4, 1).substr(0, 9), "      3.1");
    EXPECT_EQ(texto(6, 1), "C. Adicional sobre a Base de Cálculo ( 10,00000% ): 0,00 [Condição > R$ 20.000,00]");
    // A zero leaves its cell empty.
    EXPECT_EQ(texto(2, 3), "");
    // The page header has several lines separated by "\r\n", and the period is the last one, so
    // the text after the last break is compared.
    EXPECT_EQ(p.ImpressaoS(kFolhaRelatorio).cabecalho.substr(p.ImpressaoS(kFolhaRelatorio).cabecalho.rfind("\r\n") + 2),
              "Base de cálculo no 2º Trimestre / 2024 (inclusive Saldo Inicial)");
    // The period line of the other kinds.
    for (auto [k, linha] : {std::pair{6, "Base de cálculo Anual - 2024"}, std::pair{5, "Base de cálculo em "}}) {
        ModeloProvisao n = Modelo(k);
        // The comparison covers the length of the expected text, because the line of kind 5 goes
        // on with the month.
        EXPECT_EQ(LinhaPeriodoMemoria(s, n).substr(0, std::string(linha).size()), linha);
    }
}

// A row limit kept above the sheet's rows: a memory of more lines than the sheet has rows stops
// at the sheet's end as at the limit, with the message telling the rows it holds.
TEST_F(ProvisaoTeste, MemoriaDeCalculoMaiorQueAPlanilha) {
    Sessao& s = *sessao;
    s.MaxLinhasRelatorio = 32767;
    ModeloProvisao m = Modelo(2);
    // The flags are set by hand and the table is filled directly: this passes the 1454 check
    // without a real calculation of that size.
    m.BaseCalculada = m.DevidoCalculado = true;
    TabelaCalculo t;
    // The sheet holds 16.384 rows, so 16.400 lines run past its end while staying below the
    // configured limit of 32.767. The sheet's own end has to stop the run.
    t.linhas.assign(16400, LinhaCalculo{"A", "3.1.1.01.0", "3.1.1.01.0001", "Conta", 1.0, {}, {}});
    planilha::Pasta p = PastaProvisaoPadrao();
    // Reaching the end also answers 0, as when nothing was calculated; message 65 tells the two
    // apart, and no error is recorded.
    EXPECT_EQ(MontaMemoriaCalculo(s, m, t, p), 0);
    EXPECT_TRUE(erros.registros.empty());
    ASSERT_EQ(Mensagens(), std::vector<int>{65});
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "O relatório atingiu o limite de 16384 linhas: ele traz as linhas até esse limite.");
}

}  // namespace
}  // namespace ledra::teste
