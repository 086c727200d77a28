// The equity correction (batch 994) and the conversion by a divisor (batch 998): the fields of
// their windows, the checks, the runs with their splits, and the removal of the generated batch.
#include <gtest/gtest.h>

#include <cmath>

#include "entries/CapasLote.h"
#include "periodic/ApuracaoTeste.h"
#include "periodic/Periodicos.h"
#include "periodic/RemocaoLote.h"
#include "periodic/correction/Correcao.h"
#include "platform/text/Arredondamento.h"
#include "support/SaldosTeste.h"

namespace ledra::teste {
namespace {

using V = std::vector<std::string>;

class CorrecaoTeste : public ApuracaoTeste {
protected:
    static constexpr long kPatrimonio = 12, kCapital = 13, kReserva = 14;

    void SetUp() override {
        ApuracaoTeste::SetUp();
        Sessao& s = *sessao;
        s.DiasMesAtual = 31;
        Conta(kPatrimonio, "6", "S", "C");
        Conta(kCapital, "6.1", "A", "C");
        Conta(kReserva, "6.2", "A", "C", "S");
        for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kReserva, c);
    }
    ParametrosCorrecao Correcao(const std::string& fator, const std::string& de = "6.1", const std::string& ate = "6.2") {
        ParametrosCorrecao p;
        p.ContaInicial = de;
        p.ContaFinal = ate;
        p.ContraPartida = "2.1";
        p.Fator = fator;
        p.Dia = "31";
        return p;
    }
    double Soma(const V& divisao) {
        double t = 0;
        for (const std::string& d : divisao) t += std::stod(d.substr(9));
        return t;
    }
    // The split of a generated entry of `conta`: every row above 0,00 and on the account's side,
    // the rows adding up to the entry. Answers the rows.
    V ConfereDivisao(const Linha& e, long conta) {
        const V d = Divisoes(e.registro);
        for (const std::string& linha : d) {
            EXPECT_GT(std::stod(linha.substr(9)), 0) << linha;
            EXPECT_EQ(linha.substr(0, 1), e.debite == conta ? "D" : "C") << linha;
        }
        EXPECT_NEAR(Soma(d), e.valor, 1e-9);
        return d;
    }
};

TEST_F(CorrecaoTeste, TaxasEFator) {
    EXPECT_EQ(TaxaCorrecaoDigitada("1,25", 1), "1,25000");
    EXPECT_EQ(TaxaCorrecaoDigitada("-1,5", 2), "1,50000");
    EXPECT_EQ(TaxaCorrecaoDigitada("-3", 3), "-3,00000");
    struct {
        const char *i, *f, *fator;
    } casos[] = {{"1,25", "1,30", "4,0000"}, {"2", "1", "-50,0000"}, {"0", "5", "100,0000"}, {"1,0000", "2,0000", "100,0000"}};
    for (const auto& c : casos) EXPECT_EQ(FatorCorrecao(c.i, c.f), c.fator) << c.i << " " << c.f;
    // First use: the defaults.
    const ParametrosCorrecao p = LeConfiguracaoCorrecao(*sessao);
    EXPECT_EQ(p.TaxaInicial, "1,0000");
    EXPECT_EQ(p.Fator, "100,0000");
    EXPECT_EQ(p.Dia, "31");
    EXPECT_EQ(p.Historico, "Correção do patrimônio");
}

TEST_F(CorrecaoTeste, CorrecaoPorNaturezaESaldo) {
    Sessao& s = *sessao;
    // 6.1 (credit nature) with a credit balance of 1.000,00; 1.2 (debit nature) with a debit
    // balance of 1.000,00.
    Posta(3, kCaixa, kCapital, 1000);
    struct {
        const char* fator;
        long debite, credite;
        double saldo;
    } casos[] = {{"10,0000", kResultado, kCapital, 1100}, {"-10,0000", kCapital, kResultado, 900}};
    for (const auto& c : casos) {
        const FotoSaldos antes = FotografaSaldos(s);
        ParametrosCorrecao p = Correcao(c.fator, "6.1", "6.1");
        ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao)) << ::testing::PrintToString(Mensagens());
        const auto l = Lote(3, kLotePatrimonio);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(c.debite, c.credite));
        EXPECT_DOUBLE_EQ(l[0].valor, 100);
        EXPECT_EQ(l[0].historico, "Correção do patrimônio");
        EXPECT_EQ(l[0].usuario, 12);
        EXPECT_EQ(l[0].texto19, "");
        EXPECT_DOUBLE_EQ(Saldo(kCapital, 3), c.saldo);
        const auto capa = LeCapa(s, 3, kLotePatrimonio);
        ASSERT_TRUE(capa);
        EXPECT_DOUBLE_EQ(capa->TotalDebito, 100);
        EXPECT_EQ(capa->Situacao, "F");
        // The removal restores the books.
        mensagens.Limpa();
        ASSERT_TRUE(ExecutaCorrecao(s, p, AbaRemocao));
        EXPECT_EQ(Mensagens(), (std::vector<int>{1185, 1216}));
        EXPECT_EQ(mensagens.chamadas[1].textos[0], "1");
        EXPECT_TRUE(Lote(3, kLotePatrimonio).empty());
        EXPECT_FALSE(LeCapa(s, 3, kLotePatrimonio));
        EXPECT_EQ(FotografaSaldos(s), antes);
    }
    // A debit-nature account with a debit balance: +10 % debits it.
    Posta(3, kEstoque, kCaixa, 1000);
    ParametrosCorrecao p = Correcao("10,0000", "1.2", "1.2");
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    const auto l = Lote(3, kLotePatrimonio);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kEstoque, kResultado));
    // Settings written after the generation.
    EXPECT_EQ(LeConfiguracaoCorrecao(s).ContaInicial, "1.2");
}

