// The result closing, with and without cost centres, its checks and its undo.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "chart/CentrosConta.h"
#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "core/CaminhoDeVolta.h"
#include "core/DiarioApuracoes.h"
#include "core/UsuarioLancamento.h"
#include "data/Abertura.h"
#include "data/SomatoriasAno.h"
#include "data/TravaEscrita.h"
#include "entries/CapasLote.h"
#include "periodic/ApuracaoTeste.h"
#include "support/OutraEstacao.h"
#include "support/RelatorioErrosTeste.h"
#include "support/SaldosTeste.h"
#include "periodic/CaminhoRetido.h"
#include "periodic/Periodicos.h"
#include "platform/text/Codificacao.h"
#include "platform/text/DatasSerial.h"
#include "platform/text/Formato.h"
#include "posting/Processamento.h"

namespace ledra::teste {
namespace {

using V = std::vector<std::string>;

TEST(NumeroUsuario, DigitosIniciais) {
    struct {
        const char* codigo;
        long numero;
    } casos[] = {{"12AB", 12}, {"0007", 7}, {"AB12", 0}, {"", 0}, {" 12", 0}, {"9999", 9999}, {"1A2B", 1}};
    for (const auto& c : casos) EXPECT_EQ(NumeroUsuario(c.codigo), c.numero) << c.codigo;
}

TEST_F(ApuracaoTeste, LadosDosLancamentosSemCentros) {
    // Balances of 150 (debit nature), -20 (credit nature), -30 (debit nature), 80 (credit nature).
    Sessao& s = *sessao;
    Conta(12, "3.3", "A", "C");
    Posta(3, kSalarios, kCaixa, 150);
    Posta(3, kVendas, kCaixa, 20);
    Posta(3, kCaixa, kDevolucoes, 30);
    Posta(3, kCaixa, 12, 80);
    const ParametrosApuracao p = Parametros(3);
    ASSERT_TRUE(ApuraResultado(s, p));
    const auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 4u);
    // In account order: 3.1 (-20, credited), 3.2 (-30, debited), 3.3 (80, debited), 4.1 (150, credited).
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kResultado, kVendas));
    EXPECT_DOUBLE_EQ(l[0].valor, 20);
    EXPECT_EQ(std::pair(l[1].debite, l[1].credite), std::pair(kDevolucoes, kResultado));
    EXPECT_DOUBLE_EQ(l[1].valor, 30);
    EXPECT_EQ(std::pair(l[2].debite, l[2].credite), std::pair(12L, kResultado));
    EXPECT_DOUBLE_EQ(l[2].valor, 80);
    EXPECT_EQ(std::pair(l[3].debite, l[3].credite), std::pair(kResultado, kSalarios));
    EXPECT_DOUBLE_EQ(l[3].valor, 150);
    for (const Linha& e : l) {
        EXPECT_EQ(e.contabilizado, "S");
        EXPECT_EQ(e.centroDebi, "N");
        EXPECT_EQ(e.centroCred, "N");
        EXPECT_EQ(e.historico, "Apuração do Resultado");
        EXPECT_EQ(e.dia, 31);
        // The fields every process writer stores.
        EXPECT_EQ(e.usuario, 12);
        EXPECT_EQ(e.participante, 0);
        EXPECT_EQ(e.texto19, "");
    }
    for (long c : {kVendas, kDevolucoes, 12L, kSalarios}) EXPECT_NEAR(Saldo(c, 3), 0, 1e-9) << c;
    // ApuracaoMM holds each account's balance before the run.
    EXPECT_DOUBLE_EQ(Apuracao(kSalarios, 3), 150);
    EXPECT_DOUBLE_EQ(Apuracao(kVendas, 3), -20);
    EXPECT_DOUBLE_EQ(Apuracao(kDespesas, 3), 150);  // synthetic accounts too
    EXPECT_DOUBLE_EQ(Apuracao(kReceitas, 3), 90);
    const auto capa = LeCapa(s, 3, kLoteApuracao);
    ASSERT_TRUE(capa);
    EXPECT_EQ(capa->Situacao, "F");
    EXPECT_EQ(capa->Partida, "S");
    EXPECT_DOUBLE_EQ(capa->TotalDebito, 280);
    EXPECT_DOUBLE_EQ(capa->TotalCredito, 280);
    EXPECT_DOUBLE_EQ(capa->Valor, 280);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1216}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "4");
    EXPECT_TRUE(s.MesesFechados[3]);
    EXPECT_TRUE(s.MesesFechados[1]);
    EXPECT_FALSE(s.MesesFechados[4]);
}

TEST_F(ApuracaoTeste, CentrosSemDetalheNoResultadoEMesAnoNoHistorico) {
    // Centre A with debits 100, centre B with credits 40: two entries, the result side bare.
    Sessao& s = *sessao;
    s.Opcionais[9] = true;
    Posta(3, kAluguel, kCaixa, 100, {{"01.001", 100}});
    Posta(3, kCaixa, kAluguel, 40, {}, {{"01.002", 40}});
    ParametrosApuracao p = Parametros(3, "4.2", "4.2");
    p.Historico = "Apuração do Resultado do mês de encerramento";  // over 32 characters
    ASSERT_TRUE(ApuraResultado(s, p));
    const auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kResultado, kAluguel));
    EXPECT_DOUBLE_EQ(l[0].valor, 100);
    EXPECT_EQ(Divisoes(l[0].registro), (V{"C 01.001 100.00"}));
    EXPECT_EQ(std::pair(l[0].centroDebi, l[0].centroCred), std::pair(std::string("N"), std::string("S")));
    EXPECT_EQ(std::pair(l[1].debite, l[1].credite), std::pair(kAluguel, kResultado));
    EXPECT_DOUBLE_EQ(l[1].valor, 40);
    EXPECT_EQ(Divisoes(l[1].registro), (V{"D 01.002 40.00"}));
    EXPECT_EQ(l[0].historico, "Apuração do Resultado do mês de encerramento 03/2024");
    EXPECT_EQ(LeCapa(s, 3, kLoteApuracao)->Descricao, "Apuração do Resultado do mês de encerram");
    EXPECT_NEAR(Saldo(kAluguel, 3), 0, 1e-9);
    EXPECT_NEAR(SaldoCentro(kAluguel, "01.001", 3), 0, 1e-9);
    EXPECT_NEAR(SaldoCentro(kAluguel, "01.002", 3), 0, 1e-9);
}

TEST_F(ApuracaoTeste, CentrosQueNaoFechamDesfazemTudoEMarcamASomatoria) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 10);
    Posta(3, kAluguel, kCaixa, 100, {{"01.001", 100}});
    // The centre row drifts away from the account (a broken sum).
    db::Tabela& c = *s.Fonte.TabSaldosCentro;
    c.Index("PrimaryKey");
    c.Seek("=", {db::Valor(kAluguel), db::Valor("01.001")});
    c.Edit();
    c.Define(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), db::Valor(90.0));
    c.Update();
    s.SomatoriaPendente = false;
    const auto antes = Lote(3, 1);
    ASSERT_FALSE(ApuraResultado(s, Parametros(3)));
    // The closing's own message: the account and the figure that disagrees, March's debits.
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
    EXPECT_EQ(mensagens.chamadas[0].textos,
              (std::vector<std::string>{"4.2", MontaTextoMensagem(kFiguraDebitosMes, "março", "100,00", "90,00"), ""}));
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_DOUBLE_EQ(Saldo(kSalarios, 3), 10);
    EXPECT_DOUBLE_EQ(Apuracao(kSalarios, 3), 0);
    EXPECT_TRUE(s.SomatoriaPendente);
    db::Tabela& f = *s.TabFontes;
    f.Index("PrimaryKey");
    f.Seek("=", {db::Valor(kEmpresa)});
    EXPECT_EQ(f.Campo(db::campos::Fontes::SomaPendente).ComoTexto(), "S");
    EXPECT_FALSE(s.MesesFechados[3]);
}

