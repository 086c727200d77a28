// The conversion of the active month into another currency slot: the month's rates and their
// averages, the chart (opening balances, new accounts), the month's covers and entries with their
// splits, the refusals that leave both sets as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "chart/CentrosConta.h"
#include "core/CaminhoDeVolta.h"
#include "core/Contas.h"
#include "data/Abertura.h"
#include "data/Moedas.h"
#include "data/RelatorioErros.h"
#include "periodic/AberturasConvertidasTeste.h"
#include "periodic/ApuracaoTeste.h"
#include "periodic/Periodicos.h"
#include "periodic/correction/ConversaoMoeda.h"
#include "posting/Processamento.h"
#include "platform/Caminhos.h"
#include "platform/Progresso.h"
#include "platform/text/Codificacao.h"
#include "platform/text/Formato.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {
namespace {

namespace M = db::campos::Moedas;
using V = std::vector<std::string>;

std::vector<std::vector<db::Valor>> Linhas(std::initializer_list<db::Tabela*> tabelas);

class ConversaoMoedaTeste : public ApuracaoTeste {
protected:
    void SetUp() override {
        ApuracaoTeste::SetUp();
        sessao->DiasMesAtual = 31;
        Esvazia(*sessao->TabMoedas);
    }
    void Cotacao(int mes, int dia, double v, const std::string& moeda = "1") {
        Insere(*sessao->TabMoedas, {{M::Data, db::Valor(SerialDeDia(kAno, mes, dia))},
                                    {M::Moeda, db::Valor(moeda)},
                                    {M::Cotacao, db::Valor(v)}});
    }
    void TodoMes(double v) {
        for (int d = 1; d <= 31; ++d) Cotacao(3, d, v);
    }
    struct Destino {
        Sessao& s;
        explicit Destino(Sessao& sessao) : s(sessao) { EXPECT_TRUE(AbreDestinoMoeda(s, 1, false)); }
        ~Destino() { FechaDestino(s); }
        db::Tabela& Plano() { return *s.Destino.TabPlano; }
        // The destination entries of a month: "debit-account credit-account value flag".
        V Lancamentos(int mes) {
            V r;
            db::Tabela& t = *s.Destino.TabLancamentos;
            t.Index("PrimaryKey");
            if (t.Vazia()) return r;
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Mes).ComoLong() != mes) continue;
                r.push_back(Conta(t.Campo(L::Debite).ComoLong()) + " " + Conta(t.Campo(L::Credite).ComoLong()) + " " +
                            Format(t.Campo(L::Valor).ComoDouble(), "0.00") + " " + t.Campo(L::Contabilizado).ComoTexto() +
                            " " + std::to_string(t.Campo(L::Participante).ComoLong()) + " [" +
                            t.Campo(L::Texto19).ComoTexto() + "]");
            }
            return r;
        }
        std::string Conta(long long codigo) {
            if (codigo == 0) return "-";
            db::Tabela& t = Plano();
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(codigo)});
            return t.NoMatch() ? "?" : t.Campo(P::Conta).ComoTexto();
        }
        double Campo(const std::string& conta, int campo) {
            db::Tabela& t = Plano();
            t.Index("Conta");
            t.Seek("=", {db::Valor(conta)});
            return t.NoMatch() ? -1 : t.Campo(campo).ComoDouble();
        }
        V Divisoes() {
            V r;
            db::Tabela& t = *s.Destino.TabCentrosLancamento;
            t.Index("PrimaryKey");
            if (t.Vazia()) return r;
            for (t.MoveFirst(); !t.Eof(); t.MoveNext())
                r.push_back(t.Campo(CL::Lado).ComoTexto() + " " + t.Campo(CL::Centro).ComoTexto() + " " +
                            Format(t.Campo(CL::Valor).ComoDouble(), "0.00"));
            return r;
        }
        // The destination lines of a March batch as "side value" and its split rows as
        // "entry-position side centre value".
        V Lote(int lote, V* divisoes = nullptr) {
            V r;
            db::Tabela& t = *s.Destino.TabLancamentos;
            db::Tabela& c = *s.Destino.TabCentrosLancamento;
            t.Index("PrimaryKey");
            if (t.Vazia()) return r;
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Mes).ComoLong() != 3 || t.Campo(L::Lote).ComoLong() != lote) continue;
                r.push_back(t.Campo(L::DebCred).ComoTexto() + " " + Format(t.Campo(L::Valor).ComoDouble(), "0.00"));
                if (!divisoes) continue;
                const long long registro = t.Campo(L::Registro).ComoLong();
                c.Index("PrimaryKey");
                c.Seek("=", {db::Valor(registro)});
                for (; !c.NoMatch() && !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == registro; c.MoveNext())
                    divisoes->push_back(std::to_string(r.size()) + " " + c.Campo(CL::Lado).ComoTexto() + " " +
                                        c.Campo(CL::Centro).ComoTexto() + " " +
                                        Format(c.Campo(CL::Valor).ComoDouble(), "0.00"));
            }
            return r;
        }
        double Controle(int lote) {
            db::Tabela& k = *s.Destino.TabCapaLote;
            k.Index("PrimaryKey");
            k.Seek("=", {db::Valor(3), db::Valor(lote)});
            return k.NoMatch() ? -1 : k.Campo(CP::Valor).ComoDouble();
        }
        double AberturaCentro(const std::string& conta, const std::string& centro) {
            const double codigo = Campo(conta, P::Codigo);
            db::Tabela& c = *s.Destino.TabSaldosCentro;
            c.Index("PrimaryKey");
            c.Seek("=", {db::Valor(static_cast<long>(codigo)), db::Valor(centro)});
            return c.NoMatch() ? -999 : c.Campo(SC::SaldoInicial).ComoDouble();
        }
        long Capas(int mes) {
            long n = 0;
            db::Tabela& t = *s.Destino.TabCapaLote;
            t.Index("PrimaryKey");
            if (t.Vazia()) return 0;
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) n += t.Campo(db::campos::CapaLote::Mes).ComoLong() == mes;
            return n;
        }
    };
    // The March cover of `lote` with its day and control value (created when missing).
    void Capa(int lote, int dia, double controle) {
        db::Tabela& k = *sessao->Fonte.TabCapaLote;
        k.Index("PrimaryKey");
        k.Seek("=", {db::Valor(3), db::Valor(lote)});
        if (k.NoMatch()) {
            IncluiCapa(3, lote);
            k.Index("PrimaryKey");
            k.Seek("=", {db::Valor(3), db::Valor(lote)});
        }
        ASSERT_FALSE(k.NoMatch());
        k.Edit();
        k.Define(CP::Dia, db::Valor(dia));
        k.Define(CP::Valor, db::Valor(controle));
        k.Update();
    }
    // An unposted March line of `lote`: side code "D" (debit `conta` only), "C" (credit only) or
    // "A" (debit `conta`, credit 3.1), with the split of its account's side.
    long Linha(int lote, int dia, const std::string& lado, long conta, double valor, const Divisao& divisao = {},
               const std::string& deletado = "N") {
        Sessao& s = *sessao;
        const long r = IncluiLancamento(3, dia, lote, lado == "C" ? 0 : conta, lado == "D" ? conta : lado == "C" ? conta : kVendas,
                                        valor);
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(r)});
        t.Edit();
        t.Define(L::DebCred, db::Valor(lado));
        if (lado == "D") t.Define(L::Credite, db::Valor(0));
        t.Define(lado == "C" ? L::CentroCred : L::CentroDebi, db::Valor(divisao.empty() ? "N" : "S"));
        t.Define(L::Deletado, db::Valor(deletado));
        t.Update();
        for (const auto& [centro, v] : divisao)
            Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(r)},
                                                   {CL::Lado, db::Valor(lado == "C" ? "C" : "D")},
                                                   {CL::Centro, db::Valor(centro)},
                                                   {CL::Valor, db::Valor(v)}});
        return r;
    }
    std::vector<std::string> Relatorio() { return LinhasRelatorioErros(*sessao); }
    // The session switched to slot 1 (opened with no message 1004) and the active month posted there.
    ResultadoProcesso PostaNoDestino() {
        Sessao& s = *sessao;
        mensagens.Limpa();
        s.MoedaAtual = 1;
        EXPECT_TRUE(AbreFonte(s, false));
        EXPECT_FALSE(mensagens.Mostrou(1004));
        ParametrosProcesso pp;
        EXPECT_EQ(ValidaParametros(s, EscolhaProcesso{}, pp), 0);
        return ContabilizaLancamentos(s, pp, true);
    }
};

TEST_F(ConversaoMoedaTeste, MediasDasCotacoes) {
    Sessao& s = *sessao;
    s.MesAtual = 4;
    s.DiasMesAtual = 30;
    for (int d = 1; d <= 20; ++d) Cotacao(4, d, 2);
    Cotacao(5, 1, 9);
    Cotacao(4, 3, 7, "2");
    // A rate of 0 is no rate: the 25th has none, and a second row of the 5th at 0 leaves its 2.
    Cotacao(4, 25, 0);
    Cotacao(4, 5, 0);
    const CotacoesMes c = LeCotacoesMes(s, 1, false);
    EXPECT_EQ(c.quantidade, 20);
    EXPECT_DOUBLE_EQ(c.mediaMes, 1.33333);
    EXPECT_DOUBLE_EQ(c.mediaCotados, 2);
    EXPECT_DOUBLE_EQ(c.Taxa(1, 21), 0);
    EXPECT_DOUBLE_EQ(c.Taxa(1, 5), 2);
    EXPECT_DOUBLE_EQ(c.Mensal(1), 2);
    EXPECT_DOUBLE_EQ(c.Mensal(3), 1.33333);
    EXPECT_DOUBLE_EQ(c.inicial, 1);
    Cotacao(1, 1, 4.5);
    EXPECT_DOUBLE_EQ(LeCotacoesMes(s, 1, true).inicial, 4.5);
}

// A stored rate of 0 is no rate for the run either, nor is one that rounds to 0 at the 5 decimals a
// day's rate keeps: its day converts no line, and it counts in neither the number of rated days nor
// their sum, nor does it replace the rate of its day. March rated every day at 5 + day/100 but the
// 15th, stored at 0 (and two more rows of the 10th, at 0 and at 0,000001):
// the average of the days with a rate is that of the other 30 days, 154,81 / 30 = 5,16033, for
// the lines of method 2 and the budgets of methods 1 and 2; the average of the month's days,
// 154,81 / 31 = 4,99387, for method 3. A line of 1.000,00 on the 10th and one on the 15th, and a
// budget of 1.000,00. A month whose rates are all 0 has none: 1011.
TEST_F(ConversaoMoedaTeste, CotacaoZeroNaoContaNaMedia) {
    Sessao& s = *sessao;
    for (int d = 1; d <= 31; ++d) Cotacao(3, d, d == 15 ? 0 : 5 + d / 100.0);
    for (const double nenhuma : {0.0, 0.000001}) Cotacao(3, 10, nenhuma);
    Linha(1, 10, "A", kCaixa, 1000);
    Linha(2, 15, "A", kCaixa, 1000);
    DefinePlano(kCaixa, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), db::Valor(1000.0));
    struct Caso {
        int metodo;
        V lote1, lote2;
        double previsto;
    };
    const Caso casos[] = {
        {1, {"A 196,08"}, {}, 193.79},  // the 15th has no rate: its line is left out (11071)
        {2, {"A 193,79"}, {"A 193,79"}, 193.79},
        {3, {"A 200,25"}, {"A 200,25"}, 200.25},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE("método " + std::to_string(k.metodo));
        mensagens.Limpa();
        ParametrosConversaoMoeda p;
        p.Metodo = k.metodo;
        const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
        ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
        EXPECT_EQ(r.inconsistencias, k.metodo == 1 ? 1 : 0);
        Destino d(s);
        EXPECT_EQ(d.Lote(1), k.lote1);
        EXPECT_EQ(d.Lote(2), k.lote2);
        EXPECT_DOUBLE_EQ(d.Campo("1.1", db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), k.previsto);
    }
    Esvazia(*s.TabMoedas);
    for (int d = 1; d <= 31; ++d) Cotacao(3, d, 0);
    mensagens.Limpa();
    ParametrosConversaoMoeda p;
    p.Metodo = 2;
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, 1011}));
    // the refusal names the currency, the month and where the run looked for the rates
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Não há cotação da moeda de destino (1) em 03/2024: a conversão lê as cotações diárias do mês na tabela de "
              "cotações do banco geral (" +
                  ResolveCaminho(s.PastaRaiz, "Geral\\GeralDbe.Mdb").string() +
                  "), e nenhuma acima de zero está cadastrada nela. O processo foi cancelado.");
}

