// The transport of balances into the next year's chart: closing balances become opening balances
// (accounts and centre rows), the accounts found by one key only, the refusals (No to 1212, an
// added account whose internal code is taken, a destination held by another station), each
// leaving the destination as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/CaminhoDeVolta.h"
#include "data/Abertura.h"
#include "chart/CentrosConta.h"
#include "chart/Somatoria.h"
#include "chart/SomatoriaPendente.h"
#include "data/CamposTabelas.h"
#include "data/Localiza.h"
#include "data/RelatorioErros.h"
#include "data/SomatoriasAno.h"
#include "maintenance/ManutencaoTeste.h"
#include "maintenance/Transporte.h"
#include "platform/db/Db.h"
#include "platform/messages/ServicoMensagens.h"
#include "support/RelatorioErrosTeste.h"

namespace ledra::teste {
namespace {

namespace C = db::campos;
using db::Valor;

class TransporteTest : public ManutencaoTeste {
protected:
    void SetUp() override {
        ManutencaoTeste::SetUp();
        transporte = std::make_unique<Transporte>(*sessao);
        destino = {kEmpresa, kAno + 1, 0};
        arquivo = PastaEmpresa(*sessao, kEmpresa) / NomeBancoAno("P_", 0, kAno + 1);
        ContasBasicas();  // 1 "1", 2 "1.1" S, 3 "1.1.1" A, 4 "1.1.2" A
        // Account 3 (nature D): 100 + 50 - 20 = 130, budget of December 77, two centre rows.
        DefinePlano(3, C::Plano::SaldoInicial, Valor(100.0));
        DefinePlano(3, db::PosicaoMesPlano(3, db::ColunaMes::Debito), Valor(50.0));
        DefinePlano(3, db::PosicaoMesPlano(5, db::ColunaMes::Credito), Valor(20.0));
        DefinePlano(3, db::PosicaoMesPlano(12, db::ColunaMes::Previsto), Valor(77.0));
        DefinePlano(3, C::Plano::FlagCentro, Valor("S"));
        IncluiSaldoCentro(3, "00.000");
        IncluiSaldoCentro(3, "01.001");
        DefineCentro(3, "00.000", C::SaldoCentros::SaldoInicial, 60.0);
        DefineCentro(3, "00.000", db::PosicaoMesSaldoCentros(3, db::ColunaMes::Debito), 50.0);
        DefineCentro(3, "00.000", db::PosicaoMesSaldoCentros(5, db::ColunaMes::Credito), 20.0);
        DefineCentro(3, "01.001", C::SaldoCentros::SaldoInicial, 40.0);
        // Account 4 (nature C): 10 + (0 - 30) = -20, against its nature.
        DefinePlano(4, C::Plano::Natureza, Valor("C"));
        DefinePlano(4, C::Plano::SaldoInicial, Valor(10.0));
        DefinePlano(4, db::PosicaoMesPlano(2, db::ColunaMes::Debito), Valor(30.0));
        catalogo.Limpa();
    }
    void DefineCentro(long conta, const std::string& centro, int campo, double valor) {
        db::Tabela& t = *sessao->Fonte.TabSaldosCentro;
        t.Index("PrimaryKey");
        t.Seek("=", {Valor(conta), Valor(centro)});
        ASSERT_FALSE(t.NoMatch());
        t.Edit();
        t.Define(campo, Valor(valor));
        t.Update();
    }
    // The destination seen from another station: code (and centre) -> number, reduced code,
    // opening balance, January budget.
    std::map<std::string, std::string> Destino() {
        std::map<std::string, std::string> r;
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, false);
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado("Plano")))
            r[l[C::Plano::Codigo].ComoTexto()] =
                l[C::Plano::Conta].ComoTexto() + " " + l[C::Plano::Reduzido].ComoTexto() + " " +
                l[C::Plano::SaldoInicial].ComoTexto() + " " +
                l[db::PosicaoMesPlano(1, db::ColunaMes::Previsto)].ComoTexto();
        for (const auto& l : outra.Executa("SELECT * FROM " + banco->NomeQualificado("Centros")))
            r[l[0].ComoTexto() + "/" + l[1].ComoTexto()] =
                l[C::SaldoCentros::SaldoInicial].ComoTexto() + " " +
                l[db::PosicaoMesSaldoCentros(1, db::ColunaMes::Previsto)].ComoTexto();
        return r;
    }
    // Runs a statement on the destination from another station.
    void NoDestino(const std::string& sql) {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, false);
        std::string q = sql;
        for (const char* t : {"Plano", "Centros"}) {
            const std::string marca = std::string("{") + t + "}";
            for (size_t i; (i = q.find(marca)) != std::string::npos;) q.replace(i, marca.size(), banco->NomeQualificado(t));
        }
        const std::string esquema = banco->NomeQualificado("x").substr(0, banco->NomeQualificado("x").find('.'));
        for (size_t i; (i = q.find("{esquema}")) != std::string::npos;) q.replace(i, 9, esquema);
        outra.Executa(q);
    }

    std::unique_ptr<Transporte> transporte;
    DestinoCopia destino;
    std::filesystem::path arquivo;
};