// An account whose centres do not add up to its balance stops the closing, whether its total is
// 0 (centres at +100,00 and -60,00 against an account at 0) or not, with and without the centre
// detail, and also where the centres add up to the opposite of the account (their magnitude
// agrees, their sign does not) or are all of one sign: nothing of the run stays, the centres keep
// their balances, the message names the account and its opening balance against its centres',
// and the sums are marked pending.
TEST_F(ApuracaoTeste, CentrosQueNaoSomamAContaRecusamAApuracao) {
    Sessao& s = *sessao;
    struct Caso {
        bool porCentro;
        double conta;
        std::pair<double, double> centros;
        std::string saldo, soma;
    };
    const Caso casos[] = {
        {false, 0, {100, -60}, "0,00", "40,00"},      {false, 70, {100, -60}, "70,00", "40,00"},
        {true, 0, {100, -60}, "0,00", "40,00"},       {true, 70, {100, -60}, "70,00", "40,00"},
        // The centres add up to the opposite of the account, of both signs and of one sign.
        {false, -40, {100, -60}, "-40,00", "40,00"},  {true, -40, {100, -60}, "-40,00", "40,00"},
        {false, 110, {-100, -10}, "110,00", "-110,00"}, {true, 110, {-100, -10}, "110,00", "-110,00"},
        // Centres all of one sign that do not add up to the account.
        {true, 70, {100, 10}, "70,00", "110,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.porCentro ? "por centro " : "sem detalhe ") + c.saldo + " " + c.soma);
        s.Opcionais[12] = c.porCentro;
        DefinePlano(kResultado, P::FlagCentro, db::Valor(c.porCentro ? "S" : "N"));
        if (c.porCentro && !LocalizaSaldoCentro(s, 1, kResultado, "00.000", true))
            for (const char* centro : {"00.000", "01.001", "01.002"}) CentroSaldo(kResultado, centro);
        DefinePlano(kAluguel, P::SaldoInicial, db::Valor(c.conta));
        for (const auto& [centro, v] : {std::pair{"01.001", c.centros.first}, std::pair{"01.002", c.centros.second}}) {
            ASSERT_TRUE(LocalizaSaldoCentro(s, 1, kAluguel, centro, true));
            db::Tabela& t = *s.Fonte.TabSaldosCentro;
            t.Edit();
            t.Define(SC::SaldoInicial, db::Valor(v));
            t.Update();
        }
        s.SomatoriaPendente = false;
        mensagens.Limpa();
        const ParametrosApuracao p = Parametros(12, "4.2", "4.2");
        EXPECT_FALSE(c.porCentro ? ApuraResultadoCentros(s, p) : ApuraResultado(s, p));
        EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
        if (!mensagens.chamadas.empty()) {
            EXPECT_EQ(mensagens.chamadas[0].textos,
                      (std::vector<std::string>{"4.2", MontaTextoMensagem(kFiguraSaldoInicial, c.saldo, c.soma), ""}));
        }
        EXPECT_TRUE(Lote(12, kLoteApuracao).empty());
        EXPECT_DOUBLE_EQ(SaldoCentro(kAluguel, "01.001", 12), c.centros.first);
        EXPECT_DOUBLE_EQ(SaldoCentro(kAluguel, "01.002", 12), c.centros.second);
        EXPECT_TRUE(s.SomatoriaPendente);
        EXPECT_FALSE(s.MesesFechados[12]);
    }
    // The text names the account, the figure with both sums, that the closing was not made and,
    // for the opening balance, the summing in the words every message uses for it.
    const std::string texto =
        MontaTextoMensagem(kMensagemCentrosNaoSomam, "4.2", MontaTextoMensagem(kFiguraSaldoInicial, "0,00", "40,00"));
    for (const char* parte : {"4.2", "Saldo inicial", "0,00", "40,00", "não foi feita",
                              "Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em Editar"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte;
}

// A centre row whose June debits drifted 50,00 above its account's (the account and its entries
// say 100,00): the closing names June's debits and points to recovering the balances; the summing
// does not mend the row, but leaves every parent equal to the sum of its children (it passes the
// account's own debits up, not its rows'); recovering the balances and posting the year again
// does, and the closing then runs.
TEST_F(ApuracaoTeste, MovimentoDeUmCentroQueNaoSomaAContaApontaARecuperacao) {
    Sessao& s = *sessao;
    Posta(6, kSalarios, kCaixa, 30);
    Posta(6, kAluguel, kCaixa, 100, {{"01.001", 100}});
    ASSERT_NO_FATAL_FAILURE(AumentaDebitoDoCentro(kAluguel, "01.001", 6, 50));
    const ParametrosApuracao p = Parametros(6, "4.2", "4.2");
    EXPECT_FALSE(ApuraResultado(s, p));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));
    const std::string figura = MontaTextoMensagem(kFiguraDebitosMes, "junho", "100,00", "150,00");
    EXPECT_EQ(mensagens.chamadas[0].textos, (std::vector<std::string>{"4.2", figura, ""}));
    for (const char* parte : {"Débitos de junho", "Processo > Processar lançamentos", "Recuperar saldos",
                              "Seleção > Período de lançamento", "Desapuração"}) {
        EXPECT_NE(mensagens.chamadas[0].texto.find(parte), std::string::npos) << parte;
        if (std::string(parte) != "Débitos de junho") {
            EXPECT_NE(MontaTextoMensagem(kFiguraCreditosMes, "junho", "", "").find(parte), std::string::npos) << parte;
        }
    }

    // The summing: the row keeps its drift, every parent is the sum of its children.
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    struct Linha {
        std::string conta, tipo;
        std::array<double, 25> valores{};  // debits and credits of months 1 to 12
    };
    std::vector<Linha> plano;
    db::Tabela& t = Plano();
    t.Index("Conta");
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        Linha l{t.Campo(P::Conta).ComoTexto(), t.Campo(P::Tipo).ComoTexto()};
        for (int m = 1; m <= 12; ++m) {
            l.valores[static_cast<size_t>(2 * m - 1)] = t.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Debito)).ComoDouble();
            l.valores[static_cast<size_t>(2 * m)] = t.Campo(db::PosicaoMesPlano(m, db::ColunaMes::Credito)).ComoDouble();
        }
        plano.push_back(l);
    }
    for (const Linha& pai : plano) {
        if (pai.tipo != "S") continue;
        std::array<double, 25> soma{};
        for (const Linha& filho : plano)
            if (filho.tipo != "S" && filho.conta.rfind(pai.conta + ".", 0) == 0)
                for (size_t i = 1; i < soma.size(); ++i) soma[i] += filho.valores[i];
        for (size_t i = 1; i < soma.size(); ++i) EXPECT_NEAR(pai.valores[i], soma[i], 1e-9) << pai.conta << " " << i;
    }
    EXPECT_NEAR(SaldoCentro(kAluguel, "01.001", 6), 150, 1e-9);
    mensagens.Limpa();
    EXPECT_FALSE(ApuraResultado(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemCentrosNaoSomam}));

    // Recovering the balances of the year and posting it again mends the row.
    ParametrosProcesso ano;
    ano.OpcaoPeriodo = 2;
    ano.DataInicial = DataSerial("01/01/2024");
    ano.DataFinal = DataSerial("31/12/2024");
    RecuperaSaldos(s, ano);
    ContabilizaLancamentos(s, ano, true);
    EXPECT_NEAR(SaldoCentro(kAluguel, "01.001", 6), 100, 1e-9);
    mensagens.Limpa();
    EXPECT_TRUE(ApuraResultado(s, p)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_NEAR(Saldo(kAluguel, 6), 0, 1e-9);
}

TEST_F(ApuracaoTeste, NadaAApurarNaoGravaLancamentoNemCapa) {
    Sessao& s = *sessao;
    Posta(3, kCaixa, kResultado, 50);  // outside the range
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1216}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "Zero");
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_EQ(Meses(), "SSSNNNNNNNNN");
}

// ---- with cost centres (option 12)

class ApuracaoCentrosTeste : public ApuracaoTeste {
protected:
    void SetUp() override {
        ApuracaoTeste::SetUp();
        sessao->Opcionais[12] = true;
        DefinePlano(kResultado, P::FlagCentro, db::Valor("S"));
        for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kResultado, c);
    }
};

TEST_F(ApuracaoCentrosTeste, ContaSemCentrosVaiParaOCentroGeralDoResultado) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 150);
    ASSERT_TRUE(ApuraResultadoCentros(s, Parametros(3, "4.1", "4.1")));
    const auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kResultado, kSalarios));
    EXPECT_EQ(std::pair(l[0].centroDebi, l[0].centroCred), std::pair(std::string("S"), std::string("N")));
    EXPECT_EQ(Divisoes(l[0].registro), (V{"D 00.000 150.00"}));
    EXPECT_DOUBLE_EQ(SaldoCentro(kResultado, "00.000", 3), -150);
}

TEST_F(ApuracaoCentrosTeste, CentrosDeUmLadoEDeDoisLados) {
    Sessao& s = *sessao;
    // A 100, B 40: one entry of 140 crediting the account.
    Posta(3, kAluguel, kCaixa, 140, {{"01.001", 100}, {"01.002", 40}});
    ASSERT_TRUE(ApuraResultadoCentros(s, Parametros(3, "4.2", "4.2")));
    auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kResultado, kAluguel));
    EXPECT_DOUBLE_EQ(l[0].valor, 140);
    EXPECT_EQ(Divisoes(l[0].registro), (V{"C 01.001 100.00", "C 01.002 40.00", "D 01.001 100.00", "D 01.002 40.00"}));
    EXPECT_EQ(std::pair(l[0].centroDebi, l[0].centroCred), std::pair(std::string("S"), std::string("S")));
}