TEST_F(ConversaoMoedaTeste, MesConvertidoComCotacaoUm) {
    Sessao& s = *sessao;
    TodoMes(1);
    DefinePlano(kCaixa, P::SaldoInicial, db::Valor(900.0));
    Cotacao(1, 1, 4.5);
    IncluiCapa(3, 1);
    Posta(3, kCaixa, kVendas, 300);
    Posta(3, kAluguel, kCaixa, 50, {{"01.001", 30}, {"01.002", 20}});
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.convertidos, 2);
    EXPECT_EQ(r.inconsistencias, 0);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, 1216}));
    EXPECT_EQ(mensagens.chamadas[1].textos[0], "2");
    Destino d(s);
    EXPECT_EQ(d.Lancamentos(3), (V{"1.1 3.1 300,00 N 0 []", "4.2 1.1 50,00 N 0 []"}));
    EXPECT_EQ(d.Divisoes(), (V{"D 01.001 30,00", "D 01.002 20,00"}));
    EXPECT_GE(d.Capas(3), 1);
    // Opening balance 900,00 at the rate of 1 January 4,5.
    EXPECT_DOUBLE_EQ(d.Campo("1.1", P::SaldoInicial), 200);
    // The month's columns are rebuilt by posting the converted entries.
    EXPECT_DOUBLE_EQ(d.Campo("1.1", db::PosicaoMesPlano(3, db::ColunaMes::Debito)), 0);
}

// The openings are converted at the rate of 1 January or, without one (a holiday), at the nearest
// earlier rate; with none on or before that day the run is refused, naming the currency and the
// day, and neither slot nor the error report is touched.
TEST_F(ConversaoMoedaTeste, AberturasPelaCotacaoAnteriorA1DeJaneiro) {
    Sessao& s = *sessao;
    std::vector<std::string> moedas(60, " ");
    moedas[0] = "R$";
    moedas[6] = "US$";
    ASSERT_TRUE(texto::GravaArquivoTexto(ArquivoMoedas(s), moedas, nullptr));
    TodoMes(3);
    Cotacao(1, 2, 3);
    DefinePlano(kCaixa, P::SaldoInicial, db::Valor(900.0));
    DefinePlano(kResultado, P::SaldoInicial, db::Valor(900.0));
    Posta(3, kCaixa, kVendas, 300);
    // A first run without the openings, then the refused one.
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    const V relatorio = Relatorio();
    auto fotografa = [&] {
        Destino d(s);
        return Linhas({s.Destino.TabPlano.get(), s.Destino.TabSaldosCentro.get(), s.Destino.TabLancamentos.get(),
                       s.Destino.TabCentrosLancamento.get(), s.Destino.TabCapaLote.get()});
    };
    const auto antes = fotografa();
    p.SaldosIniciais = true;
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemSemCotacaoInicial}));
    EXPECT_EQ(mensagens.chamadas[1].textos[0], "1 (US$)");
    EXPECT_EQ(mensagens.chamadas[1].textos[1], "01/01/" + std::to_string(kAno));
    EXPECT_EQ(fotografa(), antes);
    EXPECT_EQ(Relatorio(), relatorio);
    // A rate of 0 on 1 January is no rate: still refused.
    Cotacao(1, 1, 0);
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemSemCotacaoInicial}));
    EXPECT_EQ(fotografa(), antes);
    // Rates on 30 and 31 December and from 2 January: the nearest, 31 December's, for the openings
    // (the 0 of 1 January passed over).
    for (const auto& [dia, v] : {std::pair{30, 9.0}, std::pair{31, 4.5}})
        Insere(*s.TabMoedas, {{M::Data, db::Valor(SerialDeDia(kAno - 1, 12, dia))},
                              {M::Moeda, db::Valor("1")},
                              {M::Cotacao, db::Valor(v)}});
    mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 0);
    Destino d(s);
    EXPECT_DOUBLE_EQ(d.Campo("1.1", P::SaldoInicial), 200);
    EXPECT_DOUBLE_EQ(d.Campo("2.1", P::SaldoInicial), 200);
    EXPECT_EQ(d.Lancamentos(3), (V{"1.1 3.1 100,00 N 0 []"}));
}

// A split's rounding goes to "00.000" while that row stays at zero or above; what would take it
// below zero comes off the largest row instead: a negative split row is refused by the entries
// check and by the system's own import.
TEST_F(ConversaoMoedaTeste, DivisaoComAjusteSemLinhaNegativa) {
    Sessao& s = *sessao;
    TodoMes(3);
    // 100,00 split 50,00 and 50,00 at 3: 16,67 + 16,67 against 33,33: -0,01 off the first row.
    Posta(3, kAluguel, kCaixa, 100, {{"01.001", 50}, {"01.002", 50}});
    // 20,00 split 10,00 + 10,00: 3,33 + 3,33 against 6,67: +0,01 on a new credit "00.000" row.
    Posta(3, kCaixa, kAluguel, 20, {}, {{"01.001", 10}, {"01.002", 10}});
    // 50,00 split 0,01 + 24,99 + 25,00: 0,00 + 8,33 + 8,33 against 16,67: +0,01 on its "00.000".
    Posta(3, kAluguel, kCaixa, 50, {{"00.000", 0.01}, {"01.001", 24.99}, {"01.002", 25}});
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);
    Destino d(s);
    EXPECT_EQ(d.Lancamentos(3), (V{"4.2 1.1 33,33 N 0 []", "1.1 4.2 6,67 N 0 []", "4.2 1.1 16,67 N 0 []"}));
    EXPECT_EQ(d.Divisoes(), (V{"D 01.001 16,66", "D 01.002 16,67", "C 00.000 0,01", "C 01.001 3,33", "C 01.002 3,33",
                               "D 00.000 0,01", "D 01.001 8,33", "D 01.002 8,33"}));
}

// Split rows that convert to nothing are dropped, their share going with the rounding; the
// rounding never takes "00.000" below zero (there the largest rows give it up). Each entry its own
// batch, at a rate of 3, on 4.2 with centres 01.001 to 01.006.
TEST_F(ConversaoMoedaTeste, DivisaoSemLinhaZeradaNemNegativa) {
    Sessao& s = *sessao;
    TodoMes(3);
    for (const char* c : {"01.003", "01.004", "01.005", "01.006"}) CentroSaldo(kAluguel, c);
    struct Caso {
        double valor;
        Divisao divisao;
        V esperado;
    };
    const std::vector<Caso> casos{
        // 0,02 in two rows of 0,01: 0,01 against rows of 0,00, all on a new "00.000".
        {0.02, {{"01.001", 0.01}, {"01.002", 0.01}}, {"1 D 00.000 0,01"}},
        // 30,01 in 30,00 + 0,01: 10,00 and nothing, which is the entry's 10,00.
        {30.01, {{"01.001", 30}, {"01.002", 0.01}}, {"1 D 01.001 10,00"}},
        // 60,09 in 0,03 on "00.000" (0,01) and six rows of 10,01 (3,34 each): 20,05 against
        // 20,03; -0,02 would take "00.000" to -0,01, so it comes off the first largest row.
        {60.09,
         {{"00.000", 0.03}, {"01.001", 10.01}, {"01.002", 10.01}, {"01.003", 10.01}, {"01.004", 10.01},
          {"01.005", 10.01}, {"01.006", 10.01}},
         {"1 D 00.000 0,01", "1 D 01.001 3,32", "1 D 01.002 3,34", "1 D 01.003 3,34", "1 D 01.004 3,34",
          "1 D 01.005 3,34", "1 D 01.006 3,34"}},
    };
    for (size_t i = 0; i < casos.size(); ++i) Linha(static_cast<int>(10 + i), 5, "A", kAluguel, casos[i].valor, casos[i].divisao);
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    Destino d(s);
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].valor);
        V divisoes;
        d.Lote(static_cast<int>(10 + i), &divisoes);
        EXPECT_EQ(divisoes, casos[i].esperado);
    }
}

// A batch whose sides agree in the source has sides that agree in the destination: each side is
// its source total converted as a whole, the difference on the side's largest line of its own
// code and on that line's split (never below zero). At a rate of 3 throughout.
TEST_F(ConversaoMoedaTeste, LoteEquilibradoContinuaEquilibrado) {
    Sessao& s = *sessao;
    TodoMes(3);
    struct Caso {
        int lote;
        std::vector<std::tuple<std::string, long, double, Divisao, std::string>> linhas;  // side, account, value, split, deleted
        V esperado, divisoes;
    };
    const std::vector<Caso> casos{
        // D 100,00 against C 50,00 + 50,00: 33,33 against 16,67 + 16,67 rounded one by one; the
        // first credit, on 4.2 split whole on 01.001, takes the -0,01, and so does its split row.
        {2,
         {{"D", kCaixa, 100, {}, "N"}, {"C", kAluguel, 50, {{"01.001", 50}}, "N"}, {"C", kVendas, 50, {}, "N"}},
         {"D 33,33", "C 16,66", "C 16,67"},
         {"2 C 01.001 16,66"}},
        // The largest line of the side takes it: D 20,00 + 80,00 (6,67 + 26,67) against C 100,00 (33,33).
        {3,
         {{"D", kAluguel, 20, {{"01.001", 20}}, "N"}, {"D", kAluguel, 80, {{"01.001", 40}, {"01.002", 40}}, "N"},
          {"C", kCaixa, 100, {}, "N"}},
         {"D 6,67", "D 26,66", "C 33,33"},
         {"1 D 01.001 6,67", "2 D 01.001 13,33", "2 D 01.002 13,33"}},
        // A line marked for deletion counts in neither side of the source batch: its other
        // lines balance, and so they do here (-0,01 on the first credit).
        {4,
         {{"D", kCaixa, 100, {}, "N"}, {"C", kVendas, 50, {}, "N"}, {"C", kVendas, 50, {}, "N"}, {"A", kCaixa, 9, {}, "S"}},
         {"D 33,33", "C 16,66", "C 16,67"},
         {}},
        // A batch still open in the source stays as its lines give it.
        {5, {{"D", kCaixa, 100, {}, "N"}, {"C", kVendas, 50, {}, "N"}}, {"D 33,33", "C 16,67"}, {}},
    };
    for (const Caso& c : casos) {
        IncluiCapa(3, c.lote);
        for (const auto& [lado, conta, v, divisao, deletado] : c.linhas) Linha(c.lote, 5, lado, conta, v, divisao, deletado);
    }
    ParametrosConversaoMoeda p;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 1);
    Destino d(s);
    for (const Caso& c : casos) {
        SCOPED_TRACE("lote " + std::to_string(c.lote));
        V divisoes;
        EXPECT_EQ(d.Lote(c.lote, &divisoes), c.esperado);
        EXPECT_EQ(divisoes, c.divisoes);
    }
}