TEST_F(CorrecaoTeste, FatorComQuatroDecimaisEZero) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kCapital, 1000);
    ParametrosCorrecao p = Correcao("12,3456", "6.1", "6.1");
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    EXPECT_DOUBLE_EQ(Lote(3, kLotePatrimonio)[0].valor, 123.5);
    // A second run over the same account is refused before anything is written.
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaCorrecao(s, p, AbaGeracao));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1184, kMensagemContaJaCorrigida}));
    EXPECT_EQ(Lote(3, kLotePatrimonio).size(), 1u);
    // 0,0040 % writes nothing: 1216 "Zero".
    mensagens.Limpa();
    ParametrosCorrecao q = Correcao("0,0040", "1.1", "1.2");
    EXPECT_FALSE(ExecutaCorrecao(s, q, AbaGeracao));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1184, 1216}));
    EXPECT_EQ(mensagens.chamadas[1].textos[0], "Zero");
}

TEST_F(CorrecaoTeste, ContraPartidaDeUmaCorrecaoPodeSerCorrigida) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kCapital, 1000);
    Posta(3, kEstoque, kVendas, 400);
    // 6.1 corrected against 2.1, then 2.1 corrected against 1.1: 2.1 was only a counter-account.
    ParametrosCorrecao p = Correcao("10,0000", "6.1", "6.1");
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    ParametrosCorrecao q = Correcao("10,0000", "2.1", "3.1");
    q.ContraPartida = "1.1";
    mensagens.Limpa();
    ASSERT_TRUE(ExecutaCorrecao(s, q, AbaGeracao)) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(Lote(3, kLotePatrimonio).size(), 3u);
    // Each of the three corrected accounts is refused from now on, whichever side it took.
    for (const char* conta : {"6.1", "2.1", "3.1"}) {
        ParametrosCorrecao r = Correcao("10,0000", conta, conta);
        r.ContraPartida = conta == std::string("6.1") ? "1.2" : "4.1";
        mensagens.Limpa();
        EXPECT_FALSE(ExecutaCorrecao(s, r, AbaGeracao)) << conta;
        EXPECT_TRUE(mensagens.Mostrou(kMensagemContaJaCorrigida)) << conta;
    }
    EXPECT_EQ(Lote(3, kLotePatrimonio).size(), 3u);
}

TEST_F(CorrecaoTeste, CentrosContraANatureza) {
    Sessao& s = *sessao;
    // 6.2, credit nature, balance 1.000,00 on centres 01.001 600,00 and 01.002 400,00; -10 %.
    Posta(3, kCaixa, kReserva, 1000, {}, {{"01.001", 600}, {"01.002", 400}});
    ParametrosCorrecao p = Correcao("-10,0000", "6.2", "6.2");
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    const auto l = Lote(3, kLotePatrimonio);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].debite, kReserva);
    EXPECT_EQ(l[0].centroDebi, "S");
    EXPECT_EQ(Divisoes(l[0].registro), (V{"D 01.001 60.00", "D 01.002 40.00"}));
    EXPECT_DOUBLE_EQ(SaldoCentro(kReserva, "01.001", 3), 540);
}