TEST_F(TransporteTest, ANewYearGetsEveryAccountWithItsClosingBalanceAndTwoRunsAgree) {
    ASSERT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_TRUE(catalogo.Numeros().empty());
    EXPECT_EQ(transporte->ContasParciais, 0);
    // This year's centre rows hold no budget of the account's 77: "00.000" takes it, so that the
    // rows add up to the account's January budget as they do to its opening.
    const std::map<std::string, std::string> esperado{
        {"1", "1 10000 0 0"},        {"2", "1.1 10002 0 0"},          {"3", "1.1.1 10003 130 77"},
        {"4", "1.1.2 10004 -20 0"},  {"3/00.000", "90 77"},           {"3/01.001", "40 0"}};
    EXPECT_EQ(Destino(), esperado);
    EXPECT_TRUE(Relatorio().empty());
    // A second run overwrites, it does not add up.
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_EQ(Destino(), esperado);
}

TEST_F(TransporteTest, AccountsFoundByOneKeyAreListedAndOnlyTheNumberCarriesTheBalance) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    NoDestino("UPDATE {Plano} SET Reduzido = '19999', SaldoInicial = 0 WHERE Código = 3");
    NoDestino("UPDATE {Plano} SET Conta = '1.1.9', SaldoInicial = 5 WHERE Código = 4");
    const auto antes = Destino();

    // No to the question: nothing changes and the report stays empty.
    catalogo.respostas = {RespostaNao};
    EXPECT_FALSE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{1212});
    EXPECT_EQ(catalogo.chamadas[0].textos[0], "1.1.1");
    EXPECT_EQ(Destino(), antes);
    EXPECT_TRUE(Relatorio().empty());

    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_TRUE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1212, 1406}));
    EXPECT_EQ(catalogo.chamadas[1].textos, (std::vector<std::string>{"4", "2", ""}));
    const auto depois = Destino();
    EXPECT_EQ(depois.at("3"), "1.1.1 19999 130 0");
    EXPECT_EQ(depois.at("4"), "1.1.9 10004 5 0");
    // "1.1.9", which this year lacks, keeps its 5 and is listed too, but not under the heading of
    // the accounts found by one key, whose closing line says their opening was not carried.
    const std::vector<std::string> esperado{"Ano 2025 5531|1.1.9|5,00|",
                                            "10999|||",
                                            "11066|||",
                                            "10999|||",
                                            "Ano 2024 11065|1.1.1|10003|100,00",
                                            "Ano 2025 11065|igual|diferente|transferido",
                                            std::string(80, '-'),
                                            "Ano 2024 11065|1.1.2|10004|10,00",
                                            "Ano 2025 11065|não existe|igual|não alterado",
                                            std::string(80, '-'),
                                            "11067|||",
                                            "10999|||"};
    EXPECT_EQ(Relatorio(), esperado);
    EXPECT_TRUE(transporte->HouveRelatorio);
}

TEST_F(TransporteTest, ACentreRowTheNextYearLacksIsAddedWithItsBalanceAndListed) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    // Centre 01.001 was added to account 3 after the next year's chart was made.
    NoDestino("DELETE FROM {Centros} WHERE Código = 3 AND Centro = '01.001'");
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    std::map<std::string, std::string> d = Destino();
    // The account's opening balance is the sum of its centre rows' (90 + 40).
    EXPECT_EQ(d["3"], "1.1.1 10003 130 77");
    EXPECT_EQ(d["3/00.000"], "90 77");
    EXPECT_EQ(d["3/01.001"], "40 0");
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"Ano 2025 5342|1.1.1|01.001|40,00"});
    EXPECT_TRUE(transporte->HouveRelatorio);
    EXPECT_EQ(transporte->CentrosIncluidos, 1);
    EXPECT_TRUE(catalogo.Numeros().empty());
}