// A batch balanced in the source balances in the destination under every method. Under the day's
// rate its lines on days of different rates leave the converted sides apart: the credit side is
// brought to the converted debit total on its largest line and that line's split (batch 1); a
// difference larger than that line goes onto the debit side's largest line instead (batch 2). The
// cover's control follows the debits; each such batch is listed in the error report with both
// sides and the difference, and the run ends with 1406. Under the averages every line converts at
// one rate: nothing to report.
TEST_F(ConversaoMoedaTeste, LoteEmDiasDeCotacoesDiferentes) {
    Sessao& s = *sessao;
    Cotacao(3, 4, 5.20566);
    Cotacao(3, 25, 5.42788);
    // Batch 1: D 10.000,00 on the 4th against C 10.000,00 on the 25th, on 4.2 split on 01.001.
    Capa(1, 4, 10000);
    Linha(1, 4, "D", kCaixa, 10000);
    Linha(1, 25, "C", kAluguel, 10000, {{"01.001", 10000}});
    // Batch 2: D 10.000,00 on the 25th against forty credits of 250,00 on the 4th.
    Capa(2, 25, 10000);
    Linha(2, 25, "D", kCaixa, 10000);
    for (int i = 0; i < 40; ++i) Linha(2, 4, "C", kVendas, 250);
    auto soma = [](const V& linhas, char lado) {
        double t = 0;
        for (const std::string& l : linhas)
            if (l[0] == lado) {
                std::string v = l.substr(2);
                std::replace(v.begin(), v.end(), ',', '.');
                t += std::stod(v);
            }
        return Arredondado(t, 2);
    };
    for (int metodo : {1, 2, 3}) {
        SCOPED_TRACE("método " + std::to_string(metodo));
        mensagens.Limpa();
        ParametrosConversaoMoeda p;
        p.Metodo = metodo;
        const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
        ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
        Destino d(s);
        V divisoes;
        const V lote1 = d.Lote(1, &divisoes), lote2 = d.Lote(2);
        ASSERT_EQ(lote2.size(), 41u);
        for (const V* l : {&lote1, &lote2}) EXPECT_DOUBLE_EQ(soma(*l, 'D'), soma(*l, 'C'));
        const V relatorio = Relatorio();
        auto relatou = [&](const std::string& linha) {
            return std::find(relatorio.begin(), relatorio.end(), linha) != relatorio.end();
        };
        if (metodo == 1) {
            EXPECT_EQ(lote1, (V{"D 1920,99", "C 1920,99"}));
            EXPECT_EQ(divisoes, (V{"2 C 00.000 78,65", "2 C 01.001 1842,34"}));
            // The credits (on the 4th, written first) brought to their whole (+0,19 on the first),
            // then the debit up to them.
            EXPECT_EQ(lote2[0], "C 48,21");
            EXPECT_EQ(lote2[39], "C 48,02");
            EXPECT_EQ(lote2[40], "D 1920,99");
            EXPECT_DOUBLE_EQ(d.Controle(1), 1920.99);
            EXPECT_DOUBLE_EQ(d.Controle(2), 1920.99);
            EXPECT_EQ(r.inconsistencias, 2);
            EXPECT_TRUE(mensagens.Mostrou(1406));
            EXPECT_TRUE(relatou(MontaTextoMensagem(kMensagemLoteCotacoesDiferentes, "001")));
            EXPECT_TRUE(relatou(std::string(10, ' ') +
                                MontaTextoMensagem(kMensagemDiferencaNoCredito, "1.920,99", "1.842,34", "78,65")))
                << ::testing::PrintToString(relatorio);
            EXPECT_TRUE(relatou(MontaTextoMensagem(kMensagemLoteCotacoesDiferentes, "002")));
            EXPECT_TRUE(relatou(std::string(10, ' ') +
                                MontaTextoMensagem(kMensagemDiferencaNoDebito, "1.842,34", "1.920,99", "78,65")));
        } else {
            const double t = metodo == 2 ? 5.31677 : 0.34302;
            const std::string lado = Format(Arredondado(10000 / t, 2), "0.00");
            EXPECT_EQ(lote1, (V{"D " + lado, "C " + lado}));
            EXPECT_EQ(lote2[40], "D " + lado);
            EXPECT_DOUBLE_EQ(d.Controle(1), Arredondado(10000 / t, 2));
            EXPECT_EQ(r.inconsistencias, 0);
            EXPECT_TRUE(mensagens.Mostrou(1216));
            EXPECT_FALSE(relatou(MontaTextoMensagem(kMensagemLoteCotacoesDiferentes, "001")));
        }
    }
}

// A converted batch that lost lines never reads complete: its control waits for the lines left
// out for want of a rate, converting to nothing or refused by the destination, at the cover's
// rate; a line marked for deletion counts in neither the source batch nor the gap. Rates of 3 on
// the first ten days of March only.
TEST_F(ConversaoMoedaTeste, LoteQuePerdeuLinhasEsperaPorElas) {
    Sessao& s = *sessao;
    for (int d = 1; d <= 10; ++d) Cotacao(3, d, 3);
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);  // the destination chart
    {
        // 1.2 cannot take entries in the destination.
        Destino d(s);
        d.Plano().Index("Conta");
        d.Plano().Seek("=", {db::Valor("1.2")});
        ASSERT_FALSE(d.Plano().NoMatch());
        d.Plano().Edit();
        d.Plano().Define(P::Tipo, db::Valor("S"));
        d.Plano().Update();
    }
    // Batch 1, complete in the source at 300,01: 150,00 converted (50,00); 150,00 on the 15th,
    // without a rate; 0,01, which converts to nothing; 9,00 marked for deletion.
    Capa(1, 5, 300.01);
    Linha(1, 5, "A", kCaixa, 150);
    Linha(1, 15, "A", kCaixa, 150);
    Linha(1, 5, "A", kCaixa, 0.01);
    Linha(1, 5, "A", kCaixa, 9, {}, "S");
    // Batch 2, complete at 160,00: 100,00 converted (33,33); 60,00 on 1.2, refused there.
    Capa(2, 5, 160);
    Linha(2, 5, "A", kCaixa, 100);
    Linha(2, 5, "A", kEstoque, 60);
    // Batch 3, waiting for 30,00 more in the source, and losing 15,00 for want of a rate.
    Capa(3, 5, 75);
    Linha(3, 5, "A", kCaixa, 30);
    Linha(3, 20, "A", kCaixa, 15);
    // Batch 4, complete at 100,03 but its sides apart (D 100,03 against C 90,00), so not brought
    // together: its three debits of 0,01 convert to nothing and it waits for them, 0,03 at 3.
    Capa(4, 5, 100.03);
    Linha(4, 5, "D", kCaixa, 100);
    for (int i = 0; i < 3; ++i) Linha(4, 5, "D", kCaixa, 0.01);
    Linha(4, 5, "C", kVendas, 90);
    mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 8);
    Destino d(s);
    EXPECT_EQ(d.Lote(1), (V{"A 50,00"}));
    // Short by 150,00 at 3; its "A" lines balance, the 0,01 among them, so it does not wait for that.
    EXPECT_DOUBLE_EQ(d.Controle(1), 100);
    EXPECT_EQ(d.Lote(2), (V{"A 33,33"}));
    EXPECT_DOUBLE_EQ(d.Controle(2), 53.33);  // short by 60,00 at 3
    EXPECT_EQ(d.Lote(3), (V{"A 10,00"}));
    EXPECT_DOUBLE_EQ(d.Controle(3), 25);  // short by 30,00 + 15,00 at 3
    EXPECT_EQ(d.Lote(4), (V{"D 33,33", "C 30,00"}));
    EXPECT_DOUBLE_EQ(d.Controle(4), 33.34);  // 33,33 converted and 0,03 short, 0,01 at 3
}

// A line that converts to nothing counts on its side as written at 0,00: a batch balanced with it
// in the source is brought together with it, and does not also wait for it. At a rate of 3.
TEST_F(ConversaoMoedaTeste, LinhaQueConverteEmNadaContaNoLoteEquilibrado) {
    Sessao& s = *sessao;
    TodoMes(3);
    struct Caso {
        int lote;
        double controle;
        std::vector<std::pair<std::string, double>> linhas;  // side code and value
        V esperado;
        double controleEsperado;
    };
    const std::vector<Caso> casos{
        // D 100,01 against C 100,00 + C 0,01: the credit side 100,01 converted as a whole.
        {1, 100.01, {{"D", 100.01}, {"C", 100}, {"C", 0.01}}, {"D 33,34", "C 33,34"}, 33.34},
        // D 100,00 + three D 0,01 against C 100,03: the debit side 100,03 converted as a whole,
        // and the cover nothing more to wait for.
        {2, 100.03, {{"D", 100}, {"D", 0.01}, {"D", 0.01}, {"D", 0.01}, {"C", 100.03}}, {"D 33,34", "C 33,34"}, 33.34},
    };
    for (const Caso& c : casos) {
        Capa(c.lote, 5, c.controle);
        for (const auto& [lado, v] : c.linhas) Linha(c.lote, 5, lado, lado == "C" ? kVendas : kCaixa, v);
    }
    ParametrosConversaoMoeda p;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 4);  // the four lines of 0,01, listed with 11072
    Destino d(s);
    for (const Caso& c : casos) {
        SCOPED_TRACE("lote " + std::to_string(c.lote));
        EXPECT_EQ(d.Lote(c.lote), c.esperado);
        EXPECT_DOUBLE_EQ(d.Controle(c.lote), c.controleEsperado);
    }
}

// A batch balanced in the source whose one side converts to nothing, at a rate of 5,4321 (a line
// of 0,02 converts to 0,00, one of 0,04 to 0,01): the side without a line of its own cannot take
// its difference, which comes off the other side's largest line; a line brought to 0,00 is not
// written, and a batch left without lines is named and keeps its cover. Where the largest line is
// too small for it, the batch is listed as open with both sides. An "A" line moves both sides, so
// it never takes a difference between them. A line that goes takes its split rows with it.
TEST_F(ConversaoMoedaTeste, LadoQueConverteEmNada) {
    Sessao& s = *sessao;
    TodoMes(5.4321);
    const std::string recuo(10, ' ');
    struct Caso {
        int lote;
        std::vector<std::pair<std::string, double>> linhas;  // side code and value
        V esperado;
        V relatorio;  // the batch's block in the error report
        bool centros = false;  // its debit lines on 4.2, split wholly on 01.001
    };
    const std::vector<Caso> casos{
        // D 0,04 against C 0,02 + C 0,02: the debit 0,01 taken off the debit line, which goes.
        {1,
         {{"D", 0.04}, {"C", 0.02}, {"C", 0.02}},
         {},
         {MontaTextoMensagem(kMensagemLoteLadoConvertidoEmNada, "001"),
          recuo + MontaTextoMensagem(kMensagemDebitoZerado, "0,01", "0,00", "0,01"),
          recuo + MontaTextoMensagem(kMensagemLoteSemLancamentos, "001")}},
        // The same the other way round.
        {2,
         {{"C", 0.04}, {"D", 0.02}, {"D", 0.02}},
         {},
         {MontaTextoMensagem(kMensagemLoteLadoConvertidoEmNada, "002"),
          recuo + MontaTextoMensagem(kMensagemCreditoZerado, "0,00", "0,01", "0,01"),
          recuo + MontaTextoMensagem(kMensagemLoteSemLancamentos, "002")}},
        // With an "A" line of 100,00 beside them: the credit side's rounding on the "A" line (18,42,
        // the 100,04 of each side converted as a whole) moves the debit side too, whose 0,01 line
        // then goes; the batch keeps its "A" line, balanced.
        {3,
         {{"A", 100}, {"D", 0.04}, {"C", 0.02}, {"C", 0.02}},
         {"A 18,42"},
         {MontaTextoMensagem(kMensagemLoteLadoConvertidoEmNada, "003"),
          recuo + MontaTextoMensagem(kMensagemDebitoZerado, "18,43", "18,42", "0,01")}},
        // D 0,10 + D 0,10 (0,02 each) against ten C 0,02: the difference of 0,04 is larger than
        // the largest debit line: listed as open with both sides.
        {4,
         {{"D", 0.10}, {"D", 0.10}, {"C", 0.02}, {"C", 0.02}, {"C", 0.02}, {"C", 0.02}, {"C", 0.02}, {"C", 0.02},
          {"C", 0.02}, {"C", 0.02}, {"C", 0.02}, {"C", 0.02}},
         {"D 0,02", "D 0,02"},
         {MontaTextoMensagem(kMensagemLoteAberto, "004"),
          recuo + MontaTextoMensagem(kMensagemLadosDoLoteAberto, "0,04", "0,00", "0,04")}},
        // Both sides convert to nothing: no difference, no line, named.
        {5, {{"D", 0.02}, {"C", 0.02}}, {}, {MontaTextoMensagem(kMensagemLoteSemLancamentos, "005")}},
        // As the first, the debit line with a split: the line goes, and its split row with it.
        {6,
         {{"D", 0.04}, {"C", 0.02}, {"C", 0.02}},
         {},
         {MontaTextoMensagem(kMensagemLoteLadoConvertidoEmNada, "006"),
          recuo + MontaTextoMensagem(kMensagemDebitoZerado, "0,01", "0,00", "0,01"),
          recuo + MontaTextoMensagem(kMensagemLoteSemLancamentos, "006")},
         true},
    };
    for (const Caso& c : casos) {
        double debito = 0;
        for (const auto& [lado, v] : c.linhas) debito += lado == "C" ? 0 : v;
        Capa(c.lote, 5, debito);
        for (const auto& [lado, v] : c.linhas) {
            if (lado == "C") Linha(c.lote, 5, lado, kVendas, v);
            else if (c.centros) Linha(c.lote, 5, lado, kAluguel, v, {{"01.001", v}});
            else Linha(c.lote, 5, lado, kCaixa, v);
        }
    }
    ParametrosConversaoMoeda p;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    Destino d(s);
    const V relatorio = Relatorio();
    for (const Caso& c : casos) {
        SCOPED_TRACE("lote " + std::to_string(c.lote));
        EXPECT_EQ(d.Lote(c.lote), c.esperado);
        // The cover stays; its control follows the debits left.
        double debito = 0;
        for (const std::string& l : c.esperado) {
            std::string v = l.substr(2);
            std::replace(v.begin(), v.end(), ',', '.');
            debito += std::stod(v);
        }
        EXPECT_NEAR(d.Controle(c.lote), debito, 1e-9);
        const auto bloco = std::search(relatorio.begin(), relatorio.end(), c.relatorio.begin(), c.relatorio.end());
        ASSERT_TRUE(bloco != relatorio.end()) << ::testing::PrintToString(relatorio);
        const auto fim = bloco + static_cast<std::ptrdiff_t>(c.relatorio.size());
        ASSERT_TRUE(fim != relatorio.end());
        EXPECT_EQ(*fim, std::string(80, '-'));
    }
    // The 20 lines converting to nothing (11072), and one block for each batch.
    EXPECT_EQ(r.inconsistencias, 20 + 6);
    // No split row is left without its line.
    db::Tabela& lan = *s.Destino.TabLancamentos;
    db::Tabela& centros = *s.Destino.TabCentrosLancamento;
    std::vector<long long> divididos;
    centros.Index("PrimaryKey");
    if (!centros.Vazia())
        for (centros.MoveFirst(); !centros.Eof(); centros.MoveNext()) divididos.push_back(centros.Campo(CL::Lancamento).ComoLong());
    lan.Index("PrimaryKey");
    for (long long registro : divididos) {
        lan.Seek("=", {db::Valor(registro)});
        EXPECT_FALSE(lan.NoMatch()) << "linhas de centro do lançamento " << registro;
    }
}