TEST_F(ApuracaoCentrosTeste, CentrosDeSinaisOpostos) {
    Sessao& s = *sessao;
    // A 100, B -40, balance 60: 40 debiting the account (B), then 100 crediting it (A).
    Posta(3, kAluguel, kCaixa, 100, {{"01.001", 100}});
    Posta(3, kCaixa, kAluguel, 40, {}, {{"01.002", 40}});
    ASSERT_TRUE(ApuraResultadoCentros(s, Parametros(3, "4.2", "4.2")));
    auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(std::pair(l[0].debite, l[0].credite), std::pair(kAluguel, kResultado));
    EXPECT_DOUBLE_EQ(l[0].valor, 40);
    EXPECT_EQ(Divisoes(l[0].registro), (V{"C 01.002 40.00", "D 01.002 40.00"}));
    EXPECT_EQ(std::pair(l[1].debite, l[1].credite), std::pair(kResultado, kAluguel));
    EXPECT_DOUBLE_EQ(l[1].valor, 100);
    EXPECT_EQ(mensagens.chamadas.back().textos[0], "2");
    for (const char* c : {"01.001", "01.002"}) EXPECT_NEAR(SaldoCentro(kAluguel, c, 3), 0, 1e-9);
    EXPECT_DOUBLE_EQ(SaldoCentro(kResultado, "01.001", 3), -100);
    EXPECT_DOUBLE_EQ(SaldoCentro(kResultado, "01.002", 3), 40);
}

TEST_F(ApuracaoCentrosTeste, SaldoZeroComCentrosDeSinaisOpostos) {
    Sessao& s = *sessao;
    Posta(3, kAluguel, kAluguel, 50, {{"01.001", 50}}, {{"01.002", 50}});
    ASSERT_TRUE(ApuraResultadoCentros(s, Parametros(3, "4.2", "4.2")));
    auto l = Lote(3, kLoteApuracao);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0].valor, 50);
    EXPECT_DOUBLE_EQ(l[1].valor, 50);
    for (const char* c : {"01.001", "01.002"}) EXPECT_NEAR(SaldoCentro(kAluguel, c, 3), 0, 1e-9);
}

// ---- cross-check against the posted entries

TEST_F(ApuracaoTeste, ConfereComOsLancamentosPostados) {
    Sessao& s = *sessao;
    Posta(1, kSalarios, kCaixa, 1000.10);
    Posta(2, kCaixa, kVendas, 5000.33);
    Posta(3, kCaixa, kDevolucoes, 12.5);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 120}, {"01.002", 180}});
    Posta(2, kCaixa, kAluguel, 25, {}, {{"01.002", 25}});
    Posta(4, kSalarios, kCaixa, 77);  // after the month: stays
    const auto antes = MovimentoPostado(3);
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    const auto depois = MovimentoPostado(3);
    double soma = 0;
    for (long c : {kVendas, kDevolucoes, kSalarios, kAluguel}) {
        EXPECT_NEAR(Saldo(c, 3), 0, 1e-9) << c;
        EXPECT_NEAR(depois.at({c, ""}), 0, 1e-9) << c;
        soma += antes.at({c, ""});
    }
    EXPECT_NEAR(depois.at({kResultado, ""}) - (antes.count({kResultado, ""}) ? antes.at({kResultado, ""}) : 0), soma,
                1e-6);
    EXPECT_DOUBLE_EQ(Saldo(kSalarios, 4), 77);
}

TEST_F(ApuracaoCentrosTeste, ConfereCentrosComOsLancamentosPostados) {
    Sessao& s = *sessao;
    Posta(1, kSalarios, kCaixa, 1000.10);
    Posta(2, kCaixa, kVendas, 5000.33);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 120}, {"01.002", 180}});
    Posta(2, kCaixa, kAluguel, 25.5, {}, {{"01.001", 25.5}});
    Posta(3, kCaixa, kAluguel, 200, {}, {{"01.002", 200}});
    const auto antes = MovimentoPostado(3);
    ASSERT_TRUE(ApuraResultadoCentros(s, Parametros(3)));
    const auto depois = MovimentoPostado(3);
    double geral = 0;
    std::map<std::string, double> porCentro;
    for (const auto& [chave, v] : antes) {
        if (chave.first == kResultado || chave.first == kCaixa) continue;
        if (chave.second.empty()) {
            if (chave.first != kAluguel) geral += v;
        } else {
            porCentro[chave.second] += v;
        }
        EXPECT_NEAR(depois.count(chave) ? depois.at(chave) : 0, 0, 1e-9) << chave.first << " " << chave.second;
    }
    porCentro["00.000"] += geral;
    for (const auto& [centro, v] : porCentro)
        EXPECT_NEAR(depois.at({kResultado, centro}) - (antes.count({kResultado, centro}) ? antes.at({kResultado, centro}) : 0),
                    v, 1e-6)
            << centro;
    for (const char* c : {"01.001", "01.002"}) EXPECT_NEAR(SaldoCentro(kAluguel, c, 3), 0, 1e-9);
}

// ---- checks before a run

TEST_F(ApuracaoTeste, RecusasDaValidacao) {
    Sessao& s = *sessao;
    struct Caso {
        const char* nome;
        std::function<void(ParametrosApuracao&)> prepara;
        std::vector<int> mensagens;
    };
    const std::vector<Caso> casos = {
        {"mes posterior fechado", [&](ParametrosApuracao& p) { p.Mes = 6; s.MesesFechados[7] = true; }, {5620}},
        {"apuracao posterior", [](ParametrosApuracao& p) { p.PeriodosApurados = "000010000000"; }, {1472}},
        {"conta inicial inexistente", [](ParametrosApuracao& p) { p.ContaInicial = "3.9"; }, {1704}},
        {"resultado no grupo", [](ParametrosApuracao& p) { p.ContaResultado = "3.1"; }, {1176}},
        {"resultado com centros", [](ParametrosApuracao& p) { p.ContaResultado = "4.2"; p.ContaInicial = "3"; p.ContaFinal = "3.2"; }, {1181}},
        {"resultado sintetico", [](ParametrosApuracao& p) { p.ContaResultado = "2"; }, {118}},
        {"dia fora do mes", [](ParametrosApuracao& p) { p.Mes = 2; p.Dia = "30"; }, {84}},
        {"historico vazio", [](ParametrosApuracao& p) { p.Historico = "  "; }, {1132}},
        {"desfazer sem apuracao", [](ParametrosApuracao& p) { p.Modo = ModoDesapurar; p.PeriodosApurados = "000000000000"; }, {1188}},
        {"desfazer mes sem lote 992", [](ParametrosApuracao& p) { p.Modo = ModoDesapurar; p.PeriodosApurados = "001000000000"; }, {5621}},
    };
    for (const Caso& c : casos) {
        ParametrosApuracao p = Parametros(3);
        s.MesesFechados = {};
        c.prepara(p);
        mensagens.Limpa();
        EXPECT_FALSE(ValidaApuracao(s, p)) << c.nome;
        EXPECT_EQ(mensagens.Numeros(), c.mensagens) << c.nome;
    }
    // An empty box of the range is named, in either mode, before any account is sought.
    struct Vazia {
        const char* caixa;
        int modo;
    };
    for (const Vazia& v : {Vazia{"Inicial", ModoApurar}, Vazia{"Final", ModoApurar}, Vazia{"Inicial", ModoDesapurar},
                           Vazia{"Final", ModoDesapurar}}) {
        ParametrosApuracao p = Parametros(3);
        p.Modo = v.modo;
        p.PeriodosApurados = "001000000000";
        (std::string(v.caixa) == "Inicial" ? p.ContaInicial : p.ContaFinal) = " ";
        mensagens.Limpa();
        EXPECT_FALSE(ValidaApuracao(s, p)) << v.caixa;
        ASSERT_EQ(mensagens.Numeros(), std::vector<int>{5400}) << v.caixa << " " << v.modo;
        EXPECT_EQ(mensagens.chamadas[0].textos[0], v.caixa);
        EXPECT_EQ(mensagens.chamadas[0].texto, std::string("Grupo de Contas: informe a conta ") + v.caixa + ".");
    }
    // Range typed in reverse: swapped, and it stays swapped after a later refusal.
    ParametrosApuracao p = Parametros(3, "4.2", "3");
    p.Historico = "";
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(std::pair(p.ContaInicial, p.ContaFinal), std::pair(std::string("3"), std::string("4.2")));
    // Result account of group 1 with a range inside group 1.
    p = Parametros(3, "1.1", "1.2");
    p.ContaResultado = "1.1";
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1176}));
    // Everything right: the question, and the answer decides.
    p = Parametros(3);
    mensagens.Limpa();
    mensagens.respostas = {RespostaNao};
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1177}));
    mensagens.Limpa();
    EXPECT_TRUE(ValidaApuracao(s, p));
}

TEST_F(ApuracaoTeste, ContaMarcadaParaExclusaoComSaldoRecusada) {
    Sessao& s = *sessao;
    Posta(3, kDevolucoes, kCaixa, 10);
    DefinePlano(kDevolucoes, P::Deletado, db::Valor("S"));
    DefinePlano(kSalarios, P::Deletado, db::Valor("S"));  // no balance: no refusal
    ParametrosApuracao p = Parametros(3);
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{158}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "3.2");
}