// Centres given to an account in the next year's chart before the year ends: the account there
// has rows and the flag "S" while this year's has neither. Its balance goes to the "00.000" row
// (less what the other rows hold), so that the next year's summing, which takes the account's
// opening and budgets from its rows, keeps them.
TEST_F(TransporteTest, AnAccountWithCentresOnlyInTheNextYearKeepsItsOpeningThroughTheSumming) {
    DefinePlano(4, db::PosicaoMesPlano(12, db::ColunaMes::Previsto), Valor(9.0));
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    NoDestino("UPDATE {Plano} SET FlagCentro = 'S' WHERE Código = 4");
    NoDestino("INSERT INTO {Centros} (Código, Centro) VALUES (4, '01.001')");
    NoDestino("UPDATE {Centros} SET SaldoInicial = 5, Previsto01 = 2 WHERE Código = 4");
    struct Caso {
        bool previsao;
        std::string geral;                  // the destination's "00.000" row: opening, January budget
        std::vector<std::string> relatorio;  // the row is listed when it is added
    };
    // The row this year lacks keeps what was typed there, and is listed on every run.
    const std::string mantido = "Ano 2025 5430|1.1.2|01.001|5,00";
    const std::string previsaoMantida = "Ano 2025 5431|01.001|2,00|";
    const std::vector<Caso> casos{
        {true, "-25 7", {mantido, previsaoMantida, "Ano 2025 5342|1.1.2|00.000|-25,00"}},
        // The row is there now: overwritten, not added up, and not listed again.
        {true, "-25 7", {mantido, previsaoMantida}},
        // Without the budget the row's budget stays as it was.
        {false, "-25 7", {mantido}},
    };
    for (const Caso& c : casos) {
        EXPECT_TRUE(transporte->TransportaSaldos(destino, c.previsao));
        const auto d = Destino();
        EXPECT_EQ(d.at("4"), "1.1.2 10004 -20 9");
        EXPECT_EQ(d.at("4/00.000"), c.geral);
        EXPECT_EQ(d.at("4/01.001"), "5 2");
        EXPECT_EQ(Relatorio(), c.relatorio);
        EXPECT_TRUE(catalogo.Numeros().empty());
    }

    // The next year's summing keeps the opening of the account and of its parent.
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(CampoPlano(4, C::Plano::SaldoInicial).ComoDouble(), -20);
    EXPECT_DOUBLE_EQ(CampoPlano(4, db::PosicaoMesPlano(1, db::ColunaMes::Previsto)).ComoDouble(), 9);
    EXPECT_DOUBLE_EQ(CampoPlano(3, C::Plano::SaldoInicial).ComoDouble(), 130);
    // 1.1 (nature D) holds 130 of 1.1.1 and the 20 that 1.1.2 (nature C) holds against its nature.
    EXPECT_DOUBLE_EQ(CampoPlano(2, C::Plano::SaldoInicial).ComoDouble(), 150);
    SomasConferem();
}

// A centre row of the next year that this year's account lacks: the row keeps what it holds and
// is listed, and "00.000" takes the account's closing balance (and budget) less every other row,
// so that the next year's summing, which takes the account's opening from its rows, changes no
// opening. Account 3 gets a third centre here, so that it keeps centres when one is removed.
class TransporteCentroAusenteTest : public TransporteTest {
protected:
    void SetUp() override {
        TransporteTest::SetUp();
        IncluiSaldoCentro(3, "01.002");
        // Closing 80 + 40 + 10 = 130; December budgets 40 + 30 + 7 = 77.
        DefineCentro(3, "00.000", C::SaldoCentros::SaldoInicial, 50.0);
        DefineCentro(3, "01.002", C::SaldoCentros::SaldoInicial, 10.0);
        const int dezembro = db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto);
        DefineCentro(3, "00.000", dezembro, 40.0);
        DefineCentro(3, "01.001", dezembro, 30.0);
        DefineCentro(3, "01.002", dezembro, 7.0);
    }
    // A first transport, the change `entre`, a second transport (its report checked), then the next
    // year's summing: the openings (and January budgets) it leaves are those the transport wrote.
    void TransportaMudaESoma(bool previsao, const std::function<void()>& entre,
                             const std::map<std::string, std::string>& linhas,
                             const std::vector<std::string>& relatorio) {
        ASSERT_TRUE(transporte->TransportaSaldos(destino, previsao));
        entre();
        catalogo.Limpa();
        ASSERT_TRUE(transporte->TransportaSaldos(destino, previsao));
        EXPECT_TRUE(catalogo.Numeros().empty());
        EXPECT_EQ(Relatorio(), relatorio);
        EXPECT_TRUE(transporte->HouveRelatorio);
        const std::map<std::string, std::string> d = Destino();
        for (const auto& [chave, valores] : linhas) EXPECT_EQ(d.at(chave), valores) << chave;

        sessao->AnoAtual = kAno + 1;
        ASSERT_TRUE(AbreFonte(*sessao, false));
        ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
        const double janeiro = previsao ? 77 : 0;
        EXPECT_DOUBLE_EQ(CampoPlano(3, C::Plano::SaldoInicial).ComoDouble(), 130);
        EXPECT_DOUBLE_EQ(CampoPlano(3, db::PosicaoMesPlano(1, db::ColunaMes::Previsto)).ComoDouble(), janeiro);
        // 1.1 and the root hold 130 of 1.1.1 and the 20 that 1.1.2 (nature C) holds against it.
        for (long pai : {1L, 2L}) {
            EXPECT_DOUBLE_EQ(CampoPlano(pai, C::Plano::SaldoInicial).ComoDouble(), 150) << pai;
            EXPECT_DOUBLE_EQ(CampoPlano(pai, db::PosicaoMesPlano(1, db::ColunaMes::Previsto)).ComoDouble(), janeiro)
                << pai;
        }
        SomasConferem();
    }
    // This year's centre 01.001 removed with the balance viewer: its amounts go to this year's
    // "00.000", while the next year's row keeps what the first transport gave it.
    void RemoveCentroNesteAno() {
        catalogo.respostas = {RespostaSim, RespostaSim};
        const visor::ResultadoCentros r = visor::ExcluiCentrosConta(*sessao, 3, {"01.001"});
        ASSERT_EQ(r.Excluidas, 1);
        ASSERT_EQ(CampoPlano(3, C::Plano::FlagCentro).ComoTexto(), "S");
        // The removal left this year's sums pending: the transport waits for the summing.
        ASSERT_TRUE(sessao->SomatoriaPendente);
        ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    }
};