TEST_F(CorrecaoTeste, CentrosComRestoNoCentroGeral) {
    Sessao& s = *sessao;
    // Three centres of 0,05 each at 10 %: 0,01 each (0,005 rounds up), correction 0,02: the rest
    // of -0,01 is "00.000"'s, a centre moved against the entry, so it goes into a second entry on
    // the other side; the two move the account by 0,02.
    Conta(15, "6.3", "A", "C", "S");
    for (const char* c : {"00.000", "01.001", "01.002", "01.003"}) CentroSaldo(15, c);
    Posta(3, kCaixa, 15, 0.15, {}, {{"01.001", 0.05}, {"01.002", 0.05}, {"01.003", 0.05}});
    ParametrosCorrecao p = Correcao("10,0000", "6.3", "6.3");
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    const auto l = Lote(3, kLotePatrimonio);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].credite, 15);
    EXPECT_DOUBLE_EQ(l[0].valor, 0.03);
    EXPECT_EQ(Divisoes(l[0].registro), (V{"C 01.001 0.01", "C 01.002 0.01", "C 01.003 0.01"}));
    EXPECT_EQ(l[1].debite, 15);
    EXPECT_DOUBLE_EQ(l[1].valor, 0.01);
    EXPECT_EQ(Divisoes(l[1].registro), (V{"D 00.000 0.01"}));
    EXPECT_NEAR(Saldo(15, 3), 0.17, 1e-9);
    EXPECT_NEAR(SaldoCentro(15, "00.000", 3), -0.01, 1e-9);
}

// An account whose centres carry both signs (6.2, credit nature: 01.001 at 1.000,00, 01.002 at
// -300,00, the account at 700,00), by +10 % and -10 %: the centres moved with the correction's
// direction make one entry, those moved against it a second entry on the other side; no split row
// is 0,00 or below, each entry equals its split, and every centre ends at its balance corrected.
TEST_F(CorrecaoTeste, CentrosDeSinaisOpostosEmDoisLancamentos) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kReserva, 1000, {}, {{"01.001", 1000}});
    Posta(3, kReserva, kCaixa, 300, {{"01.002", 300}}, {});
    struct Caso {
        std::string fator;
        double conta, centro1, centro2;
    };
    for (const Caso& c : {Caso{"10,0000", 770, 1100, -330}, Caso{"-10,0000", 630, 900, -270}}) {
        SCOPED_TRACE(c.fator);
        ParametrosCorrecao p = Correcao(c.fator, "6.2", "6.2");
        ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao)) << ::testing::PrintToString(Mensagens());
        const auto l = Lote(3, kLotePatrimonio);
        ASSERT_EQ(l.size(), 2u);
        for (const auto& e : l) EXPECT_EQ(ConfereDivisao(e, kReserva).size(), 1u);
        EXPECT_NEAR(Saldo(kReserva, 3), c.conta, 1e-9);
        EXPECT_NEAR(SaldoCentro(kReserva, "01.001", 3), c.centro1, 1e-9);
        EXPECT_NEAR(SaldoCentro(kReserva, "01.002", 3), c.centro2, 1e-9);
        EXPECT_NEAR(SaldoCentro(kReserva, "00.000", 3), 0, 1e-9);
        ASSERT_TRUE(ExecutaCorrecao(s, p, AbaRemocao));
    }
}