TEST_F(ApuracaoTeste, DesfazerComLancamentosAposApuracao) {
    Sessao& s = *sessao;
    s.RelogioSistema = RelogioParado();
    Posta(3, kSalarios, kCaixa, 10);
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    IncluiLancamento(3, 31, kLoteAposApuracao, kSalarios, kCaixa, 1);
    const long dois = IncluiLancamento(3, 30, kLoteAposApuracao, kAluguel, 0, 1234.5);
    {
        db::Tabela& t = *s.Fonte.TabLancamentos;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(dois)});
        t.Edit();
        t.Define(L::DebCred, db::Valor("D"));
        t.Define(L::Documento, db::Valor("15"));
        t.Define(L::HstDebi1, db::Valor("Ajuste de rateio"));
        t.Define(L::HstDebi2, db::Valor("nota 15"));
        t.Define(L::CentroDebi, db::Valor("S"));
        t.Define(L::Participante, db::Valor(3));
        t.Update();
    }
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(dois)}, {CL::Lado, db::Valor("D")},
                                           {CL::Centro, db::Valor("01.001")}, {CL::Valor, db::Valor(1000.0)}});
    Insere(*s.Fonte.TabCentrosLancamento, {{CL::Lancamento, db::Valor(dois)}, {CL::Lado, db::Valor("D")},
                                           {CL::Centro, db::Valor("01.002")}, {CL::Valor, db::Valor(234.5)}});
    ParametrosApuracao p = Parametros(3);
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    // The Part's words, then the way done by the program, which needs full access to the period
    // selection: a person without it is told so and nothing is asked.
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{204, kMsgCaminhoSemAcesso}));
    EXPECT_EQ(mensagens.chamadas[0].texto, "Necessário remover lançamentos APÓS APURAÇÃO do mês de Março");
}

// The undo of a closing before the year's latest one is refused for the later closings first
// (1472), even while its own month holds entries of batch 995: those can only go once the later
// closings are undone, and the undo of this month then names them (204).
TEST_F(ApuracaoTeste, DesfazerAntesDaUltimaApuracaoRecusaPelasPosterioresAntesDoLote995) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 10);
    Posta(6, kSalarios, kCaixa, 20);
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    ParametrosApuracao junho = Parametros(6);
    junho.Dia = "30";
    ASSERT_TRUE(ApuraResultado(s, junho));
    IncluiLancamento(3, 31, kLoteAposApuracao, kSalarios, kCaixa, 1);
    ParametrosApuracao p = Parametros(3);
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1472, kMsgCaminhoSemAcesso}));
    EXPECT_EQ(mensagens.chamadas[0].texto,
              "Existe apuração do resultado em mês posterior a 03/2024: o programa oferece a seguir desfazer, da "
              "última para a primeira, as apurações de 30/06/2024 e 31/03/2024, retendo os lançamentos do lote 995 "
              "(após apuração) dos seus meses, e abrir os meses 03, 04, 05 e 06/2024; depois, faça de novo, nesta "
              "ordem, as apurações de 31/03/2024 e 30/06/2024 (Processo > Apuração de resultado): cada uma traz de "
              "volta os lançamentos retidos do seu mês.");
}

TEST_F(ApuracaoCentrosTeste, CentrosQueOResultadoNaoTem) {
    Sessao& s = *sessao;
    CentroSaldo(kAluguel, "02.001");
    ParametrosApuracao p = Parametros(3);
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1471}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "02.001");
    // A result account with centres but without "00.000", and an account without centres in range.
    CentroSaldo(kResultado, "02.001");
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(kResultado), db::Valor("00.000")});
    t.Delete();
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1471}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "00.000");
}

// The registers make the chart by themselves: centres given to a result account without entries
// while its parents have none. The closing then refuses, naming the parent, until the sums give
// the parent its rows.
TEST_F(ApuracaoTeste, ResultadoComCentrosEPaiSemCentrosRecusado) {
    Sessao& s = *sessao;
    s.Opcionais[12] = true;
    Posta(3, kSalarios, kCaixa, 150);
    const visor::ResultadoCentros r = visor::InsereCentrosConta(s, kResultado, {"01.001", "01.002"});
    ASSERT_TRUE(r.PossuiCentros);
    s.Opcionais[12] = true;  // the register's first use reads the company's options again
    ParametrosApuracao p = Parametros(3);
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemPaiSemCentros}));
    EXPECT_EQ(mensagens.chamadas.at(0).textos.at(0), "2");
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    s.Opcionais[12] = true;
    mensagens.Limpa();
    EXPECT_TRUE(ValidaApuracao(s, p)) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1177}));
}

// The closing with centres reads the year's stored mark, not the copy this station loaded before
// another station's change made the sums stale.
TEST_F(ApuracaoTeste, ApuracaoComCentrosLeAMarcaGravadaDoAno) {
    Sessao& s = *sessao;
    s.Opcionais[12] = true;
    Posta(3, kSalarios, kCaixa, 150);
    ASSERT_TRUE(visor::InsereCentrosConta(s, kResultado, {"01.001", "01.002"}).PossuiCentros);
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    s.Opcionais[12] = true;  // the register's first use reads the company's options again
    GravaMarcaSomatoria(s, true);
    ASSERT_FALSE(s.SomatoriaPendente);
    ParametrosApuracao p = Parametros(3);
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5376}));
    EXPECT_TRUE(s.SomatoriaPendente);
}

// Centres given to the result account and one split posting on it before the summing: the
// posting adds parent "2" an empty "00.000" row, so the parent's rows lack the 500,00 of its other
// account. The closing with centres waits for the summing, which puts the parent right.
TEST_F(ApuracaoTeste, ApuracaoComCentrosEsperaASomatoriaPendente) {
    Sessao& s = *sessao;
    s.Opcionais[12] = true;
    Conta(12, "2.2", "A", "C");
    Posta(3, kSalarios, kCaixa, 150);
    Posta(2, kCaixa, 12, 500);
    ASSERT_TRUE(visor::InsereCentrosConta(s, kResultado, {"01.001", "01.002"}).PossuiCentros);
    s.Opcionais[12] = true;  // the register's first use reads the company's options again
    ASSERT_TRUE(s.SomatoriaPendente);
    Posta(3, kCaixa, kResultado, 800, {}, {{"01.001", 800}});
    ParametrosApuracao p = Parametros(3);
    mensagens.Limpa();
    EXPECT_FALSE(ValidaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5376}));
    ASSERT_EQ(SomaSinteticas(s), ResultadoSomatoria::Concluida);
    s.Opcionais[12] = true;
    EXPECT_FALSE(s.SomatoriaPendente);
    mensagens.Limpa();
    ASSERT_TRUE(ValidaApuracao(s, p)) << ::testing::PrintToString(mensagens.Numeros());
    ASSERT_TRUE(ApuraResultadoCentros(s, p)) << ::testing::PrintToString(mensagens.Numeros());
    // The parent's centre rows add up to its balance and follow the result account's.
    EXPECT_NEAR(Saldo(kResultado, 3), 800 - 150, 1e-9);
    EXPECT_NEAR(Saldo(kPassivo, 3), 1300 - 150, 1e-9);
    double centros = 0;
    for (const char* c : {"00.000", "01.001", "01.002"}) {
        EXPECT_NEAR(SaldoCentro(kPassivo, c, 3), SaldoCentro(kResultado, c, 3) + (c == std::string("00.000") ? 500 : 0),
                    1e-9)
            << c;
        centros += SaldoCentro(kPassivo, c, 3);
    }
    EXPECT_NEAR(centros, Saldo(kPassivo, 3), 1e-9);
}

// A closing of part of the chart does not cut the movement of the accounts it left out: the
// later closing of the whole range takes their centres' movement from the start of the year,
// and an account whose centres offset each other at an earlier closing has them closed now.
struct FechamentoParcial {
    const char* nome;
    std::string ateMarco;  // the last account of March's closing (from "3")
    std::vector<std::tuple<int, double, Divisao, Divisao>> aluguel;  // month, value, debit and credit splits
    double resultado;  // the result account at the end of December
};

void PrintTo(const FechamentoParcial& c, std::ostream* os) { *os << c.nome; }

class FechamentoParcialTeste : public ApuracaoTeste, public ::testing::WithParamInterface<FechamentoParcial> {};

TEST_P(FechamentoParcialTeste, DezembroFechaTudo) {
    const FechamentoParcial& caso = GetParam();
    Sessao& s = *sessao;
    Posta(2, kCaixa, kVendas, 500);
    for (const auto& [mes, v, deb, cred] : caso.aluguel) {
        if (cred.empty()) Posta(mes, kAluguel, kCaixa, v, deb);
        else Posta(mes, kCaixa, kAluguel, v, {}, cred);
    }
    ASSERT_TRUE(ApuraResultado(s, Parametros(3, "3", caso.ateMarco)));
    Posta(7, kCaixa, kVendas, 60);
    mensagens.Limpa();
    s.SomatoriaPendente = false;
    ASSERT_TRUE(ApuraResultado(s, Parametros(12))) << ::testing::PrintToString(mensagens.Numeros());
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1216}));
    EXPECT_FALSE(s.SomatoriaPendente);
    for (long c : {kVendas, kAluguel}) EXPECT_NEAR(Saldo(c, 12), 0, 1e-9) << c;
    for (const char* c : {"00.000", "01.001", "01.002"}) EXPECT_NEAR(SaldoCentro(kAluguel, c, 12), 0, 1e-9) << c;
    EXPECT_NEAR(Saldo(kResultado, 12), caso.resultado, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FechamentoParcialTeste,
    ::testing::Values(
        FechamentoParcial{"SoReceitasEmMarco", "3.2", {{1, 100, {{"01.001", 100}}, {}}, {5, 40, {{"01.002", 40}}, {}}}, 560 - 140},
        FechamentoParcial{"CentrosQueSeAnulamEmMarco",
                          "4.2",
                          {{1, 50, {{"01.001", 50}}, {}}, {2, 50, {}, {{"01.002", 50}}}, {5, 40, {{"01.001", 40}}, {}}},
                          560 - 40}),
    [](const ::testing::TestParamInfo<FechamentoParcial>& i) { return std::string(i.param.nome); });

