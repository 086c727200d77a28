/*
 * Checks the debit and credit totals of batches and the status drawn from them. Entries are stored
 * without covers, then summed for one batch and for a whole month, and the two ways must agree.
 * The status rule gets its totals directly and needs no stored rows.
 */
#include <gtest/gtest.h>

#include "LotesTeste.h"
#include "entries/TotaisLote.h"

namespace ledra::teste {
namespace {

using TotaisLoteTest = LotesTeste;

TEST_F(TotaisLoteTest, SideCodesAddToTheirTotalsAndMarkedEntriesCountNothing) {
    Lanca(3, 1, 5, "A", 100.0);
    Lanca(3, 2, 5, "D", 10.004);
    Lanca(3, 2, 5, "D", 10.004);      // the sum is rounded, not each entry: 20.008 -> 20.01
    Lanca(3, 3, 5, "C", 7.5);
    Lanca(3, 3, 5, "X", 1000.0);      // another side code adds nothing
    Lanca(3, 4, 5, "D", 500.0, "S");  // marked for deletion
    Lanca(3, 4, 6, "D", 1.0);         // another batch
    Lanca(4, 4, 5, "D", 1.0);         // another month
    // Code "A" counts on both sides: debit is 100 + 20.008 = 120.008, rounded to 120.01, and
    // credit is 100 + 7.5. Rounding each entry first would give 120.00.
    const TotaisLote t = SomaLote(*sessao, 3, 5);
    EXPECT_DOUBLE_EQ(t.Debito, 120.01);
    EXPECT_DOUBLE_EQ(t.Credito, 107.5);

    const auto mes = SomaLotesMes(*sessao, 3);
    ASSERT_EQ(mes.size(), 2u);
    EXPECT_DOUBLE_EQ(mes.at(5).Debito, t.Debito);
    EXPECT_DOUBLE_EQ(mes.at(5).Credito, t.Credito);
    EXPECT_DOUBLE_EQ(mes.at(6).Debito, 1.0);
    EXPECT_DOUBLE_EQ(mes.at(6).Credito, 0.0);
}

TEST_F(TotaisLoteTest, BatchWhoseEntriesAreAllMarkedSumsToZero) {
    Lanca(3, 1, 8, "A", 50.0, "S");
    const TotaisLote t = SomaLote(*sessao, 3, 8);
    EXPECT_EQ(t.Debito, 0.0);
    EXPECT_EQ(t.Credito, 0.0);
    // The lookup throws for an absent batch, so a batch with only marked entries must still appear
    // in the month's result, with zero totals.
    EXPECT_EQ(SomaLotesMes(*sessao, 3).at(8).Debito, 0.0);
    EXPECT_EQ(SomaLote(*sessao, 3, 9).Debito, 0.0);  // no entry at all
}

TEST_F(TotaisLoteTest, StatusRule) {
    struct Caso {
        double debito, credito, controle;
        bool opcao10;
        const char* situacao;
    } casos[] = {
        {0, 0, 0, false, "F"},        {0, 0, 0, true, "F"},         {0, 0, 15, true, "A"},
        {0, 0, 15, false, "F"},       {100, 100, 90, false, "F"},   {100, 100, 90, true, "A"},
        {100, 100, 100.004, true, "F"}, {100, 60, 100, false, "A"}, {100, 60, 100, true, "A"},
    };
    // Equal totals of 100 against a control of 90 give "F" with option 10 off and "A" with it on;
    // 100.004 still matches, being equal to the cent.
    for (const Caso& c : casos) {
        sessao->Opcionais[10] = c.opcao10;
        EXPECT_EQ(SituacaoLote(*sessao, {c.debito, c.credito}, c.controle), c.situacao)
            << c.debito << " " << c.credito << " " << c.controle << " " << c.opcao10;
    }
}

}  // namespace
}  // namespace ledra::teste