TEST_F(TransporteCentroAusenteTest, ACentreRemovedThisYearKeepsItsNextYearRowAndTheSummingKeepsTheOpenings) {
    TransportaMudaESoma(false, [&] { RemoveCentroNesteAno(); },
                        {{"3", "1.1.1 10003 130 0"}, {"3/00.000", "80 0"}, {"3/01.001", "40 0"}, {"3/01.002", "10 0"}},
                        {"Ano 2025 5430|1.1.1|01.001|40,00"});
}

TEST_F(TransporteCentroAusenteTest, ACentreRemovedThisYearWithTheBudgetKeepsTheJanuaryBudgetsTrue) {
    TransportaMudaESoma(true, [&] { RemoveCentroNesteAno(); },
                        {{"3", "1.1.1 10003 130 77"}, {"3/00.000", "80 40"}, {"3/01.001", "40 30"}, {"3/01.002", "10 7"}},
                        {"Ano 2025 5430|1.1.1|01.001|40,00", "Ano 2025 5431|01.001|30,00|"});
}

TEST_F(TransporteCentroAusenteTest, ACentreTypedIntoTheNextYearKeepsItsOpeningAndZeroZeroTakesTheRest) {
    TransportaMudaESoma(
        true,
        [&] {
            NoDestino("INSERT INTO {Centros} (Código, Centro, SaldoInicial, Previsto01) VALUES (3, '02.002', 25, 5)");
            // A centre added there with nothing typed takes nothing from "00.000": not listed.
            NoDestino("INSERT INTO {Centros} (Código, Centro, SaldoInicial, Previsto01) VALUES (3, '02.003', 0, 0)");
        },
        {{"3", "1.1.1 10003 130 77"},
         {"3/00.000", "55 35"},
         {"3/01.001", "40 30"},
         {"3/01.002", "10 7"},
         {"3/02.002", "25 5"},
         {"3/02.003", "0 0"}},
        {"Ano 2025 5430|1.1.1|02.002|25,00", "Ano 2025 5431|02.002|5,00|"});
}

TEST_F(TransporteTest, RefusalsLeaveTheDestinationAsItWas) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    NoDestino("UPDATE {Plano} SET SaldoInicial = 1 WHERE Código = 3");
    const auto antes = Destino();

    // This year's sums pending: the closings of its synthetic accounts are stale.
    catalogo.Limpa();
    MarcaSomatoriaPendente(*sessao);
    EXPECT_FALSE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5490});
    // the refusal names the command whole, and that it is enabled only while the chart is edited
    EXPECT_NE(catalogo.chamadas.back().texto.find(
                  "Edição > Plano de contas, ferramenta Soma sintética, com o plano aberto em Editar"),
              std::string::npos)
        << catalogo.chamadas.back().texto;
    EXPECT_EQ(Destino(), antes);
    ConcluiSomatoria(*sessao);

    // Another station holds the destination: 216 and nothing written.
    catalogo.Limpa();
    {
        db::Conexao outra(raiz.Base());
        auto banco = outra.AbreBanco(arquivo, true);
        EXPECT_FALSE(transporte->TransportaSaldos(destino, false));
    }
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{216});
    EXPECT_EQ(Destino(), antes);

    // A failure half-way (a refusing trigger) rolls back with 5256.
    NoDestino("UPDATE {Plano} SET Conta = '1.1.2', Reduzido = '10004', SaldoInicial = 7 WHERE Código = 4");
    NoDestino("CREATE TRIGGER {esquema}.recusa BEFORE UPDATE ON \"Plano\" WHEN new.Código = 4 BEGIN SELECT RAISE(ABORT, 'x'); END");
    const auto antes2 = Destino();
    catalogo.Limpa();
    EXPECT_FALSE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5256});
    EXPECT_EQ(erros.registros.size(), 1u);
    EXPECT_EQ(Destino(), antes2);
}