// ---- months closed, settings, undo

TEST_F(ApuracaoTeste, FechamentoDosMeses) {
    Sessao& s = *sessao;
    db::Tabela& f = *s.TabFechamento;
    f.Index("PrimaryKey");
    f.Seek("=", {db::Valor(kEmpresa), db::Valor(kAno), db::Valor(0)});
    ASSERT_FALSE(f.NoMatch());
    f.Delete();  // a company without a row gets one
    Posta(3, kSalarios, kCaixa, 10);
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    EXPECT_EQ(Meses(), "SSSNNNNNNNNN");
    Posta(5, kSalarios, kCaixa, 10);
    ASSERT_TRUE(ApuraResultado(s, Parametros(5)));
    EXPECT_EQ(Meses(), "SSSSSNNNNNNN");
}

TEST_F(ApuracaoTeste, ExecutarGravaAConfiguracao) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 10);
    ParametrosApuracao p = Parametros(3);
    p.Historico = "Apuração, com vírgula";
    ASSERT_TRUE(ExecutaApuracao(s, p));
    const ConfiguracaoApuracao c = LeConfiguracaoApuracao(s);
    EXPECT_EQ(c.ContaResultado, "2.1");
    EXPECT_EQ(c.ContaInicial, "3");
    EXPECT_EQ(c.ContaFinal, "4.2");
    EXPECT_EQ(c.Historico, "Apuração, com vírgula");
    const auto bytes = RaizTemporaria::LeBytes(raiz.Programa() / "Fonte007" / "Apuracao.Txt");
    EXPECT_EQ(bytes, texto::ParaWindows1252("2.1\r\n3\r\n4.2\r\nApuração, com vírgula\r\n"));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1177, 1216}));
    // The months stay closed for a second closing of the same month: the guard names the month itself.
    mensagens.Limpa();
    p = Parametros(3);
    EXPECT_FALSE(ExecutaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5620, kMsgCaminhoSemAcesso}));
}

TEST_F(ApuracaoTeste, ConfiguracaoLidaComoCamposDelimitados) {
    Sessao& s = *sessao;
    std::filesystem::create_directories(raiz.Programa() / "FONTE007");
    RaizTemporaria::GravaBytes(raiz.Programa() / "FONTE007" / "apuracao.txt",
                               "  \"2.1\",x\r\n3 , y\r\n4.2\r\n\r\n");
    const ConfiguracaoApuracao c = LeConfiguracaoApuracao(s);
    EXPECT_EQ(c.ContaResultado, "2.1");
    EXPECT_EQ(c.ContaInicial, "3");
    EXPECT_EQ(c.ContaFinal, "4.2");
    EXPECT_EQ(c.Historico, "");
}

TEST_F(ApuracaoTeste, ConfiguracaoQueNaoPodeSerGravada) {
    Sessao& s = *sessao;
    // A file where the company folder should be.
    RaizTemporaria::GravaBytes(raiz.Programa() / "Fonte007", "x");
    EXPECT_FALSE(GravaConfiguracaoProcesso(s, "Apuracao", {"1"}));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemConfiguracao}));
}

TEST_F(ApuracaoTeste, ApurarEDesfazerDevolveTudo) {
    Sessao& s = *sessao;
    Posta(1, kSalarios, kCaixa, 1000.10);
    Posta(2, kCaixa, kVendas, 5000.33);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 120}, {"01.002", 180}});
    Posta(3, kCaixa, kAluguel, 25, {}, {{"01.002", 25}});
    auto foto = [&] {
        std::map<std::pair<long, std::string>, std::vector<db::Valor>> r;
        for (db::Tabela* t : {&Plano(), s.Fonte.TabSaldosCentro.get()}) {
            const bool centros = t == s.Fonte.TabSaldosCentro.get();
            t->Index("PrimaryKey");
            for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
                std::vector<db::Valor> linha;
                for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
                r[{static_cast<long>(t->Campo(P::Codigo).ComoLong()), centros ? t->Campo(SC::Centro).ComoTexto() : ""}] = linha;
            }
        }
        return r;
    };
    const auto antes = foto();
    const auto lancamentos = Lote(3, 1);
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    EXPECT_NE(foto(), antes);
    ParametrosApuracao p = Parametros(3);
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    ASSERT_TRUE(DesfazApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1216}));
    EXPECT_EQ(mensagens.chamadas[0].textos[0], "4");
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(Lote(3, 1).size(), lancamentos.size());
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    db::Tabela& c = *s.Fonte.TabCentrosLancamento;
    c.Index("PrimaryKey");
    long linhas = 0;
    for (c.MoveFirst(); !c.Eof(); c.MoveNext()) ++linhas;
    EXPECT_EQ(linhas, 3);  // the splits of the two entries of batch 1 only
    EXPECT_EQ(Meses(), "SSSNNNNNNNNN");
    EXPECT_TRUE(s.MesesFechados[3]);
}

// Every row of the company's chart, journal, splits, covers and padlocks, to tell that nothing
// changed.
std::vector<std::vector<db::Valor>> FotoDaEmpresa(Sessao& s) {
    std::vector<std::vector<db::Valor>> r;
    for (db::Tabela* t : {s.Fonte.TabPlano.get(), s.Fonte.TabSaldosCentro.get(), s.Fonte.TabLancamentos.get(),
                          s.Fonte.TabCentrosLancamento.get(), s.Fonte.TabCapaLote.get(), s.TabFechamento.get()}) {
        t->Index("PrimaryKey");
        if (t->Vazia()) continue;
        for (t->MoveFirst(); !t->Eof(); t->MoveNext()) {
            std::vector<db::Valor> linha;
            for (int i = 0; i < t->Campos(); ++i) linha.push_back(t->Campo(i));
            r.push_back(std::move(linha));
        }
    }
    return r;
}

// The undo takes out only the entries of the accounts of the range in its window. A closing made
// over a range wider than the one typed for its undo (the window proposes the last closing's) is
// refused, by the checks before the question and by the run itself, naming the closing and the
// range its entries cover, nothing changed; typed with that range, the undo leaves nothing of it.
// Where the entries' accounts all lie in the range typed, the undo runs though the closing's range
// was wider. The account a closing closed is told from its result account in a closing of one
// account too (both met once: the closing column tells them apart), and where an account's centres
// offset each other (its two entries, its closing column at 0, the result account met in more).
struct FaixaDaDesapuracao {
    const char* nome;
    // March: debit, credit, amount, and the centre of the side of the account with centres
    std::vector<std::tuple<long, long, double, std::string>> lancamentos;
    size_t apuracao;                                          // the closing's entries
    std::string de, ate;                                      // the range typed for the undo
    std::string primeira, ultima;                             // named: empty when accepted
};
void PrintTo(const FaixaDaDesapuracao& c, std::ostream* os) { *os << c.nome; }

class FaixaDaDesapuracaoTeste : public ApuracaoTeste, public ::testing::WithParamInterface<FaixaDaDesapuracao> {
public:
    using ApuracaoTeste::kAluguel, ApuracaoTeste::kCaixa, ApuracaoTeste::kSalarios, ApuracaoTeste::kVendas;
};