// An account at 0 whose centres hold balances that offset each other is not passed over for its
// own total, whether the centres came apart by the year's movement (6.2, credit nature: 01.001
// 1.452,36, 01.002 -17.477,29, 01.003 2.914,62, 01.004 5.648,87, 01.005 7.461,44) or by their
// openings alone, without movement (6.3, credit nature: 01.001 +100,00, 01.002 -100,00): the
// correction by 10 % and the conversion by a divisor of 1.000 move each centre by its share, each
// way, "00.000" taking the rounding, and the account by nothing. Each run is removed before the
// next.
TEST_F(CorrecaoTeste, ContaZeradaComCentrosComSaldo) {
    Sessao& s = *sessao;
    constexpr long kAberturas = 15;
    const std::vector<std::pair<std::string, double>> movidos{
        {"01.001", 1452.36}, {"01.002", -17477.29}, {"01.003", 2914.62}, {"01.004", 5648.87}, {"01.005", 7461.44}};
    for (const auto& [centro, v] : movidos) {
        if (centro > "01.002") CentroSaldo(kReserva, centro);
        if (v > 0) Posta(3, kCaixa, kReserva, v, {}, {{centro, v}});
        else Posta(3, kReserva, kCaixa, -v, {{centro, -v}}, {});
    }
    ASSERT_NEAR(Saldo(kReserva, 3), 0, 1e-9);
    const std::vector<std::pair<std::string, double>> abertos{{"01.001", 100}, {"01.002", -100}};
    Conta(kAberturas, "6.3", "A", "C", "S");
    CentroSaldo(kAberturas, "00.000");
    for (const auto& [centro, v] : abertos) {
        CentroSaldo(kAberturas, centro);
        ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kAberturas, centro, true));
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Edit();
        t.Define(SC::SaldoInicial, db::Valor(v));
        t.Update();
    }
    ASSERT_NEAR(Saldo(kAberturas, 3), 0, 1e-9);
    auto correcao = [&](const std::string& conta) {
        return [&s, this, conta](int aba) {
            ParametrosCorrecao p = Correcao("10,0000", conta, conta);
            return ExecutaCorrecao(s, p, aba);
        };
    };
    auto divisor = [&s](int aba) {
        ParametrosDivisor p;
        p.ContaResultado = "6.1";
        p.Dia = "31";
        p.Divisor = "1.000,000000";
        return ExecutaDivisor(s, p, aba);
    };
    struct Caso {
        std::string nome;
        long conta;
        const std::vector<std::pair<std::string, double>>& centros;
        int lote;
        std::function<bool(int)> executa;
        std::vector<double> saldos;  // 00.000, then each centre, after the run
    };
    const Caso casos[] = {
        {"correção de 10 %, centros movidos", kReserva, movidos, kLotePatrimonio, correcao("6.2"),
         {0, 1597.60, -19225.02, 3206.08, 6213.76, 8207.58}},
        {"divisor de 1.000, centros movidos", kReserva, movidos, kLoteMoedaFator, divisor,
         {-0.01, 1450.91, -17459.81, 2911.71, 5643.22, 7453.98}},
        {"correção de 10 %, aberturas dos centros", kAberturas, abertos, kLotePatrimonio, correcao("6.3"), {0, 110, -110}},
        {"divisor de 1.000, aberturas dos centros", kAberturas, abertos, kLoteMoedaFator, divisor, {0, 99.90, -99.90}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const FotoSaldos antes = FotografaSaldos(s);
        mensagens.Limpa();
        ASSERT_TRUE(c.executa(AbaGeracao)) << ::testing::PrintToString(Mensagens());
        std::vector<Linha> l;
        for (const Linha& e : Lote(3, c.lote))
            if (e.debite == c.conta || e.credite == c.conta) l.push_back(e);
        ASSERT_EQ(l.size(), 2u);
        EXPECT_NEAR(l[0].valor, l[1].valor, 1e-9);
        for (const auto& e : l) ConfereDivisao(e, c.conta);
        EXPECT_NEAR(Saldo(c.conta, 3), 0, 1e-9);
        EXPECT_NEAR(SaldoCentro(c.conta, "00.000", 3), c.saldos[0], 1e-9);
        for (size_t k = 0; k < c.centros.size(); ++k)
            EXPECT_NEAR(SaldoCentro(c.conta, c.centros[k].first, 3), c.saldos[k + 1], 1e-9) << c.centros[k].first;
        ASSERT_TRUE(c.executa(AbaRemocao));
        EXPECT_EQ(FotografaSaldos(s), antes);
    }
}