// With the opening balances, the centre openings that agreed with the account's in the source
// agree with its converted opening: the rounding goes to "00.000" (created when missing), and a
// closing in that slot finds the centres adding up to the account.
TEST_F(ConversaoMoedaTeste, AberturaPorCentroSomaAberturaDaConta) {
    Sessao& s = *sessao;
    TodoMes(3);
    Cotacao(1, 1, 3);
    // 4.2 without its "00.000" row: 100,00 = 50,00 + 50,00, which at 3 rounds to 33,33 against
    // 16,67 + 16,67.
    {
        db::Tabela& c = *s.Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(kAluguel), db::Valor("00.000")});
        ASSERT_FALSE(c.NoMatch());
        c.Delete();
        for (const char* centro : {"01.001", "01.002"}) {
            c.Seek("=", {db::Valor(kAluguel), db::Valor(centro)});
            ASSERT_FALSE(c.NoMatch());
            c.Edit();
            c.Define(SC::SaldoInicial, db::Valor(50.0));
            c.Update();
        }
    }
    DefinePlano(kAluguel, P::SaldoInicial, db::Valor(100.0));
    Posta(3, kAluguel, kCaixa, 30, {{"01.001", 30}});
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    {
        Destino d(s);
        EXPECT_DOUBLE_EQ(d.Campo("4.2", P::SaldoInicial), 33.33);
        EXPECT_DOUBLE_EQ(d.AberturaCentro("4.2", "01.001"), 16.67);
        EXPECT_DOUBLE_EQ(d.AberturaCentro("4.2", "01.002"), 16.67);
        EXPECT_DOUBLE_EQ(d.AberturaCentro("4.2", "00.000"), -0.01);
    }
    // The closing of March in slot 1 closes 4.2 centre by centre.
    ASSERT_EQ(PostaNoDestino().Processados, 1);
    mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, Parametros(3))) << ::testing::PrintToString(Mensagens());
    ASSERT_TRUE(LocalizaConta(s, db::Valor(std::string("4.2")), 1, true));
    const long aluguel = static_cast<long>(s.Fonte.TabPlano->Campo(P::Codigo).ComoLong());  // its code in slot 1
    EXPECT_NEAR(Saldo(aluguel, 3), 0, 0.001);
    for (const char* centro : {"00.000", "01.001", "01.002"}) EXPECT_NEAR(SaldoCentro(aluguel, centro, 3), 0, 0.001) << centro;
}

// With the opening balances, analytic openings that balance in the source balance in the
// destination (each side's rounding on its largest opening, the debit side's being an account
// with centres, whose "00.000" row takes it too), and every synthetic opening and centre row is
// the sum of the accounts below it: a chart of 333 accounts with openings of odd cents, some
// against their account's nature, converted at 5,4321.
TEST_F(ConversaoMoedaTeste, AberturasEquilibradasContinuamEquilibradas) {
    Sessao& s = *sessao;
    TodoMes(3);
    Cotacao(1, 1, 5.4321);
    long long balancete = 0;  // the debit side less the credit side, in cents
    auto abertura = [&](long codigo, const std::string& natureza, long long centavos) {
        DefinePlano(codigo, P::SaldoInicial, db::Valor(static_cast<double>(centavos) / 100.0));
        balancete += natureza == "D" ? centavos : -centavos;
    };
    // 4.2, the largest debit opening, with its centres adding up to it.
    abertura(kAluguel, "D", 99999999);
    for (const char* centro : {"00.000", "01.001", "01.002"}) {
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kAluguel, centro, true));
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Edit();
        t.Define(SC::SaldoInicial, db::Valor(333333.33));
        t.Update();
    }
    std::mt19937 rng(11);
    long codigo = 100;
    std::vector<std::pair<long, std::string>> analiticas;
    for (int g = 5; g <= 7; ++g) {
        const std::string grupo = std::to_string(g);
        Conta(codigo++, grupo, "S", g == 6 ? "C" : "D");
        for (int k = 1; k <= 10; ++k) {
            const std::string sintetica = grupo + "." + std::to_string(k);
            Conta(codigo++, sintetica, "S", k % 3 == 0 ? "C" : "D");
            for (int j = 1; j <= 10; ++j) {
                const std::string natureza = j % 4 == 0 ? "C" : "D";
                Conta(codigo, sintetica + "." + std::to_string(j), "A", natureza);
                analiticas.emplace_back(codigo++, natureza);
            }
        }
    }
    for (size_t i = 0; i + 1 < analiticas.size(); ++i) {
        long long v = 1 + static_cast<long long>(rng() % 2000000);
        if (rng() % 5 == 0) v = -v;
        abertura(analiticas[i].first, analiticas[i].second, v);
    }
    // The last one balances them.
    const auto& [ultima, natureza] = analiticas.back();
    abertura(ultima, natureza, natureza == "D" ? -balancete : balancete);
    ASSERT_EQ(balancete, 0);
    const auto origem = LeAberturas(*s.Fonte.TabPlano, *s.Fonte.TabSaldosCentro);
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 0);
    Destino d(s);
    EXPECT_EQ(ProblemasAberturas(origem, LeAberturas(d.Plano(), *s.Destino.TabSaldosCentro), 5.4321), V{});
}

// The month's budget of each account is converted by itself; its centre budgets that added up to it
// are brought to its converted budget on "00.000", and every synthetic budget is the sum of the
// accounts below it, budgets added whatever their nature. At a rate of 3: 4.2's 100,00 is 33,33
// against its rows' 16,67 + 16,67, and 4 is 3,33 + 33,33, not its own 110,00 converted (36,67);
// 3 (credit) is 3.1's 6,67 plus 3.2's (debit) 3,33.
TEST_F(ConversaoMoedaTeste, PrevisaoConvertidaSomaNasSinteticasENosCentros) {
    Sessao& s = *sessao;
    TodoMes(3);
    const int previsto = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    const int previstoCentro = db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto);
    DefinePlano(kSalarios, previsto, db::Valor(10.0));
    DefinePlano(kAluguel, previsto, db::Valor(100.0));
    DefinePlano(kDespesas, previsto, db::Valor(110.0));
    DefinePlano(kVendas, previsto, db::Valor(20.0));
    DefinePlano(kDevolucoes, previsto, db::Valor(10.0));
    DefinePlano(kReceitas, previsto, db::Valor(30.0));
    for (const char* centro : {"01.001", "01.002"}) {
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kAluguel, centro, true));
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Edit();
        t.Define(previstoCentro, db::Valor(50.0));
        t.Update();
    }
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    Destino d(s);
    EXPECT_DOUBLE_EQ(d.Campo("4.1", previsto), 3.33);
    EXPECT_DOUBLE_EQ(d.Campo("4.2", previsto), 33.33);
    EXPECT_DOUBLE_EQ(d.Campo("4", previsto), 36.66);
    EXPECT_DOUBLE_EQ(d.Campo("3", previsto), 10);
    auto previstoDoCentro = [&](const char* centro) {
        db::Tabela& c = *s.Destino.TabSaldosCentro;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(static_cast<long>(d.Campo("4.2", P::Codigo))), db::Valor(centro)});
        return c.NoMatch() ? -999 : c.Campo(previstoCentro).ComoDouble();
    };
    EXPECT_DOUBLE_EQ(previstoDoCentro("01.001"), 16.67);
    EXPECT_DOUBLE_EQ(previstoDoCentro("01.002"), 16.67);
    EXPECT_DOUBLE_EQ(previstoDoCentro("00.000"), -0.01);
}

// A balance is kept on the side of its account's nature: an account whose nature the destination
// slot's chart changed gets the same opening balance and budget there (negated), its centre rows
// too, and is listed.
TEST_F(ConversaoMoedaTeste, ContaDeOutraNaturezaNoDestinoRecebeOMesmoSaldoDoSeuLado) {
    Sessao& s = *sessao;
    TodoMes(2);
    Cotacao(1, 1, 2);
    {
        db::Tabela& c = *s.Fonte.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (const char* centro : {"01.001", "01.002"}) {
            c.Seek("=", {db::Valor(kAluguel), db::Valor(centro)});
            ASSERT_FALSE(c.NoMatch());
            c.Edit();
            c.Define(SC::SaldoInicial, db::Valor(50.0));
            c.Update();
        }
    }
    DefinePlano(kAluguel, P::SaldoInicial, db::Valor(100.0));
    DefinePlano(kAluguel, db::PosicaoMesPlano(3, db::ColunaMes::Previsto), db::Valor(40.0));
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    {
        Destino d(s);
        EXPECT_DOUBLE_EQ(d.Campo("4.2", P::SaldoInicial), 50);
        db::Tabela& t = d.Plano();
        t.Index("Conta");
        t.Seek("=", {db::Valor("4.2")});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(P::Natureza, db::Valor("C"));
        t.Update();
    }
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_TRUE(r.mostraErros);
    Destino d(s);
    EXPECT_DOUBLE_EQ(d.Campo("4.2", P::SaldoInicial), -50);
    EXPECT_DOUBLE_EQ(d.Campo("4.2", db::PosicaoMesPlano(3, db::ColunaMes::Previsto)), -20);
    EXPECT_DOUBLE_EQ(d.AberturaCentro("4.2", "01.001"), -25);
    EXPECT_DOUBLE_EQ(d.AberturaCentro("4.2", "01.002"), -25);
    // Listed under the heading of what was converted with an adjustment, not of what was not
    // converted, which has no heading with nothing under it (the lines of dashes aside).
    V relatorio;
    for (const std::string& l : Relatorio())
        if (l.find_first_not_of('-') != std::string::npos) relatorio.push_back(l);
    EXPECT_EQ(relatorio, (V{"Conversão de moeda: contas e centros de custo convertidos com ajustes no destino",
                            "Moeda 1 " + MontaTextoMensagem(5495, "4.2", "D", "C")}));
}