TEST_P(FaixaDaDesapuracaoTeste, FaixaQueDeixaLancamentosDaApuracaoRecusada) {
    const FaixaDaDesapuracao& k = GetParam();
    Sessao& s = *sessao;
    for (const auto& [d, c, v, centro] : k.lancamentos) {
        if (d == kAluguel) Posta(3, d, c, v, {{centro, v}});
        else if (c == kAluguel) Posta(3, d, c, v, {}, {{centro, v}});
        else Posta(3, d, c, v);
    }

    const auto movimento = MovimentoPostado(12);
    ParametrosApuracao apura = Parametros(3, "3", "4.2");
    ASSERT_TRUE(ExecutaApuracao(s, apura));
    const auto apuracao = Lote(3, kLoteApuracao);
    ASSERT_EQ(apuracao.size(), k.apuracao);
    const auto antes = FotoDaEmpresa(s);

    ParametrosApuracao p = Parametros(3, k.de, k.ate);
    p.Modo = ModoDesapurar;
    if (!k.primeira.empty()) {
        const std::string texto =
            "A apuração do resultado de 31/03/2024 não pode ser desfeita com essa faixa de contas: ela tem lançamentos "
            "(lote 992) em contas fora da faixa, que a desapuração deixaria, e desfeita só em parte ela continuaria a "
            "valer como inteira para o cadeado e para os processos seguintes.\n\nOs lançamentos dessa apuração vão da "
            "conta " + k.primeira + " à conta " + k.ultima + ": informe em Grupo de Contas Inicial " + k.primeira +
            " e Final " + k.ultima + " e execute de novo. Nada foi desfeito.";
        // The window's step: refused before the question, the focus sent to the range's first box.
        mensagens.Limpa();
        EXPECT_FALSE(ExecutaApuracao(s, p));
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMsgDesapuracaoForaDaFaixa}));
        EXPECT_EQ(mensagens.chamadas[0].texto, texto);
        EXPECT_EQ(p.CaixaRecusada, 4);
        EXPECT_TRUE(FotoDaEmpresa(s) == antes);
        EXPECT_FALSE(s.Fonte.BancoPlano->Exclusivo());
        // The run judges it by itself, inside its transaction, before it changes anything.
        mensagens.Limpa();
        EXPECT_FALSE(DesfazApuracao(s, p));
        ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMsgDesapuracaoForaDaFaixa}));
        EXPECT_EQ(mensagens.chamadas[0].texto, texto);
        EXPECT_TRUE(FotoDaEmpresa(s) == antes);
        // The range named.
        p = Parametros(3, k.primeira, k.ultima);
        p.Modo = ModoDesapurar;
    }
    // Nothing of the closing is left.
    mensagens.Limpa();
    ASSERT_TRUE(ExecutaApuracao(s, p));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{1178, 1216}));
    EXPECT_EQ(mensagens.chamadas[1].textos[0], std::to_string(apuracao.size()));
    EXPECT_EQ(p.CaixaRecusada, 0);
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_EQ(MovimentoPostado(12), movimento);
    for (long conta : {kCaixa, kResultado, kReceitas, kVendas, kDespesas, kSalarios, kAluguel})
        EXPECT_DOUBLE_EQ(Apuracao(conta, 3), 0) << conta;
    EXPECT_DOUBLE_EQ(Saldo(kResultado, 3), 0);
}

using T = FaixaDaDesapuracaoTeste;
INSTANTIATE_TEST_SUITE_P(
    Casos, FaixaDaDesapuracaoTeste,
    ::testing::Values(
        FaixaDaDesapuracao{"VariasContas",
                           {{T::kSalarios, T::kCaixa, 150, ""}, {T::kCaixa, T::kVendas, 80, ""}, {T::kAluguel, T::kCaixa, 300, "01.001"}},
                           3, "4", "4.2", "3.1", "4.2"},
        FaixaDaDesapuracao{"UmaConta", {{T::kCaixa, T::kVendas, 80, ""}}, 1, "4", "4.2", "3.1", "3.1"},
        FaixaDaDesapuracao{"UmaContaDoOutroLado", {{T::kSalarios, T::kCaixa, 150, ""}}, 1, "3", "3.2", "4.1", "4.1"},
        FaixaDaDesapuracao{"CentrosQueSeAnulam",
                           {{T::kAluguel, T::kCaixa, 100, "01.001"}, {T::kCaixa, T::kAluguel, 100, "01.002"}, {T::kCaixa, T::kVendas, 80, ""}},
                           3, "4", "4.2", "3.1", "4.2"},
        FaixaDaDesapuracao{"FaixaDosLancamentos", {{T::kCaixa, T::kVendas, 80, ""}, {T::kSalarios, T::kCaixa, 150, ""}}, 2, "3.1", "4.1", "", ""}),
    [](const ::testing::TestParamInfo<FaixaDaDesapuracao>& i) { return std::string(i.param.nome); });

// Between the closing's checks and the company held alone, another station may change the chart
// or the centre rows the checks read, with short writes that take no writer lock, and leave the
// company: while question 1177 is open it marks, deletes or changes an account of the range or
// the result account, or adds or takes a centre row. The closing judges them again once the
// company is held alone, before anything is written, and refuses as the checks refuse.
struct PlanoNaPergunta {
    const char* nome;
    bool centros;                         // option 12, with the result account's centres
    std::function<void(Sessao&)> muda;    // the other station's change, on its own session
    int mensagem;
    std::string texto;
};
void PrintTo(const PlanoNaPergunta& c, std::ostream* os) { *os << c.nome; }

class PlanoNaPerguntaTeste : public ApuracaoTeste, public ::testing::WithParamInterface<PlanoNaPergunta> {
public:
    using ApuracaoTeste::kAluguel, ApuracaoTeste::kAtivo, ApuracaoTeste::kDevolucoes, ApuracaoTeste::kPassivo,
        ApuracaoTeste::kReceitas, ApuracaoTeste::kResultado;
    // One field of an account of the other station's chart.
    static void Define(Sessao& o, long codigo, int campo, const db::Valor& v) {
        db::Tabela& t = *o.Fonte.TabPlano;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(codigo)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, v);
        t.Update();
    }
    // A centre row of an account in the other station's balances.
    static void CentroSaldoOutra(Sessao& o, long conta, const std::string& centro) {
        Insere(*o.Fonte.TabSaldosCentro, LinhaSaldoCentros(conta, centro));
    }
};

TEST_P(PlanoNaPerguntaTeste, RecusadaComOCompanhiaSoParaSi) {
    const PlanoNaPergunta& k = GetParam();
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 150);
    Posta(3, kDevolucoes, kCaixa, 10);
    if (k.centros) {
        s.Opcionais[12] = true;
        DefinePlano(kResultado, P::FlagCentro, db::Valor("S"));
        for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kResultado, c);
        CentroSaldo(kPassivo, "00.000");
    }
    ParametrosApuracao p = Parametros(3);
    ASSERT_TRUE(ValidaApuracao(s, p)) << ::testing::PrintToString(mensagens.Numeros());
    MensagensComAcao<> pergunta;
    pergunta.respostaPadrao = RespostaSim;
    pergunta.aoMostrar = [&](int numero) {
        if (numero != 1177) return;
        s.Conexao->LiberaLeituras();
        OutraEstacao outra(raiz, kEmpresa, kAno);
        ASSERT_TRUE(outra.Aberta() && AbreFonte(outra.s, false));
        k.muda(outra.s);
        outra.s.Conexao->LiberaLeituras();
    };
    s.Mensagens = &pergunta;
    p = Parametros(3);
    EXPECT_FALSE(ExecutaApuracao(s, p));
    s.Mensagens = &mensagens;
    ASSERT_EQ(pergunta.Numeros(), (std::vector<int>{1177, k.mensagem}));
    EXPECT_EQ(pergunta.chamadas[1].texto, k.texto);
    EXPECT_EQ(s.Conexao->NivelTransacao(), 0);
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    const std::string meses = Meses();
    EXPECT_TRUE(meses.size() < 3 || meses[2] != 'S') << meses;
    EXPECT_FALSE(s.MesesFechados[3]);
    EXPECT_DOUBLE_EQ(Apuracao(kSalarios, 3), 0.0);
}

using K = PlanoNaPerguntaTeste;
INSTANTIATE_TEST_SUITE_P(
    Apuracao, PlanoNaPerguntaTeste,
    ::testing::Values(
        PlanoNaPergunta{"ContaDaFaixaComSaldoMarcada", false,
                        [](Sessao& o) { K::Define(o, K::kDevolucoes, P::Deletado, db::Valor("S")); }, 158,
                        "Conta marcada para exclusão: 3.2"},
        PlanoNaPergunta{"ContaInicialMarcada", false,
                        [](Sessao& o) { K::Define(o, K::kReceitas, P::Deletado, db::Valor("S")); }, 158,
                        "Conta marcada para exclusão: 3"},
        PlanoNaPergunta{"ResultadoMarcado", false,
                        [](Sessao& o) { K::Define(o, K::kResultado, P::Deletado, db::Valor("S")); }, 158,
                        "Conta marcada para exclusão: 2.1"},
        PlanoNaPergunta{"ResultadoSintetico", false,
                        [](Sessao& o) { K::Define(o, K::kResultado, P::Tipo, db::Valor("S")); }, 118,
                        "Conta não analítica: 2.1"},
        PlanoNaPergunta{"ResultadoComCentrosSemAOpcao", false,
                        [](Sessao& o) { K::Define(o, K::kResultado, P::FlagCentro, db::Valor("S")); }, 1181,
                        "Conta com centros de custo não pode ser usada aqui. 2.1"},
        PlanoNaPergunta{"ResultadoApagado", false,
                        [](Sessao& o) {
                            db::Tabela& t = *o.Fonte.TabPlano;
                            t.Index("PrimaryKey");
                            t.Seek("=", {db::Valor(K::kResultado)});
                            ASSERT_FALSE(t.NoMatch());
                            t.Delete();
                        },
                        1704, "Conta não encontrada: 2.1"},
        PlanoNaPergunta{"CentroQueOResultadoNaoTem", true,
                        [](Sessao& o) {
                            K::CentroSaldoOutra(o, K::kAluguel, "02.001");
                        },
                        1471, "A conta de resultado não tem o centro de custo 02.001."},
        PlanoNaPergunta{"PaiSemOCentroGeral", true,
                        [](Sessao& o) {
                            db::Tabela& t = *o.Fonte.TabSaldosCentro;
                            t.Index("PrimaryKey");
                            t.Seek("=", {db::Valor(K::kPassivo), db::Valor("00.000")});
                            ASSERT_FALSE(t.NoMatch());
                            t.Delete();
                        },
                        kMensagemPaiSemCentros,
                        "A conta de resultado tem centros de custo, mas a conta sintética 2, acima dela, não tem o "
                        "centro 00.000. Execute a somatória das contas sintéticas antes da apuração."}),
    [](const ::testing::TestParamInfo<PlanoNaPergunta>& i) { return std::string(i.param.nome); });