TEST_F(CorrecaoTeste, RecusasDaCorrecao) {
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        std::function<void(ParametrosCorrecao&)> muda;
        int mensagem;
    };
    const Caso casos[] = {
        {"contra com centros", [](ParametrosCorrecao& p) { p.ContraPartida = "6.2"; p.ContaInicial = p.ContaFinal = "6.1"; }, 1181},
        {"contra sintetica", [](ParametrosCorrecao& p) { p.ContraPartida = "6"; }, 118},
        {"contra na faixa", [](ParametrosCorrecao& p) { p.ContaInicial = "2.2"; p.ContaFinal = "1"; }, 1183},
        {"dia", [](ParametrosCorrecao& p) { p.Dia = "32"; }, 84},
        {"historico", [](ParametrosCorrecao& p) { p.Historico = "  "; }, 1132},
        {"fator", [](ParametrosCorrecao& p) { p.Fator = "0"; }, 1179},
    };
    for (const Caso& c : casos) {
        mensagens.Limpa();
        ParametrosCorrecao p = Correcao("10,0000");
        c.muda(p);
        EXPECT_FALSE(ValidaCorrecao(s, p, AbaGeracao)) << c.nome;
        EXPECT_EQ(Mensagens(), std::vector<int>{c.mensagem}) << c.nome;
    }
    // The range typed high to low is exchanged.
    mensagens.Limpa();
    ParametrosCorrecao p = Correcao("10,0000", "6.2", "6.1");
    EXPECT_TRUE(ValidaCorrecao(s, p, AbaGeracao));
    EXPECT_EQ(p.ContaInicial, "6.1");
    // A later month closed, on both tabs.
    s.MesesFechados[4] = true;
    mensagens.Limpa();
    EXPECT_FALSE(ValidaCorrecao(s, p, AbaGeracao));
    EXPECT_FALSE(ValidaCorrecao(s, p, AbaRemocao));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1460, 1460}));
}

TEST_F(CorrecaoTeste, FalhaDaUnidadeNoMeioNaoDeixaNada) {
    Sessao& s = *sessao;
    // Every entry its own chunk: only the run's own transaction can take the first one back.
    s.BlocoContabilizacao = 1;
    Posta(3, kCaixa, kCapital, 1000);
    Posta(3, kCaixa, kVendas, 500);
    const FotoSaldos antes = FotografaSaldos(s);
    // The second account's parent made analytic: the unit refuses its entry.
    DefinePlano(kPatrimonio, P::Tipo, db::Valor("A"));
    const FotoSaldos comPai = FotografaSaldos(s);
    ParametrosCorrecao p = Correcao("10,0000", "3.1", "6.1");
    p.ContraPartida = "1.1";
    EXPECT_FALSE(ExecutaCorrecao(s, p, AbaGeracao));
    EXPECT_TRUE(mensagens.Mostrou(1390));
    EXPECT_FALSE(mensagens.Mostrou(1216));
    EXPECT_TRUE(Lote(3, kLotePatrimonio).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLotePatrimonio));
    EXPECT_EQ(FotografaSaldos(s), comPai);
    (void)antes;
}

TEST_F(CorrecaoTeste, FalhaNoMeioDaRemocaoDevolveTudo) {
    Sessao& s = *sessao;
    s.BlocoContabilizacao = 1;
    Posta(3, kCaixa, kCapital, 1000);
    Posta(3, kCaixa, kVendas, 500);
    ParametrosCorrecao p = Correcao("10,0000", "3.1", "6.1");
    p.ContraPartida = "1.1";
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaGeracao));
    ASSERT_EQ(Lote(3, kLotePatrimonio).size(), 2u);
    // The second entry's account gets an analytic parent: the unit refuses to take it out.
    DefinePlano(kPatrimonio, P::Tipo, db::Valor("A"));
    const FotoSaldos antes = FotografaSaldos(s);
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaCorrecao(s, p, AbaRemocao));
    EXPECT_TRUE(mensagens.Mostrou(1390));
    EXPECT_FALSE(mensagens.Mostrou(1216));
    const auto l = Lote(3, kLotePatrimonio);
    ASSERT_EQ(l.size(), 2u);
    for (const auto& e : l) EXPECT_EQ(e.contabilizado, "S");
    EXPECT_TRUE(LeCapa(s, 3, kLotePatrimonio));
    EXPECT_EQ(FotografaSaldos(s), antes);
}

TEST_F(CorrecaoTeste, RemocaoDeCapaSoECapaELancamentos) {
    Sessao& s = *sessao;
    IncluiCapa(3, kLotePatrimonio);
    ParametrosCorrecao p = Correcao("10,0000");
    // A cover without entries: 1147 from the lookup, then the question, then the cover goes.
    ASSERT_TRUE(ExecutaCorrecao(s, p, AbaRemocao));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1147, 1185, 1216}));
    EXPECT_EQ(mensagens.chamadas[2].textos[0], "Zero");
    EXPECT_FALSE(LeCapa(s, 3, kLotePatrimonio));
    // Nothing at all: refused by the lookups.
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaCorrecao(s, p, AbaRemocao));
    EXPECT_EQ(Mensagens(), (std::vector<int>{1147, 1118}));
}