// An account added to this year and another added to the next after the first transport take
// the same internal code (the highest plus 1): this year's is added under the destination's next
// free code, with its centre rows and its balances, and listed; the next run finds it by number.
TEST_F(TransporteTest, AnAccountWhoseCodeTheNextYearGaveAnotherIsAddedUnderTheNextFreeCode) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    // The next year's code 3 is another account; this year's 1.1.1 (code 3) is not there.
    NoDestino("UPDATE {Plano} SET Conta = '1.1.9', Reduzido = '90009', SaldoInicial = 1 WHERE Código = 3");
    NoDestino("UPDATE {Centros} SET SaldoInicial = 0.5 WHERE Código = 3");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        catalogo.Limpa();
        EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
        EXPECT_TRUE(catalogo.Numeros().empty());
        const auto d = Destino();
        EXPECT_EQ(d.at("3"), "1.1.9 90009 1 77") << "the other account keeps what it has";
        EXPECT_EQ(d.at("3/00.000"), "0,5 77");
        EXPECT_EQ(d.at("5"), "1.1.1 10003 130 77");
        EXPECT_EQ(d.at("5/00.000"), "90 77");
        EXPECT_EQ(d.at("5/01.001"), "40 0");
        EXPECT_EQ(d.size(), 9u);
        // Listed when it is added; found by its number afterwards. "1.1.9", which this year lacks,
        // keeps its opening and the January budget the first run gave code 3, and is listed on
        // every run.
        const std::vector<std::string> soDestino{"Ano 2025 5531|1.1.9|1,00|", "Ano 2025 5532|77,00||"};
        std::vector<std::string> esperado = soDestino;
        if (vez == 1) esperado.insert(esperado.begin(), "Ano 2025 5492|1.1.1|5|1.1.9");
        EXPECT_EQ(Relatorio(), esperado);
        EXPECT_EQ(transporte->ContasRecodificadas, vez == 1 ? 1 : 0);
    }
}

// A balance is kept on the side of its account's nature: an account whose nature the next year
// changed gets the same balance there (its closing negated, its centre rows and budget too), and
// next year's summing gives every parent the opening it closed with this year.
TEST_F(TransporteTest, AnAccountOfTheOtherNatureNextYearOpensWithTheSameBalanceOnItsSide) {
    // Account 3's December budget on its rows, so that this year's summing keeps it; 01.001 has a
    // budget of its own.
    DefineCentro(3, "00.000", db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto), 47.0);
    DefineCentro(3, "01.001", db::PosicaoMesSaldoCentros(12, db::ColunaMes::Previsto), 30.0);
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);  // this year's parents: 150
    const double fechamentoPai[] = {0, 150, 150};
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    NoDestino("UPDATE {Plano} SET Natureza = 'D' WHERE Código = 4");  // "C" this year, closing -20
    NoDestino("UPDATE {Plano} SET Natureza = 'C' WHERE Código = 3");  // "D" this year, closing 130
    catalogo.Limpa();
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_TRUE(catalogo.Numeros().empty());
    const auto d = Destino();
    EXPECT_EQ(d.at("4"), "1.1.2 10004 20 0");
    EXPECT_EQ(d.at("3"), "1.1.1 10003 -130 -77");
    EXPECT_EQ(d.at("3/00.000"), "-90 -47");
    EXPECT_EQ(d.at("3/01.001"), "-40 -30");
    EXPECT_EQ(Relatorio(), (std::vector<std::string>{"Ano 2025 5491|1.1.1|D|C", "Ano 2025 5491|1.1.2|C|D"}));
    EXPECT_EQ(transporte->ContasNatureza, 2);
    EXPECT_TRUE(transporte->HouveRelatorio);

    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(CampoPlano(4, C::Plano::SaldoInicial).ComoDouble(), 20);
    EXPECT_DOUBLE_EQ(CampoPlano(3, C::Plano::SaldoInicial).ComoDouble(), -130);
    for (long pai : {1L, 2L})
        EXPECT_DOUBLE_EQ(CampoPlano(pai, C::Plano::SaldoInicial).ComoDouble(), fechamentoPai[pai]) << pai;
    SomasConferem();
}

// A centre typed into the next year's account reaches its synthetic parents there with the next
// summing: the row is listed once, on the account it was typed on, not again for every parent.
TEST_F(TransporteTest, ARowTypedIntoTheNextYearIsListedOnceAndNotForEveryParent) {
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    NoDestino("INSERT INTO {Centros} (Código, Centro, SaldoInicial) VALUES (3, '02.002', 25)");
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_TRUE(LocalizaSaldoCentro(*sessao, 1, 2, "02.002", true)) << "the parents have the row now";
    sessao->AnoAtual = kAno;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    catalogo.Limpa();
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"Ano 2025 5430|1.1.1|02.002|25,00"});
    EXPECT_EQ(transporte->CentrosMantidos, 1);
    EXPECT_EQ(Destino().at("3/00.000"), "65 0");
}