// Between the undo's checks and the company held alone, another station may type an entry after
// the closing into the month (a short write, without the writer lock) and leave the company: the
// run finds it before it changes anything, and refuses as the checks do (204, the entry listed).
TEST_F(ApuracaoTeste, LancamentoAposApuracaoDigitadoDuranteAPerguntaRecusaADesapuracao) {
    Sessao& s = *sessao;
    s.RelogioSistema = RelogioParado();
    Posta(3, kSalarios, kCaixa, 10);
    ParametrosApuracao apura = Parametros(3);
    ASSERT_TRUE(ExecutaApuracao(s, apura));
    const auto antes = FotoDaEmpresa(s);
    MensagensComAcao<> pergunta;
    pergunta.respostaPadrao = RespostaSim;
    long digitado = 0;
    pergunta.aoMostrar = [&](int numero) {
        if (numero == 1178) digitado = IncluiLancamento(3, 31, kLoteAposApuracao, kSalarios, kCaixa, 1);
    };
    s.Mensagens = &pergunta;
    ParametrosApuracao p = Parametros(3);
    p.Modo = ModoDesapurar;
    EXPECT_FALSE(ExecutaApuracao(s, p));
    s.Mensagens = &mensagens;
    s.RelogioSistema = nullptr;
    ASSERT_EQ(pergunta.Numeros(), (std::vector<int>{1178, 204}));
    EXPECT_EQ(pergunta.chamadas[1].texto, "Necessário remover lançamentos APÓS APURAÇÃO do mês de Março");
    // Nothing of the closing undone: the world as it stood at the question, with the entry typed.
    db::Tabela& t = *s.Fonte.TabLancamentos;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(digitado)});
    ASSERT_FALSE(t.NoMatch());
    t.Delete();
    EXPECT_TRUE(FotoDaEmpresa(s) == antes);
}

// The closing amount of a group is the signed sum, by its nature, of its analytic accounts': a
// range typed from analytic accounts gives the groups above it theirs (and their centre rows);
// two closings of one month over two ranges add up in their common group; the undo of one of them
// alone would leave the other's entries, and is refused; undone together, the groups are back at 0.
TEST_F(ApuracaoTeste, GruposAcimaDaFaixaSomamAsApuracoesDosFilhos) {
    Sessao& s = *sessao;
    for (const char* c : {"00.000", "01.001", "01.002"}) CentroSaldo(kDespesas, c);
    Posta(3, kCaixa, kVendas, 500);
    Posta(3, kDevolucoes, kCaixa, 40);
    Posta(3, kSalarios, kCaixa, 150);
    Posta(3, kAluguel, kCaixa, 300, {{"01.001", 120}, {"01.002", 180}});
    auto centroDe = [&](long conta, const std::string& centro) {
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(conta), db::Valor(centro)});
        return t.NoMatch() ? -1.0 : t.Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Apuracao)).ComoDouble();
    };
    struct Esperado {
        double receitas, despesas, geral, c1, c2;
    };
    auto confere = [&](const Esperado& e) {
        EXPECT_DOUBLE_EQ(Apuracao(kReceitas, 3), e.receitas);
        EXPECT_DOUBLE_EQ(Apuracao(kDespesas, 3), e.despesas);
        EXPECT_DOUBLE_EQ(centroDe(kDespesas, "00.000"), e.geral);
        EXPECT_DOUBLE_EQ(centroDe(kDespesas, "01.001"), e.c1);
        EXPECT_DOUBLE_EQ(centroDe(kDespesas, "01.002"), e.c2);
    };
    // The revenues alone, from the analytic account: group "3" lies before the range.
    ASSERT_TRUE(ApuraResultado(s, Parametros(3, "3.1", "3.1")));
    EXPECT_DOUBLE_EQ(Apuracao(kVendas, 3), 500);
    {
        SCOPED_TRACE("3.1");
        confere({500, 0, 0, 0, 0});
    }
    // The rest over a second range: the returns (debit nature) count against the credit group; the
    // expenses' centre rows take the account without centres on "00.000" and the centres' own.
    ASSERT_TRUE(ApuraResultado(s, Parametros(3, "3.2", "4.2")));
    {
        SCOPED_TRACE("3.2 a 4.2");
        confere({460, 450, 150, 120, 180});
    }
    ParametrosApuracao p = Parametros(3, "3.1", "3.1");
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    EXPECT_FALSE(DesfazApuracao(s, p));
    ASSERT_EQ(mensagens.Numeros(), (std::vector<int>{kMsgDesapuracaoForaDaFaixa}));
    EXPECT_EQ(mensagens.chamadas[0].textos, (V{"31/03/2024", "3.1", "4.2"}));
    {
        SCOPED_TRACE("recusada 3.1");
        EXPECT_DOUBLE_EQ(Apuracao(kVendas, 3), 500);
        confere({460, 450, 150, 120, 180});
    }
    p = Parametros(3, "3.1", "4.2");
    p.Modo = ModoDesapurar;
    ASSERT_TRUE(DesfazApuracao(s, p));
    {
        SCOPED_TRACE("desfeitas as duas");
        confere({0, 0, 0, 0, 0});
    }
}

// A range typed from analytic accounts deep in the chart: every group above it that keeps centre
// rows gets the closing amount of each of them (the analytic accounts' centres, and "00.000" for
// those without centres), not only its own total.
TEST_F(ApuracaoTeste, FaixaDeContasAnaliticasDaAosGruposAcimaAsLinhasDeCentro) {
    Sessao& s = *sessao;
    constexpr long kGrupo = 20, kComCentros = 21, kSemCentros = 22;
    Conta(kGrupo, "4.3", "S", "D", "S");
    Conta(kComCentros, "4.3.1", "A", "D", "S");
    Conta(kSemCentros, "4.3.2", "A", "D");
    for (const char* c : {"00.000", "01.001", "01.002"})
        for (long conta : {kDespesas, kGrupo, kComCentros}) CentroSaldo(conta, c);
    Posta(3, kComCentros, kCaixa, 300, {{"01.001", 120}, {"01.002", 180}});
    Posta(3, kSemCentros, kCaixa, 50);
    Posta(3, kAluguel, kCaixa, 70, {{"01.001", 70}});  // outside the range: not closed here
    ASSERT_TRUE(ApuraResultado(s, Parametros(3, "4.3.1", "4.3.2")));
    auto centroDe = [&](long conta, const std::string& centro) {
        db::Tabela& t = *s.Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        t.Seek("=", {db::Valor(conta), db::Valor(centro)});
        return t.NoMatch() ? -1.0 : t.Campo(db::PosicaoMesSaldoCentros(3, db::ColunaMes::Apuracao)).ComoDouble();
    };
    for (long grupo : {kGrupo, kDespesas}) {
        SCOPED_TRACE(grupo);
        EXPECT_DOUBLE_EQ(Apuracao(grupo, 3), 350);
        EXPECT_DOUBLE_EQ(centroDe(grupo, "00.000"), 50);
        EXPECT_DOUBLE_EQ(centroDe(grupo, "01.001"), 120);
        EXPECT_DOUBLE_EQ(centroDe(grupo, "01.002"), 180);
    }
    // The undo takes them off again.
    ParametrosApuracao p = Parametros(3, "4.3.1", "4.3.2");
    p.Modo = ModoDesapurar;
    ASSERT_TRUE(DesfazApuracao(s, p));
    for (long grupo : {kGrupo, kDespesas})
        for (const char* c : {"00.000", "01.001", "01.002"}) EXPECT_DOUBLE_EQ(centroDe(grupo, c), 0) << grupo << " " << c;
}

