/*
 * Checks the two loaders that turn an account's current row into month-by-month arrays in the
 * session: CarregaMesesConta for the chart row, ValoresCentro for the cost centre row. A test
 * writes fields with Mes and the Define helpers, calls Posiciona to make the rows current, runs a
 * loader and reads the arrays. Both loaders fill the same arrays, so results have to be checked or
 * copied before the next load. The return value tells whether there is something to show, by a
 * different rule in each loader.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/Saldos.h"
#include "data/CamposTabelas.h"
#include "data/CatalogoTabelas.h"
#include "support/ContabilTeste.h"

namespace campos = ledra::db::campos;

namespace ledra {
namespace {

using db::Valor;
using teste::ContabilTeste;

// One chart row and one centre row of the same account, written field by field.
class SaldosTest : public ContabilTeste {
protected:
    long conta = 0;
    void SetUp() override {
        ContabilTeste::SetUp();
        // The centre row is keyed by the code Conta returns, so the account comes first. Tests
        // that never set Natureza count on credits raising this account's balance.
        conta = Conta("1.1.01", "A", "C", "S");
        Centro(conta, "00.000");
    }
    // Puts both recordsets on the account's rows (the loaders read the current rows).
    void Posiciona() {
        Plano(conta, campos::Plano::Codigo);
        CentroValor(conta, "00.000", campos::SaldoCentros::Codigo);
    }
    // Omitted amounts are written as zero, so a new call for a month replaces all four of its
    // columns. One call writes to one table only.
    void Mes(int m, double deb, double cred, double apur = 0, double prev = 0, bool centro = false) {
        const int b = centro ? db::PosicaoMesSaldoCentros(m, db::ColunaMes::Debito)
                             : db::PosicaoMesPlano(m, db::ColunaMes::Debito);
        auto def = [&](int campo, double v) {
            if (centro) DefineCentro(conta, "00.000", campo, Valor(v));
            else DefinePlano(conta, campo, Valor(v));
        };
        // A month's columns lie side by side from the debit on: credit, closing amount, forecast.
        // Both tables must keep this order.
        def(b, deb);
        def(b + 1, cred);
        def(b + 2, apur);
        def(b + 3, prev);
    }
    std::array<std::array<double, 13>, 6> Arrays() const {
        return {s.SaldoAcumuladoMes, s.DebitoMes, s.CreditoMes, s.SaldoMes, s.PrevistoMes, s.MovimentoMes};
    }
};

TEST_F(SaldosTest, NatureOrdersTheSidesAndTheBalanceCarriesTheOpening) {
    struct Caso {
        const char* natureza;
        double movimento, saldo;
    };
    // Nature C counts credit less debit: 100 - 30 = 70, and 50 + 70 = 120. Nature D counts the
    // reverse: -70, and 50 - 70 = -20. Only the chart row is given the nature, yet the centre
    // loader has to follow it too.
    for (const Caso& c : {Caso{"C", 70, 120}, Caso{"D", -70, -20}}) {
        SCOPED_TRACE(c.natureza);
        DefinePlano(conta, campos::Plano::Natureza, Valor(c.natureza));
        DefinePlano(conta, campos::Plano::SaldoInicial, Valor(50.0));
        DefineCentro(conta, "00.000", campos::SaldoCentros::SaldoInicial, Valor(50.0));
        Mes(1, 30, 100);
        Mes(1, 30, 100, 0, 0, true);
        Posiciona();
        for (bool centro : {false, true}) {
            EXPECT_TRUE(centro ? ValoresCentro(s, 1) : CarregaMesesConta(s, 1));
            EXPECT_DOUBLE_EQ(s.MovimentoMes[1], c.movimento);
            EXPECT_DOUBLE_EQ(s.SaldoAcumuladoMes[0], 50);
            EXPECT_DOUBLE_EQ(s.SaldoAcumuladoMes[1], c.saldo);
            EXPECT_DOUBLE_EQ(s.DebitoMes[1], 30);
            EXPECT_DOUBLE_EQ(s.CreditoMes[1], 100);
        }
    }
}

TEST_F(SaldosTest, LastMonthZeroIsTwelveAndLaterMonthsAreZero) {
    for (int m = 1; m <= 12; ++m) Mes(m, m * 10.0, m, m * 0.5, m * 2.0);
    Posiciona();
    CarregaMesesConta(s, 0);
    const auto todos = Arrays();
    CarregaMesesConta(s, 12);
    EXPECT_EQ(Arrays(), todos);
    // Above 12 reads no field past December.
    CarregaMesesConta(s, 20);
    EXPECT_EQ(Arrays(), todos);

    // The earlier loads left all twelve months filled, so zeros from April on show that the loader
    // clears the months it does not read.
    CarregaMesesConta(s, 3);
    const auto tres = Arrays();
    for (const auto& a : tres)
        for (int m = 4; m <= 12; ++m) EXPECT_EQ(a[static_cast<size_t>(m)], 0) << m;
    EXPECT_DOUBLE_EQ(s.DebitoMes[3], 30);
    EXPECT_DOUBLE_EQ(s.PrevistoMes[3], 6);
    EXPECT_DOUBLE_EQ(s.SaldoMes[2], 1);

    // The centre loader clears the same months.
    ValoresCentro(s, 0);
    ValoresCentro(s, 2);
    EXPECT_EQ(s.DebitoMes[3], 0);
}

TEST_F(SaldosTest, WhatCountsAsSomethingToShow) {
    struct Caso {
        const char* nome;
        const char* numero;
        double abertura, debito1, credito1;
        bool plano, centro;
    };
    // The chart answers fit a total that must be above zero: 10 and -10 cancel out and give false.
    // The centre loader accepts a month's amount of either sign, but a negative opening balance
    // does not count for it either.
    const std::vector<Caso> casos = {
        {"nothing", "1.1.01", 0, 0, 0, false, false},
        {"only a negative opening balance", "1.1.01", -5, 0, 0, false, false},
        {"a positive opening balance", "1.1.01", 5, 0, 0, true, true},
        {"top account of a group without values", "1", 0, 0, 0, true, false},
        {"a debit of -10 and nothing else", "1.1.01", 0, -10, 0, false, true},
        {"a debit of 10 and a credit of -10", "1.1.01", 0, 10, -10, false, true},
        {"a credit", "1.1.01", 0, 0, 3, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DefinePlano(conta, campos::Plano::Conta, Valor(c.numero));
        DefinePlano(conta, campos::Plano::SaldoInicial, Valor(c.abertura));
        DefineCentro(conta, "00.000", campos::SaldoCentros::SaldoInicial, Valor(c.abertura));
        Mes(1, c.debito1, c.credito1);
        Mes(1, c.debito1, c.credito1, 0, 0, true);
        Posiciona();
        EXPECT_EQ(CarregaMesesConta(s, 12), c.plano);
        EXPECT_EQ(ValoresCentro(s, 12), c.centro);
    }
}

TEST_F(SaldosTest, ClosingAmountAloneShowsAsMovementButNotInTheBalance) {
    DefinePlano(conta, campos::Plano::SaldoInicial, Valor(10.0));
    Mes(1, 5, 25);
    Mes(2, 0, 0, 40);
    Posiciona();
    // Month 1 gives 10 + 25 - 5 = 30. The 40 of month 2 shows in its movement, while the running
    // balance stays at 30 instead of reaching 70.
    CarregaMesesConta(s, 2);
    EXPECT_DOUBLE_EQ(s.MovimentoMes[2], 40);
    EXPECT_DOUBLE_EQ(s.SaldoMes[2], 40);
    EXPECT_DOUBLE_EQ(s.SaldoAcumuladoMes[1], 30);
    EXPECT_DOUBLE_EQ(s.SaldoAcumuladoMes[2], 30);
}

TEST_F(SaldosTest, ChartBalanceIsRoundedAgainEachMonthTheCentreBalanceIsNot) {
    DefinePlano(conta, campos::Plano::SaldoInicial, Valor(0.1));
    DefineCentro(conta, "00.000", campos::SaldoCentros::SaldoInicial, Valor(0.1));
    Mes(1, 0, 0.2);
    Mes(1, 0, 0.2, 0, 0, true);
    Posiciona();
    CarregaMesesConta(s, 1);
    // Exact comparison is needed: 0.1 + 0.2 in doubles is slightly above 0.3, and EXPECT_DOUBLE_EQ
    // would accept both results as equal.
    EXPECT_EQ(s.SaldoAcumuladoMes[1], 0.3);
    ValoresCentro(s, 1);
    EXPECT_EQ(s.SaldoAcumuladoMes[1], 0.2 + 0.1);
    EXPECT_NE(s.SaldoAcumuladoMes[1], 0.3);
}

TEST_F(SaldosTest, UnknownNatureKeepsTheOpeningBalanceButCopiesTheColumns) {
    DefinePlano(conta, campos::Plano::Natureza, Valor("X"));
    DefinePlano(conta, campos::Plano::SaldoInicial, Valor(7.0));
    Mes(1, 30, 100, 2, 9);
    Posiciona();
    EXPECT_TRUE(CarregaMesesConta(s, 1));  // the opening balance
    EXPECT_DOUBLE_EQ(s.DebitoMes[1], 30);
    EXPECT_DOUBLE_EQ(s.PrevistoMes[1], 9);
    // Nature C would have given 7 + 100 - 30 = 77.
    EXPECT_DOUBLE_EQ(s.SaldoAcumuladoMes[1], 7);
    EXPECT_DOUBLE_EQ(s.MovimentoMes[1], 2);  // both sides count as zero: the closing amount shows
}

TEST_F(SaldosTest, NullFieldsAndNoCurrentRowCountAsZero) {
    DefinePlano(conta, campos::Plano::SaldoInicial, Valor());
    DefinePlano(conta, teste::DebPlano(1), Valor());
    DefinePlano(conta, campos::Plano::Natureza, Valor());
    Posiciona();
    EXPECT_FALSE(CarregaMesesConta(s, 12));
    EXPECT_EQ(s.SaldoAcumuladoMes[0], 0);

    Mes(1, 4, 9);
    Posiciona();
    CarregaMesesConta(s, 12);
    // Makes sure the arrays hold something, so the zeros checked below come from the load without
    // a row.
    ASSERT_NE(s.CreditoMes[1], 0);
    // A seek that finds nothing leaves no current row: everything reads as zero.
    s.Fonte.TabPlano->Index("PrimaryKey");
    s.Fonte.TabPlano->Seek("=", {Valor(999L)});
    EXPECT_FALSE(CarregaMesesConta(s, 12));
    for (const auto& a : Arrays())
        for (double v : a) EXPECT_EQ(v, 0);
    EXPECT_FALSE(CarregaMesesConta(s, 12, nullptr));
}

}  // namespace
}  // namespace ledra