// ---------------------------------------------------------------- the divisor

TEST_F(CorrecaoTeste, ConversaoPorDivisorERemocao) {
    Sessao& s = *sessao;
    // 1.2 (debit nature) with a debit balance of 5.000,00; the result account 6.1 without values.
    Posta(3, kEstoque, kSalarios, 5000);
    const FotoSaldos antes = FotografaSaldos(s);
    ParametrosDivisor p;
    p.ContaResultado = "6.1";
    p.Dia = "31";
    p.Divisor = "1.000,000000";
    ASSERT_TRUE(ExecutaDivisor(s, p, AbaGeracao)) << ::testing::PrintToString(Mensagens());
    auto l = Lote(3, kLoteMoedaFator);
    ASSERT_EQ(l.size(), 2u);
    // 1.2: 5,00 on its credit side; 4.1 (debit nature, credit balance) the other way.
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kCapital, kEstoque));
    EXPECT_DOUBLE_EQ(l[0].valor, 5);
    EXPECT_DOUBLE_EQ(Saldo(kEstoque, 3), 4995);
    EXPECT_EQ(LeConfiguracaoDivisor(s).Divisor, "1.000,000000");
    // A second run of the month would divide the converted balances again: on the same result
    // account it is refused as that account now moves (1196); on another one, refused until the
    // batch is removed, nothing written.
    const FotoSaldos convertidos = FotografaSaldos(s);
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaDivisor(s, p, AbaGeracao));
    EXPECT_EQ(Mensagens(), std::vector<int>{1196});
    ParametrosDivisor outra = p;
    outra.ContaResultado = "2.1";
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaDivisor(s, outra, AbaGeracao));
    EXPECT_EQ(Mensagens(), std::vector<int>{kMensagemDivisorJaConvertido});
    ASSERT_FALSE(mensagens.chamadas.empty());
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "O lote 998 de 03/2024 já tem os lançamentos de uma conversão monetária: uma nova conversão dividiria "
              "outra vez os saldos já convertidos. Remova esse lote (aba Remoção) antes de converter de novo.");
    EXPECT_EQ(Lote(3, kLoteMoedaFator).size(), 2u);
    EXPECT_EQ(FotografaSaldos(s), convertidos);
    ASSERT_TRUE(ExecutaDivisor(s, p, AbaRemocao));
    EXPECT_EQ(FotografaSaldos(s), antes);
    // A divisor of 0,5 enlarges the balance.
    p.Divisor = "0,5";
    ASSERT_TRUE(ExecutaDivisor(s, p, AbaGeracao));
    l = Lote(3, kLoteMoedaFator);
    EXPECT_EQ(l[0].debite, kEstoque);
    EXPECT_DOUBLE_EQ(l[0].valor, 10000);
}

TEST_F(CorrecaoTeste, FalhaDaUnidadeNaConversaoPorDivisorNaoDeixaNada) {
    Sessao& s = *sessao;
    s.BlocoContabilizacao = 1;
    Posta(3, kEstoque, kSalarios, 5000);
    // 1.2 is converted first; 4.1 then meets an analytic parent.
    DefinePlano(kDespesas, P::Tipo, db::Valor("A"));
    const FotoSaldos antes = FotografaSaldos(s);
    ParametrosDivisor p;
    p.ContaResultado = "6.1";
    p.Dia = "31";
    p.Divisor = "1.000,000000";
    EXPECT_FALSE(ExecutaDivisor(s, p, AbaGeracao));
    EXPECT_TRUE(mensagens.Mostrou(1390));
    EXPECT_FALSE(mensagens.Mostrou(1216));
    EXPECT_TRUE(Lote(3, kLoteMoedaFator).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteMoedaFator));
    EXPECT_EQ(FotografaSaldos(s), antes);
}