TEST_F(ApuracaoTeste, FalhaDaContabilizacaoNaoDeixaNada) {
    Sessao& s = *sessao;
    Posta(3, kVendas, kCaixa, 20);
    Posta(3, kSalarios, kCaixa, 150);
    const auto planoAntes = MovimentoPostado(12);
    // The parent of the second account of the range becomes analytic: the unit refuses its entry.
    DefinePlano(kDespesas, P::Tipo, db::Valor("A"));
    ParametrosApuracao p = Parametros(3);
    mensagens.Limpa();
    ASSERT_FALSE(ExecutaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1177, 1390}));
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_EQ(MovimentoPostado(12), planoAntes);
    EXPECT_DOUBLE_EQ(Saldo(kVendas, 3), -20);
    EXPECT_DOUBLE_EQ(Apuracao(kVendas, 3), 0);
    const std::string meses = Meses();
    EXPECT_TRUE(meses.size() < 3 || meses[2] != 'S') << meses;
    EXPECT_FALSE(s.MesesFechados[3]);
    EXPECT_FALSE(std::filesystem::exists(raiz.Programa() / "Fonte007" / "Apuracao.Txt"));
    // The same in an undo: a closing, then the parent broken.
    DefinePlano(kDespesas, P::Tipo, db::Valor("S"));
    ASSERT_TRUE(ApuraResultado(s, Parametros(3)));
    DefinePlano(kDespesas, P::Tipo, db::Valor("A"));
    const auto lote992 = Lote(3, kLoteApuracao).size();
    p = Parametros(3);
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    ASSERT_FALSE(DesfazApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1390}));
    EXPECT_EQ(Lote(3, kLoteApuracao).size(), lote992);
    EXPECT_DOUBLE_EQ(Apuracao(kVendas, 3), -20);
}

// The months closed are written inside the closing's transaction: when that write fails, the
// chart, the journal, the covers and Fechamento stay as they were.
TEST_F(ApuracaoTeste, FechamentoQueNaoPodeSerGravadoDesfazTudo) {
    Sessao& s = *sessao;
    Posta(3, kVendas, kCaixa, 20);
    Posta(3, kSalarios, kCaixa, 150);
    const auto planoAntes = MovimentoPostado(12);
    const FotoSaldos saldosAntes = FotografaSaldos(s);
    const auto lote1 = Lote(3, 1);
    const std::string mesesAntes = Meses();
    // The basic database refuses every write of Fechamento.
    const std::string esquema = s.BancoBasico->NomeQualificado("x").substr(0, s.BancoBasico->NomeQualificado("x").find('.'));
    for (const char* quando : {"INSERT", "UPDATE"})
        s.Conexao->Executa("CREATE TRIGGER " + esquema + ".\"recusa" + quando + "\" BEFORE " + quando +
                           " ON \"Fechamento\" BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    mensagens.Limpa();
    ASSERT_FALSE(ApuraResultado(s, Parametros(3)));
    EXPECT_FALSE(erros.registros.empty());
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_FALSE(LeCapa(s, 3, kLoteApuracao));
    EXPECT_EQ(MovimentoPostado(12), planoAntes);
    EXPECT_TRUE(FotografaSaldos(s) == saldosAntes);
    EXPECT_EQ(Lote(3, 1).size(), lote1.size());
    EXPECT_EQ(Meses(), mesesAntes);
    EXPECT_FALSE(s.MesesFechados[3]);
}

// While another station runs a process on the company the closing (and its undo) is refused at
// once, nothing written; once the other ends it goes through.
TEST_F(ApuracaoTeste, OutraEstacaoComATravaRecusaSemGravar) {
    Sessao& s = *sessao;
    Posta(3, kSalarios, kCaixa, 10);
    Sessao outra;
    raiz.Prepara(outra);
    outra.FonteAtual = s.FonteAtual;
    outra.CodigoUsuario = "0002";
    TravaEscrita daOutra = TomaTravaEscrita(outra);
    ASSERT_TRUE(daOutra);
    const FotoSaldos antes = FotografaSaldos(s);
    ParametrosApuracao p = Parametros(3);
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaApuracao(s, p));
    // Refused before the question: nobody answers yes for a run that cannot go on.
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5293}));
    EXPECT_TRUE(Lote(3, kLoteApuracao).empty());
    EXPECT_TRUE(FotografaSaldos(s) == antes);
    EXPECT_EQ(Meses(), "NNNNNNNNNNNN");
    EXPECT_FALSE(s.Fonte.BancoPlano->Exclusivo());
    daOutra.Libera();
    p = Parametros(3);
    EXPECT_TRUE(ExecutaApuracao(s, p));
    EXPECT_FALSE(Lote(3, kLoteApuracao).empty());
    // The undo the same.
    daOutra = TomaTravaEscrita(outra);
    ASSERT_TRUE(daOutra);
    const auto lote992 = Lote(3, kLoteApuracao).size();
    p = Parametros(3);
    p.Modo = ModoDesapurar;
    mensagens.Limpa();
    EXPECT_FALSE(ExecutaApuracao(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{5293}));
    EXPECT_EQ(Lote(3, kLoteApuracao).size(), lote992);
}

TEST_F(ApuracaoTeste, SegundaApuracaoNaoContaDeNovoOSaldoInicial) {
    // A balance-sheet account with centres and an opening balance, closed in March, then in May.
    Sessao& s = *sessao;
    DefinePlano(kEstoque, P::FlagCentro, db::Valor("S"));
    for (const char* c : {"00.000", "01.001"}) CentroSaldo(kEstoque, c);
    DefinePlano(kEstoque, P::SaldoInicial, db::Valor(500.0));
    db::Tabela& t = *s.Fonte.TabSaldosCentro;
    t.Index("PrimaryKey");
    t.Seek("=", {db::Valor(kEstoque), db::Valor("01.001")});
    t.Edit();
    t.Define(SC::SaldoInicial, db::Valor(500.0));
    t.Update();
    Posta(2, kEstoque, kCaixa, 100, {{"01.001", 100}});
    ParametrosApuracao p = Parametros(3, "1.2", "1.2");
    p.ContaResultado = "2.1";
    ASSERT_TRUE(ApuraResultado(s, p));
    EXPECT_NEAR(Saldo(kEstoque, 3), 0, 1e-9);
    Posta(5, kEstoque, kCaixa, 40, {{"01.001", 40}});
    p = Parametros(5, "1.2", "1.2");
    mensagens.Limpa();
    ASSERT_TRUE(ApuraResultado(s, p));
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1216}));
    EXPECT_NEAR(Saldo(kEstoque, 5), 0, 1e-9);
    EXPECT_NEAR(SaldoCentro(kEstoque, "01.001", 5), 0, 1e-9);
}

TEST_F(ApuracaoTeste, DireitosDeUmaJanelaDeProcesso) {
    Sessao& s = *sessao;
    s.DireitosUsuario = std::string(200, 'N');
    s.DireitosUsuario[50] = 'L';
    s.DireitosUsuario[55] = 'C';
    EXPECT_EQ(VerificaAcessoProcesso(s, 51), AcessoProcesso::Total);
    EXPECT_EQ(VerificaAcessoProcesso(s, 56), AcessoProcesso::Consulta);
    EXPECT_TRUE(mensagens.Numeros().empty());
    EXPECT_EQ(VerificaAcessoProcesso(s, 186), AcessoProcesso::Recusado);
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{kMensagemSemAcesso}));
    bool emCurso = false;
    {
        ExecucaoEmCurso primeira(emCurso);
        EXPECT_TRUE(primeira.Obtida());
        ExecucaoEmCurso segunda(emCurso);
        EXPECT_FALSE(segunda.Obtida());
        EXPECT_TRUE(emCurso);
    }
    EXPECT_FALSE(emCurso);
}

}  // namespace
}  // namespace ledra::teste

namespace ledra::teste {
namespace {

TEST_F(ApuracaoTeste, CamposDaJanela) {
    Sessao& s = *sessao;
    EXPECT_EQ(DiaApuracaoDigitado(s, "5", 1, "31"), "05");
    for (const char* d : {"0", "32"}) EXPECT_EQ(DiaApuracaoDigitado(s, d, 1, "31"), "31") << d;
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{84, 84}));
    // The day proposed once a month is chosen: the month's last day, whatever the session's month;
    // a day typed in this opening stays, cut down to the month.
    s.MesAtual = 2;
    s.DiasMesAtual = 29;  // 2024
    struct Caso {
        const char* digitado;
        int mes;
        const char* dia;
    };
    for (const Caso& c : {Caso{"", 12, "31"}, Caso{"", 3, "31"}, Caso{"", 6, "30"}, Caso{"", 2, "29"}, Caso{" ", 9, "30"},
                          Caso{"15", 6, "15"}, Caso{"31", 2, "29"}, Caso{"31", 6, "30"}, Caso{"31", 12, "31"},
                          Caso{"30", 2, "29"}})
        EXPECT_EQ(DiaAoMudarMes(s, c.digitado, c.mes), c.dia) << "'" << c.digitado << "' " << c.mes;
    mensagens.Limpa();
    EXPECT_EQ(ContaApuracaoDigitada(s, "3", "x"), "3");
    EXPECT_EQ(ContaApuracaoDigitada(s, "10006", "x"), "3.1");  // a reduced code
    EXPECT_EQ(ContaApuracaoDigitada(s, "99999", "x"), "x");
    EXPECT_EQ(mensagens.Numeros(), (std::vector<int>{1705}));
    EXPECT_EQ(HistoricoApuracaoDigitado(s, "  ", "Apuração"), "Apuração");
    EXPECT_EQ(HistoricoApuracaoDigitado(s, " Novo ", "Apuração"), "Novo");
}

}  // namespace
}  // namespace ledra::teste