// A cover dated on a day without a rate has the gap of its batch converted at the nearest earlier
// day's rate, of the month or of an earlier one; without any, its control is 0 and the error
// report says so. A rate stored as 0 on the way back (the 15th, the 1st) is no rate: passed over.
TEST_F(ConversaoMoedaTeste, CapaEmDiaSemCotacaoGuardaOQueFalta) {
    Sessao& s = *sessao;
    Cotacao(3, 1, 0);
    for (int d = 3; d <= 9; ++d) Cotacao(3, d, 2);
    Cotacao(3, 10, 1);
    Cotacao(3, 15, 0);
    // Batch 1, cover on the 20th: 500,00 of control, 200,00 entered (on the 5th, at 2: 100,00);
    // the 300,00 still to come at the rate of the 10th.
    Capa(1, 20, 500);
    Linha(1, 5, "A", kCaixa, 200);
    // Batch 2, cover on the 2nd, before the first rate of the month.
    Capa(2, 2, 500);
    Linha(2, 5, "A", kCaixa, 200);
    ParametrosConversaoMoeda p;
    ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.inconsistencias, 1);
    EXPECT_TRUE(mensagens.Mostrou(1406));
    {
        Destino d(s);
        EXPECT_DOUBLE_EQ(d.Controle(1), 400);  // 100,00 entered, 300,00 short
        EXPECT_DOUBLE_EQ(d.Controle(2), 0);
    }
    const V relatorio = Relatorio();
    const std::string linha = MontaTextoMensagem(kMensagemCapaSemCotacao, "002", "02", "300,00");
    EXPECT_NE(std::find(relatorio.begin(), relatorio.end(), linha), relatorio.end()) << ::testing::PrintToString(relatorio);
    // A rate of the last day of February is the nearest for the 2nd (the 0 of the 1st passed
    // over): 300,00 at 4.
    Cotacao(2, 28, 4);
    mensagens.Limpa();
    r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.inconsistencias, 0);
    Destino d(s);
    EXPECT_DOUBLE_EQ(d.Controle(1), 400);
    EXPECT_DOUBLE_EQ(d.Controle(2), 175);
}

TEST_F(ConversaoMoedaTeste, RecusasNaoMudamNada) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kVendas, 300);
    // No rate in the month: 1011, nothing written in the destination.
    ParametrosConversaoMoeda p;
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_TRUE(mensagens.Mostrou(1011));
    {
        Destino d(s);
        EXPECT_TRUE(d.Lancamentos(3).empty());
        EXPECT_EQ(d.Campo("1.1", P::SaldoInicial), -1);
        EXPECT_EQ(d.Campo("1", P::SaldoInicial), -1);
    }
    // A later month of the destination slot closed: 5171 with the slot.
    TodoMes(1);
    Insere(*s.TabFechamento, {{db::campos::Fechamento::Empresa, db::Valor(kEmpresa)},
                              {db::campos::Fechamento::Ano, db::Valor(kAno)},
                              {db::campos::Fechamento::Moeda, db::Valor(1)},
                              {db::campos::Fechamento::Meses, db::Valor("NNNNSNNNNNNN")}});
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemDestinoFechado}));
    EXPECT_EQ(mensagens.chamadas.back().texto,
              "Mês fechado na moeda 1 (mês 05) que a conversão alteraria (o mês ativo e os posteriores; com "
              "\"Converter saldos iniciais\", todos os meses do ano): a conversão não é permitida.\n\nPara "
              "converter: se o mês foi fechado por uma apuração do resultado, desfaça-a primeiro na moeda 1 "
              "(Processo > Apuração de resultado, aba Desapuração), retendo os lançamentos do lote 995 (após "
              "apuração) do mês quando o programa oferecer; depois abra os meses pelo cadeado do período "
              "(Seleção > Período de lançamento), com a moeda 1 escolhida (Seleção > Moeda de trabalho).\n\nNada foi "
              "convertido.");
    // The slot's May closed by a closing of 31/05 whose month holds an entry of batch 995: the text
    // that tells to undo it names the entry with its way and making the closing again, and the
    // list that gives it is shown after the box.
    const std::string recusa = mensagens.chamadas.back().texto;
    {
        Destino d(s);
        for (const auto& [lote, valor] : {std::pair{992, 5.0}, std::pair{995, 7.0}})
            Insere(*s.Destino.TabLancamentos, {{L::Mes, db::Valor(5)},
                                               {L::Dia, db::Valor(31)},
                                               {L::Lote, db::Valor(lote)},
                                               {L::DebCred, db::Valor("A")},
                                               {L::Debite, db::Valor(kResultado)},
                                               {L::Credite, db::Valor(kCaixa)},
                                               {L::CentroDebi, db::Valor("N")},
                                               {L::CentroCred, db::Valor("N")},
                                               {L::Valor, db::Valor(valor)},
                                               {L::Contabilizado, db::Valor("S")},
                                               {L::Deletado, db::Valor("N")}});
    }
    VisorRelatorioGuardado visor;
    s.VisorErros = &visor;
    s.RelogioSistema = RelogioParado();
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    s.VisorErros = nullptr;
    s.RelogioSistema = nullptr;
    // The way back holds the entry of batch 995 itself: the refusal names the closing to undo and
    // nothing else, and no list is written.
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemDestinoFechado}));
    EXPECT_EQ(mensagens.chamadas.back().texto, recusa);
    EXPECT_TRUE(visor.vistos.empty());
    // An earlier month closed: the month's conversion leaves it as it is, but converted openings
    // would change every month of the slot.
    db::Tabela& f = *s.TabFechamento;
    f.Index("PrimaryKey");
    f.Seek("=", {db::Valor(kEmpresa), db::Valor(kAno), db::Valor(1)});
    ASSERT_FALSE(f.NoMatch());
    f.Edit();
    f.Define(db::campos::Fechamento::Meses, db::Valor("SNNNNNNNNNNN"));
    f.Update();
    p.SaldosIniciais = true;
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemDestinoFechado}));
    p.SaldosIniciais = false;
    // Not from slot 0.
    s.MoedaAtual = 3;
    mensagens.Limpa();
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, 1217}));
}

// Every row, every field, of the tables given, in their key order.
std::vector<std::vector<db::Valor>> Linhas(std::initializer_list<db::Tabela*> tabelas) {
    std::vector<std::vector<db::Valor>> r;
    for (db::Tabela* t : tabelas) {
        t->Index("PrimaryKey");
        r.emplace_back();  // where a table begins
        if (t->Vazia()) continue;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            std::vector<db::Valor> linha;
            for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
            r.push_back(std::move(linha));
        }
    }
    return r;
}

// A progress bar that fails at the n-th entry the conversion copies.
class FalhaNoLancamento : public ProgressoRoteiro {
public:
    explicit FalhaNoLancamento(int n) : n_(n) {}
    void Atualiza(double percentual, std::string_view texto) override {
        if (texto == "Convertendo lançamentos..." && ++vistos_ == n_) throw db::ErroBanco(db::ERRO_GERAL, "falha simulada");
        ProgressoRoteiro::Atualiza(percentual, texto);
    }

private:
    int n_, vistos_ = 0;
};

TEST_F(ConversaoMoedaTeste, FalhaNoMeioDaCopiaDeixaOsQuatroArquivosComoEstavam) {
    Sessao& s = *sessao;
    TodoMes(2);
    Posta(3, kCaixa, kVendas, 300);
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);
    // A new account and two more entries; the second run fails at its second entry, after it has
    // rebuilt the destination's chart and month and converted the first one.
    Conta(20, "1.3", "A", "D");
    Posta(3, 20, kVendas, 100);
    Posta(3, kAluguel, kCaixa, 50, {{"01.001", 30}, {"01.002", 20}});
    auto fotografa = [&] {
        Destino d(s);
        return std::pair(Linhas({s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get(), s.Fonte.TabLancamentos.get(),
                                 s.Fonte.TabCentrosLancamento.get(), s.Fonte.TabCapaLote.get()}),
                         Linhas({s.Destino.TabPlano.get(), s.Destino.TabSaldosCentro.get(), s.Destino.TabLancamentos.get(),
                                 s.Destino.TabCentrosLancamento.get(), s.Destino.TabCapaLote.get()}));
    };
    const auto antes = fotografa();
    FalhaNoLancamento barra(2);
    s.BarraProgresso = &barra;
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    s.BarraProgresso = nullptr;
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_EQ(fotografa(), antes);
    {
        Destino d(s);
        EXPECT_EQ(d.Campo("1.3", P::Codigo), -1);
        EXPECT_EQ(d.Lancamentos(3), (V{"1.1 3.1 150,00 N 0 []"}));
    }
}

TEST_F(ConversaoMoedaTeste, ControleDaCapaESomaDosLancamentosConvertidos) {
    Sessao& s = *sessao;
    TodoMes(3);
    IncluiCapa(3, 1);
    {
        db::Tabela& c = *s.Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        c.Seek("=", {db::Valor(3), db::Valor(1)});
        ASSERT_FALSE(c.NoMatch());
        c.Edit();
        c.Define(CP::Valor, db::Valor(30.0));
        c.Update();
    }
    // Three entries of 10,00 at 3: 3,33 each, brought to 30,00 converted as a whole (10,00) on
    // the first, the largest. The control is what the entries add up to.
    for (int i = 0; i < 3; ++i) Posta(3, kCaixa, kVendas, 10);
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);
    Destino d(s);
    EXPECT_EQ(d.Lancamentos(3), (V{"1.1 3.1 3,34 N 0 []", "1.1 3.1 3,33 N 0 []", "1.1 3.1 3,33 N 0 []"}));
    db::Tabela& c = *s.Destino.TabCapaLote;
    c.Index("PrimaryKey");
    c.Seek("=", {db::Valor(3), db::Valor(1)});
    ASSERT_FALSE(c.NoMatch());
    EXPECT_DOUBLE_EQ(c.Campo(CP::Valor).ComoDouble(), 10);
}