TEST_F(CorrecaoTeste, DivisorRecusado) {
    Sessao& s = *sessao;
    for (const char* d : {"0,00", "1", "-1"}) {
        mensagens.Limpa();
        ParametrosDivisor p;
        p.ContaResultado = "6.1";
        p.Dia = "31";
        p.Divisor = d;
        EXPECT_FALSE(ExecutaDivisor(s, p, AbaGeracao)) << d;
        EXPECT_EQ(Mensagens(), std::vector<int>{1195}) << d;
        EXPECT_EQ(DivisorDigitado(s, d, "ant"), "ant");
    }
    EXPECT_EQ(DivisorDigitado(s, "2000", "ant"), "2.000,000000");
    // A result account with values in the year.
    Posta(3, kCaixa, kCapital, 10);
    mensagens.Limpa();
    ParametrosDivisor p;
    p.ContaResultado = "6.1";
    p.Dia = "31";
    p.Divisor = "2";
    EXPECT_FALSE(ValidaDivisor(s, p, AbaGeracao));
    EXPECT_EQ(Mensagens(), std::vector<int>{1196});
}

// The conversion of 6.2 (credit nature) whose centre 01.001 holds 1.000,01 (600,00 of it from
// February) and 01.002 -300,01, against the account: each balance is moved by itself divided by the
// divisor, so that by 2 each centre ends at its balance less half of it to the cent, and by 1.000
// at its balance less a thousandth (999,01, -299,71, the account 699,30). The centre against the
// account goes through a second entry on the other side, "00.000" holding only the rounding; no
// split row is 0,00 or below. Each run is removed before the next.
TEST_F(CorrecaoTeste, DivisorPeloSaldoDeCadaCentro) {
    Sessao& s = *sessao;
    Posta(2, kCaixa, kReserva, 600, {}, {{"01.001", 600}});
    Posta(3, kCaixa, kReserva, 400.01, {}, {{"01.001", 400.01}});
    Posta(3, kReserva, kCaixa, 300.01, {{"01.002", 300.01}}, {});
    const double conta = Saldo(kReserva, 3), c1 = SaldoCentro(kReserva, "01.001", 3),
                 c2 = SaldoCentro(kReserva, "01.002", 3);
    struct Caso {
        std::string divisor;
        double conta, c1, c2;
    };
    const Caso casos[] = {
        {"2", conta - Arredondado(conta / 2, 2), c1 - Arredondado(c1 / 2, 2), c2 - Arredondado(c2 / 2, 2)},
        {"1.000,000000", 699.30, 999.01, -299.71},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.divisor);
        ParametrosDivisor p;
        p.ContaResultado = "6.1";
        p.Dia = "31";
        p.Divisor = c.divisor;
        ASSERT_TRUE(ExecutaDivisor(s, p, AbaGeracao)) << ::testing::PrintToString(Mensagens());
        int daConta = 0;
        for (const auto& e : Lote(3, kLoteMoedaFator)) {
            if (e.debite != kReserva && e.credite != kReserva) continue;
            ++daConta;
            ConfereDivisao(e, kReserva);
        }
        EXPECT_EQ(daConta, 2);
        EXPECT_NEAR(Saldo(kReserva, 3), c.conta, 1e-9);
        EXPECT_NEAR(SaldoCentro(kReserva, "01.001", 3), c.c1, 1e-9);
        EXPECT_NEAR(SaldoCentro(kReserva, "01.002", 3), c.c2, 1e-9);
        EXPECT_LE(std::fabs(SaldoCentro(kReserva, "00.000", 3)), 0.01 + 1e-9);
        ASSERT_TRUE(ExecutaDivisor(s, p, AbaRemocao));
    }
}

TEST_F(CorrecaoTeste, DivisorComCentros) {
    Sessao& s = *sessao;
    // 6.2 movement 1.000,00 wholly on 01.001, divisor 1.000: one row of 1,00, "00.000" 0.
    Posta(3, kCaixa, kReserva, 1000, {}, {{"01.001", 1000}});
    ParametrosDivisor p;
    p.ContaResultado = "6.1";
    p.Dia = "31";
    p.Divisor = "1000";
    ASSERT_TRUE(ExecutaDivisor(s, p, AbaGeracao));
    const auto l = Lote(3, kLoteMoedaFator);
    ASSERT_EQ(l.size(), 2u);
    const auto& e = l[0].debite == kReserva || l[0].credite == kReserva ? l[0] : l[1];
    EXPECT_DOUBLE_EQ(e.valor, 1);
    EXPECT_EQ(Divisoes(e.registro), (V{"D 01.001 1.00"}));
}

}  // namespace
}  // namespace ledra::teste