// The run refuses this year's stale sums before it asks anything, and carries nothing.
TEST_F(TransporteTest, PendingSumsAreRefusedBeforeTheQuestion) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    const auto antes = Destino();
    catalogo.Limpa();
    MarcaSomatoriaPendente(*sessao);
    EXPECT_EQ(transporte->Executa(destino, false), ResultadoManutencao::Recusado);
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5490});
    EXPECT_EQ(Destino(), antes);
}

// A first transport cut short leaves no chart under the year's name: the next year opens as before
// any transport, and the next run makes the chart whole.
TEST_F(TransporteTest, AFirstTransportCutShortLeavesNoChartAndTheNextRunMakesIt) {
    const std::filesystem::path temporario = TemporarioDestino(arquivo);
    transporte->AposAbrirDestino = [] { throw db::ErroBanco(db::ERRO_GERAL, "criação de tabela recusada"); };
    EXPECT_FALSE(transporte->TransportaSaldos(destino, true));
    EXPECT_EQ(catalogo.Numeros(), std::vector<int>{5256});
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    EXPECT_FALSE(std::filesystem::exists(temporario));
    transporte->AposAbrirDestino = nullptr;

    // What a run killed at its first writes leaves (an empty chart with its journal), and what one
    // killed after its commit but before the rename leaves (the temporary file): both go.
    struct Caso {
        const char* nome;
        std::function<void()> deixa;
    } casos[] = {
        {"vazio com diário",
         [&] {
             std::ofstream(arquivo, std::ios::binary);
             std::ofstream(arquivo.string() + "-journal", std::ios::binary) << std::string(512, '\x01');
         }},
        {"temporário", [&] { std::ofstream(temporario, std::ios::binary) << "restos"; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::filesystem::remove(arquivo);
        c.deixa();
        catalogo.Limpa();
        EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
        EXPECT_TRUE(catalogo.Numeros().empty());
        // Before anything opens the new chart: no journal left beside it to be played back into it.
        EXPECT_FALSE(std::filesystem::exists(arquivo.string() + "-journal"));
        EXPECT_FALSE(std::filesystem::exists(temporario));
        EXPECT_EQ(Destino().at("3"), "1.1.1 10003 130 77");
        EXPECT_EQ(Destino().size(), 6u);
    }
    // The year opens.
    sessao->AnoAtual = kAno + 1;
    EXPECT_TRUE(AbreFonte(*sessao, false));
    EXPECT_DOUBLE_EQ(CampoPlano(3, C::Plano::SaldoInicial).ComoDouble(), 130);
}

// An account of the next year that this year lost keeps the opening an earlier transport gave it
// (it may as well have been typed there): it is listed with its opening, and with the option its
// January budget, on every run, and the next year's sums are left pending.
TEST_F(TransporteTest, AnAccountOnlyTheNextYearHoldsKeepsItsOpeningAndIsListed) {
    IncluiConta(5, "10005", "1.1.3", "APLICAÇÕES", "A");
    DefinePlano(5, C::Plano::SaldoInicial, Valor(1234.56));
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    ASSERT_EQ(Destino().at("5"), "1.1.3 10005 1234,56 0");
    // This year the opening moves to "1.1.2" and "1.1.3" is deleted and purged; next year a
    // January budget was typed on it.
    DefinePlano(4, C::Plano::SaldoInicial, Valor(10.0 + 1234.56));
    Plano().Index("PrimaryKey");
    Plano().Seek("=", {Valor(5L)});
    ASSERT_FALSE(Plano().NoMatch());
    Plano().Delete();
    NoDestino("UPDATE {Plano} SET Previsto01 = 8 WHERE Código = 5");
    struct Caso {
        bool previsao;
        std::vector<std::string> relatorio;
    };
    const std::string conta = "Ano 2025 5531|1.1.3|1.234,56|";
    for (const Caso& c : std::vector<Caso>{{false, {conta}}, {true, {conta, "Ano 2025 5532|8,00||"}}}) {
        SCOPED_TRACE(c.previsao);
        GravaMarcaSomatoriaAno(*sessao, kEmpresa, kAno + 1, 0, false);
        catalogo.Limpa();
        EXPECT_TRUE(transporte->TransportaSaldos(destino, c.previsao));
        EXPECT_TRUE(catalogo.Numeros().empty());
        EXPECT_EQ(Relatorio(), c.relatorio);
        EXPECT_EQ(transporte->ContasSoDestino, 1);
        EXPECT_TRUE(transporte->HouveRelatorio);
        const auto d = Destino();
        EXPECT_EQ(d.at("5"), "1.1.3 10005 1234,56 8") << "not zeroed";
        EXPECT_EQ(d.at("4"), "1.1.2 10004 1214,56 0");
        EXPECT_TRUE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0));
    }
    // With no opening, only the January budget it kept is listed, and only when the budgets are
    // carried; an account that holds nothing carried is not listed.
    NoDestino("UPDATE {Plano} SET SaldoInicial = 0 WHERE Código = 5");
    struct SoPrevisao {
        bool previsao;
        double previsto;
        std::vector<std::string> relatorio;
    };
    for (const SoPrevisao& c : std::vector<SoPrevisao>{{true, 8.0, {"Ano 2025 5580|1.1.3|8,00|"}},
                                                       {false, 8.0, {}},
                                                       {true, 0.0, {}}}) {
        SCOPED_TRACE(std::to_string(c.previsao) + " " + std::to_string(c.previsto));
        NoDestino("UPDATE {Plano} SET Previsto01 = " + std::to_string(c.previsto) + " WHERE Código = 5");
        EXPECT_TRUE(transporte->TransportaSaldos(destino, c.previsao));
        EXPECT_EQ(Relatorio(), c.relatorio);
        EXPECT_EQ(transporte->ContasSoDestino, c.relatorio.empty() ? 0 : 1);
    }
}