// The converted control by the batch rule: the converted debit total ("D" and "A" lines) plus
// what the source still waited for, converted at the cover's rate; at a rate of 3 throughout.
TEST_F(ConversaoMoedaTeste, ControleConvertidoPelaRegraDoLote) {
    Sessao& s = *sessao;
    TodoMes(3);
    struct Caso {
        int lote;
        double controle;
        std::vector<std::pair<std::string, double>> linhas;  // side code and value
        double esperado;
    };
    const std::vector<Caso> casos{
        // Loose entries, no control: it stays 0, not the few cents the conversion leaves.
        {0, 0, {{"A", 10}, {"A", 10}, {"A", 10}}, 0},
        // A payroll of debit-only and credit-only lines: 100,00 on each side, the credits
        // (33,33 + 66,67) counted once, not added to the debits.
        {1, 300, {{"D", 300}, {"C", 100}, {"C", 200}}, 100},
        // Every side code at once, balanced: debits 33,33 + 43,33 brought to 230,00 converted as
        // a whole, 76,67, on the "D" line.
        {2, 230, {{"D", 100}, {"C", 100}, {"A", 130}}, 76.67},
        // A batch waiting for 70,00 more: 10,00 posted (its balanced lines converted as a whole)
        // plus 23,33 still to come.
        {3, 100, {{"A", 10}, {"A", 10}, {"A", 10}}, 33.33},
        // A batch with more entries than its control: the excess stays, converted.
        {4, 30, {{"A", 45}}, 10},
    };
    for (const Caso& c : casos) {
        db::Tabela& k = *s.Fonte.TabCapaLote;
        k.Index("PrimaryKey");
        k.Seek("=", {db::Valor(3), db::Valor(c.lote)});
        if (k.NoMatch()) {
            IncluiCapa(3, c.lote);
            k.Index("PrimaryKey");
            k.Seek("=", {db::Valor(3), db::Valor(c.lote)});
        }
        ASSERT_FALSE(k.NoMatch());
        k.Edit();
        k.Define(CP::Valor, db::Valor(c.controle));
        k.Update();
        for (const auto& [lado, v] : c.linhas) {
            const long r = IncluiLancamento(3, 5, c.lote, lado == "C" ? 0 : kCaixa, lado == "D" ? 0 : kVendas, v);
            db::Tabela& t = *s.Fonte.TabLancamentos;
            t.Index("PrimaryKey");
            t.Seek("=", {db::Valor(r)});
            t.Edit();
            t.Define(L::DebCred, db::Valor(lado));
            t.Update();
        }
    }
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
    Destino d(s);
    db::Tabela& k = *s.Destino.TabCapaLote;
    k.Index("PrimaryKey");
    for (const Caso& c : casos) {
        k.Seek("=", {db::Valor(3), db::Valor(c.lote)});
        ASSERT_FALSE(k.NoMatch()) << "lote " << c.lote;
        EXPECT_DOUBLE_EQ(k.Campo(CP::Valor).ComoDouble(), c.esperado) << "lote " << c.lote;
    }
}

TEST_F(ConversaoMoedaTeste, LancamentoSemContaNoDestinoEReservados) {
    Sessao& s = *sessao;
    TodoMes(1);
    Posta(3, kCaixa, kVendas, 300);
    // A first run creates the destination chart; the destination's 3.1 is then made synthetic and
    // a reserved batch appears there.
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);
    {
        Destino d(s);
        d.Plano().Index("Conta");
        d.Plano().Seek("=", {db::Valor("3.1")});
        d.Plano().Edit();
        d.Plano().Define(P::Tipo, db::Valor("S"));
        d.Plano().Update();
        Insere(*s.Destino.TabCapaLote, {{db::campos::CapaLote::Mes, db::Valor(3)},
                                        {db::campos::CapaLote::Lote, db::Valor(992)},
                                        {db::campos::CapaLote::Deletado, db::Valor("N")}});
    }
    // No to 5172: nothing changes.
    mensagens.Limpa();
    mensagens.respostas = {RespostaSim, RespostaNao};
    EXPECT_FALSE(ConverteMoeda(s, p).concluida);
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, kMensagemDestinoComLotesReservados}));
    {
        Destino d(s);
        EXPECT_EQ(d.Lancamentos(3).size(), 1u);
    }
    // Yes: the entry on 3.1 cannot be posted there and is reported; the reserved cover goes.
    mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida);
    EXPECT_EQ(r.inconsistencias, 1);
    EXPECT_TRUE(r.mostraErros);
    EXPECT_TRUE(mensagens.Mostrou(1406));
    Destino d(s);
    EXPECT_TRUE(d.Lancamentos(3).empty());
}

// Month columns (debit, credit) of every account and centre row, keyed by account number and
// centre, read from the chart and centre rows the session has open.
std::map<std::string, std::pair<double, double>> MovimentoMes(Sessao& s, int mes) {
    std::map<std::string, std::pair<double, double>> r;
    std::map<long long, std::string> numeros;
    db::Tabela& p = *s.Fonte.TabPlano;
    p.Index("PrimaryKey");
    for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
        const std::string conta = p.Campo(P::Conta).ComoTexto();
        numeros[p.Campo(P::Codigo).ComoLong()] = conta;
        r[conta] = {p.Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Debito)).ComoDouble(),
                    p.Campo(db::PosicaoMesPlano(mes, db::ColunaMes::Credito)).ComoDouble()};
    }
    db::Tabela& c = *s.Fonte.TabSaldosCentro;
    c.Index("PrimaryKey");
    if (c.Vazia()) return r;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext())
        r[numeros[c.Campo(SC::Codigo).ComoLong()] + " " + c.Campo(SC::Centro).ComoTexto()] = {
            c.Campo(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Debito)).ComoDouble(),
            c.Campo(db::PosicaoMesSaldoCentros(mes, db::ColunaMes::Credito)).ComoDouble()};
    return r;
}

TEST_F(ConversaoMoedaTeste, MesConvertidoPostadoNoDestinoIgualAoOrigem) {
    Sessao& s = *sessao;
    TodoMes(1);
    Cotacao(1, 1, 1);
    DefinePlano(kCaixa, P::SaldoInicial, db::Valor(900.0));
    IncluiCapa(3, 1);
    IncluiCapa(3, 2);
    {
        db::Tabela& c = *s.Fonte.TabCapaLote;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            if (c.Campo(CP::Mes).ComoLong() == 3 && c.Campo(CP::Lote).ComoLong() == 2) {
                c.Edit();
                c.Define(CP::Deletado, db::Valor("S"));
                c.Update();
            }
    }
    long capas = 0;
    {
        db::Tabela& c = *s.Fonte.TabCapaLote;
        for (c.MoveFirst(); !c.Eof(); c.MoveNext())
            capas += c.Campo(CP::Mes).ComoLong() == 3 && c.Campo(CP::Deletado).ComoTexto() != "S";
    }
    Posta(3, kCaixa, kVendas, 300);
    Posta(3, kAluguel, kCaixa, 50, {{"01.001", 30}, {"01.002", 20}});
    Posta(3, kCaixa, kAluguel, 12.5, {}, {{"01.002", 12.5}});
    const long comTexto = Posta(3, kSalarios, 0, 40);
    Posta(3, 0, kCaixa, 40);
    {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(comTexto)});
        t.Edit();
        t.Define(L::Participante, db::Valor(7));
        t.Define(L::Texto19, db::Valor("Nota 123"));
        t.Update();
    }
    const auto origem = MovimentoMes(s, 3);
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(r.convertidos, 5);
    EXPECT_EQ(r.inconsistencias, 0);
    {
        Destino d(s);
        EXPECT_EQ(d.Lancamentos(3), (V{"1.1 3.1 300,00 N 0 []", "4.2 1.1 50,00 N 0 []", "1.1 4.2 12,50 N 0 []",
                                       "4.1 - 40,00 N 7 [Nota 123]", "- 1.1 40,00 N 0 []"}));
        EXPECT_EQ(d.Divisoes(), (V{"D 01.001 30,00", "D 01.002 20,00", "C 01.002 12,50"}));
        EXPECT_EQ(d.Capas(3), capas);
        EXPECT_DOUBLE_EQ(d.Campo("1.1", P::SaldoInicial), 900);
    }
    // Posting the converted month on the destination slot gives the source's month.
    const ResultadoProcesso rp = PostaNoDestino();
    EXPECT_EQ(rp.Mensagem, 1309);
    EXPECT_EQ(rp.Processados, 5);
    EXPECT_EQ(MovimentoMes(s, 3), origem);
}

// An account the run leaves out (its reduced code found in the destination under another number)
// and an account only the destination has keep no movement of the converted month: the month's
// entries are all gone from the destination, so their debit, credit and closing columns of March
// are 0, on the account and on its centre rows, before and after the month is posted there. Their
// other months stay as they were. The account left out keeps its March budget, as the report
// says ("não alterado"); the account only the destination has, which no source account converts
// any more, has it at 0, and is listed with the budget it held.
TEST_F(ConversaoMoedaTeste, ContaDeixadaDeForaFicaSemMovimentoNoMes) {
    Sessao& s = *sessao;
    TodoMes(1);
    Posta(3, kCaixa, kVendas, 300);
    Posta(3, kAluguel, kCaixa, 50, {{"01.001", 30}, {"01.002", 20}});
    ParametrosConversaoMoeda p;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida);

    using db::ColunaMes;
    const int mesPlano[] = {db::PosicaoMesPlano(3, ColunaMes::Debito), db::PosicaoMesPlano(3, ColunaMes::Credito),
                            db::PosicaoMesPlano(3, ColunaMes::Apuracao)};
    const int mesCentro[] = {db::PosicaoMesSaldoCentros(3, ColunaMes::Debito),
                             db::PosicaoMesSaldoCentros(3, ColunaMes::Credito),
                             db::PosicaoMesSaldoCentros(3, ColunaMes::Apuracao)};
    const int fevPlano = db::PosicaoMesPlano(2, ColunaMes::Debito), prevPlano = db::PosicaoMesPlano(3, ColunaMes::Previsto);
    const int fevCentro = db::PosicaoMesSaldoCentros(2, ColunaMes::Debito);
    {
        // The destination as an earlier posting left it: 4.2 renumbered 4.9, and 9.9 of its own.
        Destino d(s);
        db::Tabela& t = d.Plano();
        t.Index("Conta");
        t.Seek("=", {db::Valor("4.2")});
        ASSERT_FALSE(t.NoMatch());
        const long long codigo = t.Campo(P::Codigo).ComoLong();
        t.Edit();
        t.Define(P::Conta, db::Valor("4.9"));
        for (int c : mesPlano) t.Define(c, db::Valor(70.0));
        t.Define(fevPlano, db::Valor(11.0));
        t.Define(prevPlano, db::Valor(500.0));
        t.Update();
        std::vector<std::pair<int, db::Valor>> propria{{P::Codigo, db::Valor(99)}, {P::Reduzido, db::Valor("99999")},
                                                       {P::Conta, db::Valor("9.9")}, {P::Tipo, db::Valor("A")},
                                                       {P::FlagCentro, db::Valor("N")}, {P::Deletado, db::Valor("N")}};
        for (int i = P::SaldoInicial; i <= db::PosicaoMesPlano(12, ColunaMes::Previsto); ++i)
            propria.emplace_back(i, db::Valor(0.0));
        for (int c : mesPlano) propria.emplace_back(c, db::Valor(25.0));
        propria.emplace_back(fevPlano, db::Valor(11.0));
        propria.emplace_back(prevPlano, db::Valor(500.0));
        Insere(t, propria);
        db::Tabela& c = *s.Destino.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.Seek("=", {db::Valor(codigo)}); !c.NoMatch() && !c.Eof() && c.Campo(SC::Codigo).ComoLong() == codigo;
             c.MoveNext()) {
            c.Edit();
            for (int k : mesCentro) c.Define(k, db::Valor(35.0));
            c.Define(fevCentro, db::Valor(5.0));
            c.Update();
        }
    }
    mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    // The account left out ("não alterado"), the entry on it, which has no account of its number
    // there, and the destination account the source lacks.
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, 1212, 1406}));
    EXPECT_EQ(r.inconsistencias, 3);
    EXPECT_EQ(r.convertidos, 1);
    const V relatorio = Relatorio();
    const V listadas{"Moeda 1 " + MontaTextoMensagem(kMensagemContaSemOrigem, "9.9", "99999", "previsão de 03/2024 500,00")};
    V contas;
    for (const std::string& l : relatorio)
        if (l.rfind("Moeda 1 Conta ", 0) == 0) contas.push_back(l);
    EXPECT_EQ(contas, listadas) << ::testing::PrintToString(relatorio);

    auto confere = [&](db::Tabela& plano, db::Tabela& centros, const char* quando) {
        SCOPED_TRACE(quando);
        plano.Index("Conta");
        for (const char* conta : {"4.9", "9.9"}) {
            SCOPED_TRACE(conta);
            plano.Seek("=", {db::Valor(conta)});
            ASSERT_FALSE(plano.NoMatch());
            for (int c : mesPlano) EXPECT_EQ(plano.Campo(c).ComoDouble(), 0) << c;
            EXPECT_EQ(plano.Campo(fevPlano).ComoDouble(), 11);
            // 4.9 was not altered; 9.9, which no source account converts any more, was.
            EXPECT_EQ(plano.Campo(prevPlano).ComoDouble(), std::string(conta) == "4.9" ? 500 : 0);
        }
        plano.Seek("=", {db::Valor("4.9")});
        const long long codigo = plano.Campo(P::Codigo).ComoLong();
        int linhas = 0;
        centros.Index("PrimaryKey");
        for (centros.Seek("=", {db::Valor(codigo)});
             !centros.NoMatch() && !centros.Eof() && centros.Campo(SC::Codigo).ComoLong() == codigo; centros.MoveNext()) {
            ++linhas;
            for (int k : mesCentro) EXPECT_EQ(centros.Campo(k).ComoDouble(), 0) << centros.Campo(SC::Centro).ComoTexto();
            EXPECT_EQ(centros.Campo(fevCentro).ComoDouble(), 5);
        }
        EXPECT_EQ(linhas, 3);
    };
    {
        Destino d(s);
        confere(d.Plano(), *s.Destino.TabSaldosCentro, "convertido");
    }
    // Posted on the destination slot, the month moves only the accounts of the entry copied.
    EXPECT_EQ(PostaNoDestino().Processados, 1);
    confere(*s.Fonte.TabPlano, *s.Fonte.TabSaldosCentro, "postado");
    const auto mes = MovimentoMes(s, 3);
    EXPECT_EQ(mes.at("1.1"), (std::pair{300.0, 0.0}));
    EXPECT_EQ(mes.at("3.1"), (std::pair{0.0, 300.0}));
}