// The next year's synthetic accounts receive this year's sums, whatever their children there
// hold: a run into an existing chart leaves that year's summing pending (this year's mark as it
// was), and the next year's summing makes every parent the sum of its children.
TEST_F(TransporteTest, TheRunLeavesTheNextYearsSumsPendingAndItsSummingMendsThem) {
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0)) << "a chart built anew is this year's";
    // An account inserted next year with 77,00, and that year summed.
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    IncluiConta(9, "10009", "1.1.9", "NOVA", "A");
    DefinePlano(9, C::Plano::SaldoInicial, Valor(77.0));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0));
    sessao->AnoAtual = kAno;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    catalogo.Limpa();

    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    EXPECT_TRUE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0));
    EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno, 0));
    EXPECT_FALSE(sessao->SomatoriaPendente);
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"Ano 2025 5531|1.1.9|77,00|"});

    // The next year's summing gives the parents the 77.
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    EXPECT_DOUBLE_EQ(CampoPlano(2, C::Plano::SaldoInicial).ComoDouble(), 150 + 77);
    SomasConferem();
}

// A closed month of the next year refuses the run, from the window and in the engine, before
// anything is carried or marked; the question 1211 is not asked.
TEST_F(TransporteTest, AClosedMonthOfTheNextYearRefusesTheRunAndNothingIsCarried) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    GravaMarcaSomatoriaAno(*sessao, kEmpresa, kAno + 1, 0, false);
    DefinePlano(4, C::Plano::SaldoInicial, Valor(99.0));
    const auto antes = Destino();
    struct Caso {
        std::string meses;
        std::string texto;  // the months named; empty: the run goes through
    };
    const std::vector<Caso> casos{{"SNNNNNNNNNNN", "mês 01"},
                                  {"SSSNNNNNNNNN", "meses 01, 02 e 03"},
                                  {"NNNNNNNNNNNS", "mês 12"},
                                  {"NNNNNNNNNNN", "mês 12"},  // a month without a flag is closed
                                  {"NNNNNNNNNNNN", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.meses);
        db::Tabela& f = *sessao->TabFechamento;
        f.Index("PrimaryKey");
        f.Seek("=", {Valor(kEmpresa), Valor(kAno + 1), Valor(0)});
        if (f.NoMatch()) {
            Insere(f, {{C::Fechamento::Empresa, Valor(kEmpresa)},
                       {C::Fechamento::Ano, Valor(kAno + 1)},
                       {C::Fechamento::Moeda, Valor(0)},
                       {C::Fechamento::Meses, Valor(c.meses)}});
        } else {
            f.Edit();
            f.Define(C::Fechamento::Meses, Valor(c.meses));
            f.Update();
        }
        if (c.texto.empty()) break;
        for (bool janela : {true, false}) {
            catalogo.Limpa();
            if (janela) EXPECT_EQ(transporte->Executa(destino, true), ResultadoManutencao::Recusado);
            else EXPECT_FALSE(transporte->TransportaSaldos(destino, true));
            ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5530});
            EXPECT_EQ(catalogo.chamadas[0].textos[0], "2025");
            EXPECT_EQ(catalogo.chamadas[0].textos[1], c.texto);
            EXPECT_EQ(Destino(), antes);
            EXPECT_FALSE(SomatoriaPendenteAno(*sessao, kEmpresa, kAno + 1, 0));
        }
    }
    // Every month open again: the run goes through.
    catalogo.Limpa();
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_EQ(Destino().at("4"), "1.1.2 10004 69 0");
    // This year's own closed months do not matter to the transport.
    sessao->MesesFechados.fill(true);
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
}

// The next year's March is closed by a closing of 31/03 whose month holds an entry of batch 995:
// 5530 tells to undo that closing as it stands, and no list of entries to type again is written or
// shown (the way's run holds such entries itself).
TEST_F(TransporteTest, AClosedMonthWhoseClosingHasAnAfterClosingEntryNamesIt) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    sessao->AnoAtual = kAno + 1;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    IncluiLancamento(3, 31, 992, 2, 4, 5.0);
    IncluiLancamento(3, 31, 995, 4, 2, 8.0);
    sessao->AnoAtual = kAno;
    ASSERT_TRUE(AbreFonte(*sessao, false));
    Insere(*sessao->TabFechamento, {{C::Fechamento::Empresa, Valor(kEmpresa)},
                                    {C::Fechamento::Ano, Valor(kAno + 1)},
                                    {C::Fechamento::Moeda, Valor(0)},
                                    {C::Fechamento::Meses, Valor("SSSNNNNNNNNN")}});
    VisorRelatorioGuardado visor;
    sessao->VisorErros = &visor;
    sessao->RelogioSistema = RelogioParado();
    catalogo.Limpa();
    EXPECT_FALSE(transporte->TransportaSaldos(destino, true));
    sessao->VisorErros = nullptr;
    sessao->RelogioSistema = nullptr;
    ASSERT_EQ(catalogo.Numeros(), std::vector<int>{5530});
    EXPECT_EQ(MontaTextoMensagem(5530, catalogo.chamadas[0].textos[0], catalogo.chamadas[0].textos[1],
                                 catalogo.chamadas[0].textos[2]),
              MontaTextoMensagem(5530, "2025", "meses 01, 02 e 03"));
    // No list of entries to type again is written or shown.
    EXPECT_TRUE(visor.vistos.empty());
}

// A centre row missing from the next year is added to the account and to its synthetic parents
// (this year's sums have it there too), and listed once, on the account.
TEST_F(TransporteTest, ACentreRowAddedToAnAccountAndItsParentsIsListedOnce) {
    ASSERT_EQ(SomaSinteticas(*sessao), ResultadoSomatoria::Concluida);
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    ASSERT_TRUE(Destino().count("2/01.001")) << "the parents have the row";
    NoDestino("DELETE FROM {Centros} WHERE Centro = '01.001'");
    NoDestino("DELETE FROM {Centros} WHERE Centro = '00.000' AND Código <> 3");
    catalogo.Limpa();
    ASSERT_TRUE(transporte->TransportaSaldos(destino, false));
    EXPECT_EQ(Relatorio(), std::vector<std::string>{"Ano 2025 5342|1.1.1|01.001|40,00"});
    EXPECT_EQ(transporte->CentrosIncluidos, 1);
    const auto d = Destino();
    for (const char* linha : {"1/00.000", "1/01.001", "2/00.000", "2/01.001", "3/00.000", "3/01.001"})
        EXPECT_TRUE(d.count(linha)) << linha;
}

// The temporary chart a first run killed between its commit and the rename left stays beside the
// chart the year got since (by being opened): the next run removes it.
TEST_F(TransporteTest, ATemporaryChartLeftBesideTheYearsChartIsRemoved) {
    ASSERT_TRUE(transporte->TransportaSaldos(destino, true));
    const std::filesystem::path temporario = TemporarioDestino(arquivo);
    std::ofstream(temporario, std::ios::binary) << "restos";
    std::ofstream(temporario.string() + "-journal", std::ios::binary) << "restos";
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_FALSE(std::filesystem::exists(temporario));
    EXPECT_FALSE(std::filesystem::exists(temporario.string() + "-journal"));
    EXPECT_EQ(Destino().at("3"), "1.1.1 10003 130 77");
}

// A chart of 0 bytes (what a first run killed at its first write left) is taken as absent: the
// run works on the temporary chart, nothing is under the year's name until the rename.
TEST_F(TransporteTest, AChartOfZeroBytesIsTakenAsAbsent) {
    std::filesystem::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary);
    bool havia = true;
    transporte->AposAbrirDestino = [&] { havia = std::filesystem::exists(arquivo); };
    EXPECT_TRUE(transporte->TransportaSaldos(destino, true));
    EXPECT_FALSE(havia);
    EXPECT_EQ(Destino().at("3"), "1.1.1 10003 130 77");
}

TEST_F(TransporteTest, TheRunAsksAndEndsWithDone) {
    catalogo.respostas = {RespostaNao};
    EXPECT_EQ(transporte->Executa(destino, false), ResultadoManutencao::Recusado);
    EXPECT_FALSE(std::filesystem::exists(arquivo));
    catalogo.Limpa();
    catalogo.respostas = {RespostaSim};
    EXPECT_EQ(transporte->Executa(destino, false), ResultadoManutencao::Concluido);
    EXPECT_EQ(catalogo.Numeros(), (std::vector<int>{1211, 1190}));
    EXPECT_FALSE(sessao->Fonte.BancoPlano->Exclusivo());
    sessao->DireitosUsuario[kComandoTransporte - 1] = 'C';
    EXPECT_EQ(transporte->Executa(destino, false), ResultadoManutencao::Recusado);
}

}  // namespace
}  // namespace ledra::teste