// An account renumbered in the source after a conversion is found in the slot by its reduced code
// only: the run leaves it out, and the report says once what became of the slot's account, "não
// alterado", which holds: its opening, its March budget and its centre rows keep what they held.
// Rates of 5, 1 January's too.
TEST_F(ConversaoMoedaTeste, ContaRenumeradaNaOrigemFicaComoEstavaNoDestino) {
    Sessao& s = *sessao;
    const int previsto = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    const int previstoCentro = db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto);
    TodoMes(5);
    Cotacao(1, 1, 5);
    auto centro = [&](const char* c, int campo, double v) {
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kAluguel, c, true)) << c;
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Edit();
        t.Define(campo, db::Valor(v));
        t.Update();
    };
    DefinePlano(kCaixa, P::SaldoInicial, db::Valor(1000.0));
    DefinePlano(kAluguel, P::SaldoInicial, db::Valor(1000.0));
    DefinePlano(kAluguel, previsto, db::Valor(35.0));
    centro("01.001", SC::SaldoInicial, 300);
    centro("01.002", SC::SaldoInicial, 700);
    centro("01.002", previstoCentro, 35);
    DefinePlano(kResultado, P::SaldoInicial, db::Valor(2000.0));
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());

    DefinePlano(kAluguel, P::Conta, db::Valor("4.9"));
    mensagens.Limpa();
    const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
    ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(Mensagens(), (std::vector<int>{1199, 1212, 1406}));
    EXPECT_EQ(r.inconsistencias, 1);
    V linhas;
    for (const std::string& l : Relatorio())
        if (l.rfind("Moeda ", 0) == 0) linhas.push_back(l);
    EXPECT_EQ(linhas, (V{"Moeda 0 " + MontaTextoMensagem(11065, "4.9", "10010", "1.000,00"),
                         "Moeda 1 " + MontaTextoMensagem(11065, "não existe", "igual", "não alterado")}));
    Destino d(s);
    EXPECT_EQ(d.Campo("4.2", P::SaldoInicial), 200);
    EXPECT_EQ(d.Campo("4.2", previsto), 7);
    EXPECT_EQ(d.AberturaCentro("4.2", "01.001"), 60);
    EXPECT_EQ(d.AberturaCentro("4.2", "01.002"), 140);
    EXPECT_EQ(d.Campo("4", P::SaldoInicial), 200);
}

// A second conversion of the month leaves nothing of the first in the slot: every row starts from
// 0 in what the run writes (here the openings and March's budget), so a row the source no longer
// holds ends at 0 and is listed with what it held, and "00.000" takes only this run's rounding.
// What the source gained reaches the slot as a first conversion would bring it: a centre given to
// an account, an account that starts keeping centres, an account that stops keeping them (each
// listed under the heading of what the run adjusted, with the entries copied split as the slot's
// account now keeps them). A description is the slot's own: typed there, or left behind by a
// rename at the source, it stays, and each run lists every account whose description differs
// from the source's, both texts, under a heading of its own.
// Rates of 5, 1 January's too. The source's openings balance: 1.1 1.000,00; 1.3 500,00 (budget
// 50,00); 4.2 1.000,00 on 01.001 300,00 and 01.002 700,00 (budgets 35,00, all of it on 01.002);
// 4.3 0,06 on 01.001 and 01.002, 0,03 each, without "00.000" (0,01 against 0,01 + 0,01); 4.4
// 100,00 on 01.001 60,00 and 01.002 40,00 (budgets 40,00: 25,00 and 15,00); against 2.1
// 2.600,06. After each change the source is converted again into slot 1, and into a slot of its
// own for what a first conversion gives: slot 1 holds the same, its openings balanced and every
// centre set adding up to its account, and its error report reads as the row says.
TEST_F(ConversaoMoedaTeste, SegundaConversaoNaoDeixaNadaDaPrimeira) {
    Sessao& s = *sessao;
    constexpr long kOutra = 20, kMateriais = 21, kFretes = 22;
    const int previsto = db::PosicaoMesPlano(3, db::ColunaMes::Previsto);
    const int previstoCentro = db::PosicaoMesSaldoCentros(3, db::ColunaMes::Previsto);
    for (int moeda = 1; moeda <= 9; ++moeda) {
        for (int d = 1; d <= 31; ++d) Cotacao(3, d, 5, std::to_string(moeda));
        Cotacao(1, 1, 5, std::to_string(moeda));
    }
    auto centro = [&](long conta, const char* c, int campo, double v) {
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, conta, c, true)) << c;
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Edit();
        t.Define(campo, db::Valor(v));
        t.Update();
    };
    Conta(kOutra, "1.3", "A", "D");
    Conta(kMateriais, "4.3", "A", "D", "S");
    for (const char* c : {"01.001", "01.002"}) CentroSaldo(kMateriais, c);
    DefinePlano(kCaixa, P::SaldoInicial, db::Valor(1000.0));
    DefinePlano(kOutra, P::SaldoInicial, db::Valor(500.0));
    DefinePlano(kOutra, previsto, db::Valor(50.0));
    DefinePlano(kAluguel, P::SaldoInicial, db::Valor(1000.0));
    DefinePlano(kAluguel, previsto, db::Valor(35.0));
    centro(kAluguel, "01.001", SC::SaldoInicial, 300);
    centro(kAluguel, "01.002", SC::SaldoInicial, 700);
    centro(kAluguel, "01.002", previstoCentro, 35);
    DefinePlano(kMateriais, P::SaldoInicial, db::Valor(0.06));
    for (const char* c : {"01.001", "01.002"}) centro(kMateriais, c, SC::SaldoInicial, 0.03);
    Conta(kFretes, "4.4", "A", "D", "S");
    for (const char* c : {"01.001", "01.002"}) CentroSaldo(kFretes, c);
    DefinePlano(kFretes, P::SaldoInicial, db::Valor(100.0));
    DefinePlano(kFretes, previsto, db::Valor(40.0));
    centro(kFretes, "01.001", SC::SaldoInicial, 60);
    centro(kFretes, "01.002", SC::SaldoInicial, 40);
    centro(kFretes, "01.001", previstoCentro, 25);
    centro(kFretes, "01.002", previstoCentro, 15);
    DefinePlano(kResultado, P::SaldoInicial, db::Valor(2600.06));
    // A description typed as a person types it in the chart: of the session's slot 0, or of slot
    // 1 with the session switched to it.
    auto digitaDescricao = [&](int moeda, const std::string& conta, std::string descricao) {
        if (moeda != 0) {
            s.MoedaAtual = moeda;
            ASSERT_TRUE(AbreFonte(s, false));
        }
        ASSERT_TRUE(LocalizaConta(s, db::Valor(conta), 1, true)) << conta;
        ASSERT_TRUE(AlteraDescricaoConta(s, descricao));
        if (moeda != 0) {
            s.MoedaAtual = 0;
            ASSERT_TRUE(AbreFonte(s, false));
        }
    };

    // The figures of a slot that are not 0: "account [centre]" -> opening and March's budget.
    auto figuras = [&](int moeda) {
        std::map<std::string, std::pair<double, double>> r;
        EXPECT_TRUE(AbreDestinoMoeda(s, moeda, false));
        std::map<long long, std::string> numeros;
        db::Tabela& t = *s.Destino.TabPlano;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
            const std::string conta = t.Campo(P::Conta).ComoTexto();
            numeros[t.Campo(P::Codigo).ComoLong()] = conta;
            const std::pair v{t.Campo(P::SaldoInicial).ComoDouble(), t.Campo(previsto).ComoDouble()};
            if (v.first != 0 || v.second != 0) r[conta] = v;
        }
        db::Tabela& c = *s.Destino.TabSaldosCentro;
        c.Index("PrimaryKey");
        for (c.MoveFirst(); !c.Eof(); c.MoveNext()) {
            const std::pair v{c.Campo(SC::SaldoInicial).ComoDouble(), c.Campo(previstoCentro).ComoDouble()};
            if (v.first != 0 || v.second != 0)
                r[numeros[c.Campo(SC::Codigo).ComoLong()] + " " + c.Campo(SC::Centro).ComoTexto()] = v;
        }
        FechaDestino(s);
        return r;
    };
    // The descriptions of a slot's accounts, and its March entries with their splits.
    auto descricoes = [&](int moeda) {
        std::map<std::string, std::string> r;
        EXPECT_TRUE(AbreDestinoMoeda(s, moeda, false));
        db::Tabela& t = *s.Destino.TabPlano;
        t.Index("PrimaryKey");
        for (t.MoveFirst(); !t.Eof(); t.MoveNext()) r[t.Campo(P::Conta).ComoTexto()] = t.Campo(P::Descricao).ComoTexto();
        FechaDestino(s);
        return r;
    };
    // Each March entry as "debit credit value" and its split as " side centre value" after it.
    auto lancamentos = [&](int moeda) {
        std::multiset<std::string> r;
        EXPECT_TRUE(AbreDestinoMoeda(s, moeda, false));
        std::map<long long, std::string> numeros;
        db::Tabela& p = *s.Destino.TabPlano;
        p.Index("PrimaryKey");
        for (p.MoveFirst(); !p.Eof(); p.MoveNext()) numeros[p.Campo(P::Codigo).ComoLong()] = p.Campo(P::Conta).ComoTexto();
        db::Tabela& t = *s.Destino.TabLancamentos;
        db::Tabela& c = *s.Destino.TabCentrosLancamento;
        t.Index("PrimaryKey");
        if (!t.Vazia())
            for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
                if (t.Campo(L::Mes).ComoLong() != 3) continue;
                std::string l = numeros[t.Campo(L::Debite).ComoLong()] + " " + numeros[t.Campo(L::Credite).ComoLong()] +
                                " " + Format(t.Campo(L::Valor).ComoDouble(), "0.00");
                const long long registro = t.Campo(L::Registro).ComoLong();
                c.Index("PrimaryKey");
                c.Seek("=", {db::Valor(registro)});
                for (; !c.NoMatch() && !c.Eof() && c.Campo(CL::Lancamento).ComoLong() == registro; c.MoveNext())
                    l += " " + c.Campo(CL::Lado).ComoTexto() + " " + c.Campo(CL::Centro).ComoTexto() + " " +
                         Format(c.Campo(CL::Valor).ComoDouble(), "0.00");
                r.insert(l);
            }
        FechaDestino(s);
        return r;
    };
    // The error report as a person reads it, its lines of dashes aside.
    auto relatorio = [&] {
        V r;
        for (const std::string& l : Relatorio())
            if (l.find_first_not_of('-') != std::string::npos) r.push_back(l);
        return r;
    };
    struct Caso {
        const char* nome;
        std::function<void()> muda;
        V relatorio;         // the error report, its headings and what each lists
        long problemas = 0;  // the rows listed under the first heading: problems of the run
        std::map<std::string, std::string> proprias{};  // descriptions slot 1 keeps from now on
    };
    const std::string naoConvertidos = "Conversão de moeda: contas e lançamentos não convertidos";
    const std::string fimProblemas = "Fim da lista de inconsistências da conversão.";
    const std::string ajustados = "Conversão de moeda: contas e centros de custo convertidos com ajustes no destino";
    const std::string descritas =
        "Conversão de moeda: contas com descrição diferente da origem (o destino ficou com a sua)";
    const std::string caixaDigitada = "Moeda 1 Conta 1.1: na origem \"Conta 1.1\"; no destino \"Cash on hand\".";
    const std::string caixaRenomeada = "Moeda 1 Conta 1.1: na origem \"Caixa geral\"; no destino \"Cash on hand\".";
    const std::string aluguelRenomeado =
        "Moeda 1 Conta 4.2: na origem \"Aluguéis e condomínio\"; no destino \"Conta 4.2\".";
    const std::vector<Caso> casos{
        {"primeira conversão", [] {}, {}},
        {"conta excluída da origem, sua abertura levada a outra",
         [&] {
             DefinePlano(kCaixa, P::SaldoInicial, db::Valor(1500.0));
             db::Tabela& t = Plano();
             t.Index("PrimaryKey");
             t.Seek("=", {db::Valor(kOutra)});
             ASSERT_FALSE(t.NoMatch());
             t.Delete();
         },
         {naoConvertidos,
          "Moeda 1 " + MontaTextoMensagem(kMensagemContaSemOrigem, "1.3", "10020",
                                          "saldo inicial 100,00 e previsão de 03/2024 10,00"),
          fimProblemas},
         1},
        // 01.003 given to 4.2 with 123,45 of 01.001's opening and 10,00 of 01.002's budget, and a
        // March entry split to it.
        {"centro dado à conta",
         [&] {
             ASSERT_EQ(visor::InsereCentrosConta(s, kAluguel, {"01.003"}).Incluidas, 1);
             centro(kAluguel, "01.001", SC::SaldoInicial, 176.55);
             centro(kAluguel, "01.003", SC::SaldoInicial, 123.45);
             centro(kAluguel, "01.002", previstoCentro, 25);
             centro(kAluguel, "01.003", previstoCentro, 10);
             Posta(3, kAluguel, kCaixa, 50, {{"01.003", 30}, {"01.001", 20}});
         },
         {ajustados,
          "Moeda 1 Conta 4.2, centro de custo 01.003: não existia nessa conta no destino; foi incluído nela e "
          "convertido."}},
        // 4.1, at 0 until now, takes 200,00 of 1.1's opening and a budget of 20,00, and then its
        // first centres: "00.000" 150,00 (budget 12,00) and 01.001 50,00 (budget 8,00); a March
        // entry split to them. Slot 1's 4.1 holds an April budget of 77,00 (of an April run),
        // which its "00.000" takes when it starts keeping centres there.
        {"conta que passa a ter centros",
         [&] {
             ASSERT_TRUE(AbreDestinoMoeda(s, 1, false));
             {
                 db::Tabela& t = *s.Destino.TabPlano;
                 t.Index("Conta");
                 t.Seek("=", {db::Valor("4.1")});
                 ASSERT_FALSE(t.NoMatch());
                 t.Edit();
                 t.Define(db::PosicaoMesPlano(4, db::ColunaMes::Previsto), db::Valor(77.0));
                 t.Update();
             }
             FechaDestino(s);
             DefinePlano(kCaixa, P::SaldoInicial, db::Valor(1300.0));
             DefinePlano(kSalarios, P::SaldoInicial, db::Valor(200.0));
             DefinePlano(kSalarios, previsto, db::Valor(20.0));
             ASSERT_EQ(visor::InsereCentrosConta(s, kSalarios, {"01.001"}).Incluidas, 2);
             centro(kSalarios, "00.000", SC::SaldoInicial, 150);
             centro(kSalarios, "01.001", SC::SaldoInicial, 50);
             centro(kSalarios, "00.000", previstoCentro, 12);
             centro(kSalarios, "01.001", previstoCentro, 8);
             Posta(3, kSalarios, kCaixa, 40, {{"01.001", 25}, {"00.000", 15}});
         },
         {ajustados,
          "Moeda 1 Conta 4.1: tem centros de custo na origem e não os tinha no destino; no destino passou a tê-los, e o "
          "que ela tinha ali além do que a conversão traz (as previsões dos outros meses e, sem a conversão dos saldos "
          "iniciais, o saldo inicial) ficou no centro 00.000.",
          "Moeda 1 Conta 4.1, centro de custo 01.001: não existia nessa conta no destino; foi incluído nela e convertido."}},
        // Slot 1's 1.1 kept under a name of its own, typed there.
        {"descrição digitada no destino",
         [&] { digitaDescricao(1, "1.1", "Cash on hand"); },
         {descritas, caixaDigitada},
         0,
         {{"1.1", " Cash on hand"}}},
        // 1.1 and 4.2 renamed at the source: slot 1 keeps its own names and is told of both.
        {"conta renomeada na origem",
         [&] {
             digitaDescricao(0, "1.1", "Caixa geral");
             digitaDescricao(0, "4.2", "Aluguéis e condomínio");
         },
         {descritas, caixaRenomeada, aluguelRenomeado},
         0,
         {{"4.2", " Conta 4.2"}}},
        {"centro retirado da conta",
         [&] {
             const visor::ResultadoCentros r = visor::ExcluiCentrosConta(s, kAluguel, {"01.002"});
             ASSERT_EQ(r.Excluidas, 1);
         },
         {naoConvertidos,
          "Moeda 1 " + MontaTextoMensagem(kMensagemCentroSemOrigem, "4.2", "01.002",
                                          "saldo inicial 140,00 e previsão de 03/2024 5,00"),
          fimProblemas, descritas, caixaRenomeada, aluguelRenomeado},
         1},
        // 4.4's centres all taken off at the source, where the account keeps its figures (100,00,
        // budget 40,00), and a March entry of 30,00 on it, without a split.
        {"conta que deixa de ter centros",
         [&] {
             const visor::ResultadoCentros r = visor::ExcluiCentrosConta(s, kFretes, {"00.000", "01.001", "01.002"});
             ASSERT_FALSE(r.PossuiCentros);
             ASSERT_TRUE(r.FlagMudou);
             Posta(3, kFretes, kCaixa, 30);
         },
         {ajustados,
          "Moeda 1 Conta 4.4: não tem centros de custo na origem e os tinha no destino; no destino deixou de tê-los, e "
          "as suas linhas de centro de custo foram excluídas (a conta ficou com os seus próprios saldos e previsões).",
          descritas, caixaRenomeada, aluguelRenomeado}},
        {"convertida de novo sem mudança", [] {}, {descritas, caixaRenomeada, aluguelRenomeado}},
    };
    std::map<std::string, std::string> proprias;
    ParametrosConversaoMoeda p;
    p.SaldosIniciais = true;
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        c.muda();
        mensagens.Limpa();
        p.MoedaDestino = 1;
        const ResultadoConversaoMoeda r = ConverteMoeda(s, p);
        ASSERT_TRUE(r.concluida) << ::testing::PrintToString(Mensagens());
        EXPECT_EQ(relatorio(), c.relatorio);
        EXPECT_EQ(r.inconsistencias, c.problemas);
        EXPECT_EQ(r.mostraErros, !c.relatorio.empty());
        const std::string convertidos = r.convertidos > 0 ? std::to_string(r.convertidos) : "Zero";
        ASSERT_FALSE(mensagens.chamadas.empty());
        EXPECT_EQ(mensagens.chamadas.back().texto,
                  c.problemas == 0 ? MontaTextoMensagem(1216, convertidos)
                                   : MontaTextoMensagem(1406, std::to_string(r.convertidos), std::to_string(c.problemas)));
        const auto origem = LeAberturas(*s.Fonte.TabPlano, *s.Fonte.TabSaldosCentro);
        const auto origemPrevista = LeAberturas(*s.Fonte.TabPlano, *s.Fonte.TabSaldosCentro, previsto, previstoCentro);
        {
            Destino d(s);
            EXPECT_EQ(ProblemasAberturas(origem, LeAberturas(d.Plano(), *s.Destino.TabSaldosCentro), 5), V{});
            EXPECT_EQ(ProblemasSomas(origemPrevista,
                                     LeAberturas(d.Plano(), *s.Destino.TabSaldosCentro, previsto, previstoCentro), false),
                      V{});
            // "00.000" holds this run's rounding only.
            EXPECT_DOUBLE_EQ(d.AberturaCentro("4.3", "00.000"), -0.01);
        }
        // The same source converted into a slot of its own: one of slots 2 to 9, its files removed.
        p.MoedaDestino = static_cast<int>(i % 8) + 2;
        for (const char* prefixo : {"P_", "L_"})
            std::filesystem::remove(PastaEmpresa(s, s.FonteAtual) / NomeBancoAno(prefixo, p.MoedaDestino, s.AnoAtual));
        ASSERT_TRUE(ConverteMoeda(s, p).concluida) << ::testing::PrintToString(Mensagens());
        EXPECT_EQ(figuras(1), figuras(p.MoedaDestino));
        // Each account of the fresh slot has the same description in slot 1 (which keeps 1.3), but
        // those slot 1 keeps as its own.
        for (const auto& [conta, descricao] : c.proprias) proprias[conta] = descricao;
        auto descricoesPrimeira = descricoes(p.MoedaDestino);
        for (const auto& [conta, descricao] : proprias) descricoesPrimeira[conta] = descricao;
        auto descricoesSegunda = descricoes(1);
        std::erase_if(descricoesSegunda, [&](const auto& d) { return !descricoesPrimeira.count(d.first); });
        EXPECT_EQ(descricoesSegunda, descricoesPrimeira);
        EXPECT_EQ(lancamentos(1), lancamentos(p.MoedaDestino));
    }
    EXPECT_EQ(descricoes(1).at("1.1"), " Cash on hand");
    EXPECT_EQ(descricoes(1).at("4.2"), " Conta 4.2");
    {
        Destino d(s);
        const long codigo = static_cast<long>(d.Campo("4.1", P::Codigo));
        ASSERT_TRUE(LocalizaSaldoCentroDestino(s, 1, codigo, "00.000", true));
        EXPECT_EQ(s.Destino.TabSaldosCentro->Campo(db::PosicaoMesSaldoCentros(4, db::ColunaMes::Previsto)).ComoDouble(), 77);
        EXPECT_EQ(d.Campo("4.1", db::PosicaoMesPlano(4, db::ColunaMes::Previsto)), 77);
    }
    EXPECT_EQ(lancamentos(1), (std::multiset<std::string>{"4.1 1.1 8,00 D 00.000 3,00 D 01.001 5,00",
                                                           "4.2 1.1 10,00 D 01.001 4,00 D 01.003 6,00",
                                                           "4.4 1.1 6,00"}));
    // 4.4 keeps no centres in slot 1, and no centre row, as in a fresh slot.
    {
        Destino d(s);
        db::Tabela& t = d.Plano();
        t.Index("Conta");
        t.Seek("=", {db::Valor("4.4")});
        ASSERT_FALSE(t.NoMatch());
        EXPECT_EQ(t.Campo(P::FlagCentro).ComoTexto(), "N");
        const long long codigo = t.Campo(P::Codigo).ComoLong();
        db::Tabela& c = *s.Destino.TabSaldosCentro;
        c.Index("PrimaryKey");
        c.Seek(">=", {db::Valor(codigo)});
        EXPECT_TRUE(c.NoMatch() || c.Eof() || c.Campo(SC::Codigo).ComoLong() != codigo);
    }
}

}  // namespace
}  // namespace ledra::teste
