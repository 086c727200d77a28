/*
 * Tests the formulas held in cells: how they are parsed, computed, and rewritten when rows or
 * columns move. A formula is stored with `SetFormulaLocalRC` in the local notation, with `;`
 * between arguments and a decimal comma, and its value is asked for later through the number or
 * text reads. Inputs are therefore often changed after the formula is set, to prove that the next
 * read is up to date. Errors show up as cell text such as "#REF!", while a formula that cannot be
 * parsed throws.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

using namespace ledra::planilha;

TEST(PastaFormulas, LalurRoundsAndRecomputesAfterAChange) {
    Pasta p;
    p.SetNumberRC(20, 4, 500);
    p.SetActiveCell(21, 4);
    p.FormatPercent();
    p.SetNumberRC(21, 4, 0.3);
    p.SetFormulaLocalRC(22, 4, "arred(D21*D20;2)");
    p.SetFormulaLocalRC(24, 4, "D20-D22");
    EXPECT_EQ(p.NumberRC(22, 4), 150);
    EXPECT_EQ(p.NumberRC(24, 4), 350);
    EXPECT_EQ(p.FormulaLocalRC(22, 4), "ARRED(D21*D20;2)");
    EXPECT_EQ(p.EntryRC(22, 4), "=ARRED(D21*D20;2)");
    p.SetNumberRC(21, 4, 0.2);
    EXPECT_EQ(p.NumberRC(22, 4), 100);
    EXPECT_EQ(p.NumberRC(24, 4), 400);
}

TEST(PastaFormulas, SumOfARowFollowsInsertedRowsAbove) {
    Pasta p;
    for (int c = 6; c <= 18; ++c) p.SetNumberRC(12, c, c);
    p.SetFormulaLocalRC(12, 19, "SOMA(F12:R12)");
    // The values 6 to 18 add up to 156; replacing the 6 by 100 gives 250.
    EXPECT_EQ(p.NumberRC(12, 19), 156);
    p.SetNumberRC(12, 6, 100);
    EXPECT_EQ(p.NumberRC(12, 19), 250);
    // Two rows go in above, so the formula moves from row 12 to 14 and its references move with
    // it.
    p.SetSelection(5, 1, 6, 1);
    ASSERT_TRUE(p.EditInsert(DeslocaLinhas));
    EXPECT_EQ(p.FormulaLocalRC(14, 19), "SOMA(F14:R14)");
    EXPECT_EQ(p.NumberRC(14, 19), 250);
    EXPECT_EQ(p.TextRC(12, 19), "");
}

TEST(PastaFormulas, ColumnSumGrowsWithARowInsertedInside) {
    Pasta p;
    for (int r = 2; r <= 58; ++r) p.SetNumberRC(r, 3, 1);
    p.SetFormulaLocalRC(59, 3, "soma(C2:C58)");
    EXPECT_EQ(p.NumberRC(59, 3), 57);
    p.SetSelection(10, 1, 10, 1);
    // Row 10 lies inside C2:C58, so the range grows by one row. The 57 ones plus the 5 written
    // into the new row give 62.
    ASSERT_TRUE(p.EditInsert(DeslocaLinhas));
    EXPECT_EQ(p.FormulaLocalRC(60, 3), "SOMA(C2:C59)");
    p.SetNumberRC(10, 3, 5);
    EXPECT_EQ(p.NumberRC(60, 3), 62);
    // deleting rows shrinks it again; deleting all of it leaves an error
    ASSERT_TRUE(p.DeleteRange(10, 1, 11, 256, DeslocaLinhas));
    EXPECT_EQ(p.FormulaLocalRC(58, 3), "SOMA(C2:C57)");
    EXPECT_EQ(p.NumberRC(58, 3), 56);
    // With every row of the range deleted there is nothing left to point at; the reference turns
    // into an error instead of sliding to neighbouring cells.
    ASSERT_TRUE(p.DeleteRange(2, 1, 57, 256, DeslocaLinhas));
    EXPECT_EQ(p.FormulaLocalRC(2, 3), "SOMA(#REF!)");
    EXPECT_EQ(p.TextRC(2, 3), "#REF!");
}

// Column letters have no zero digit: 52 is 1 * 26 + 26, hence "AZ", and 53 starts "BA". The last
// column, 256, is 9 * 26 + 22, hence "IV".
TEST(PastaFormulas, ColumnLettersAndWideSums) {
    EXPECT_EQ(LetrasColuna(1), "A");
    EXPECT_EQ(LetrasColuna(27), "AA");
    EXPECT_EQ(LetrasColuna(52), "AZ");
    EXPECT_EQ(LetrasColuna(53), "BA");
    EXPECT_EQ(LetrasColuna(60), "BH");
    EXPECT_EQ(LetrasColuna(256), "IV");
    Pasta p;
    for (int r = 2; r <= 4; ++r) p.SetNumberRC(r, 27, r);
    p.SetFormulaLocalRC(5, 27, "soma(AA2:AA4)");
    EXPECT_EQ(p.NumberRC(5, 27), 9);
}

TEST(PastaFormulas, TemplateRowCopiedKeepsFormatsAndShiftsFormulas) {
    Pasta p;
    p.SetNumSheets(2);
    p.SetSheet(1);
    p.SetSelection(2, 6, 2, 19);
    p.SetNumberFormat("#,##0.00");
    p.SetFontBold(true);
    p.SetFormulaLocalRC(2, 19, "SOMA(F2:R2)");
    for (int linha = 12; linha <= 14; ++linha) {
        // Row 2 of sheet 1 serves as the pattern for rows 12 to 14 of sheet 2. The copied formula
        // shifts by the distance moved, so F2:R2 becomes F12:R12 in the first copy. The values are
        // written afterwards and take on the copied format.
        p.CopyRangeEx(2, linha, 1, linha, 19, p, 1, 2, 1, 2, 19);
        for (int c = 6; c <= 18; ++c) p.SetNumberSRC(2, linha, c, 1.5);
    }
    p.SetSheet(2);
    EXPECT_EQ(p.FormulaLocalRC(12, 19), "SOMA(F12:R12)");
    EXPECT_EQ(p.FormulaLocalRC(14, 19), "SOMA(F14:R14)");
    // Thirteen columns of 1.5 give 19.5, shown with the two decimals copied from the pattern row.
    EXPECT_EQ(p.TextRC(13, 19), "19,50");
    EXPECT_TRUE(p.EstiloSRC(2, 13, 7).negrito);
    EXPECT_EQ(p.EstiloSRC(2, 13, 7).formato, "#,##0.00");
    // Within one workbook a copy reuses the style id instead of adding a new style.
    EXPECT_EQ(p.EstiloIdSRC(2, 14, 19), p.EstiloIdSRC(1, 2, 19));
}

TEST(PastaFormulas, RunningResultWithAnEmptyHeadingCell) {
    // row 15 holds "G15-F15" and "I14+H15"; column 9 of the heading row is empty
    Pasta p;
    p.SetTextRC(14, 1, "Conta");
    p.SetNumberRC(15, 6, 30);
    p.SetNumberRC(15, 7, 100);
    p.SetFormulaLocalRC(15, 8, "G15-F15");
    p.SetFormulaLocalRC(15, 9, "I14+H15");
    // The empty I14 counts as 0, so the first row of a running total can use the same formula as
    // the rest: 0 + (100 - 30) = 70.
    EXPECT_EQ(p.NumberRC(15, 9), p.NumberRC(15, 8));
    EXPECT_EQ(p.NumberRC(15, 9), 70);
}

// The unrounded parts 33.3333333333, 33.3333333333 and 33.33 add up to about 99.9967, which rounds
// to 100.00 and leaves nothing over. Once all three are 33.33 the sum is 99.99, and 0.01 remains.
TEST(PastaFormulas, SplitSheetRoundsAndLeavesTheRemainder) {
    Pasta p;
    for (int c = 1; c <= 3; ++c) {
        p.SetNumberRC(1, c, c == 1 ? 100 : 33.3333333333);
    }
    p.SetNumberRC(1, 4, 33.33);
    p.SetFormulaLocalRC(2, 1, "ARRED(SOMA(B1:D1);2)");
    p.SetFormulaLocalRC(3, 1, "A1-A2");
    p.SetSelection(2, 1, 3, 1);
    p.SetNumberFormat("#,##0.00");
    EXPECT_EQ(p.TextRC(2, 1), "100,00");
    EXPECT_EQ(p.TextRC(3, 1), "0,00");
    p.SetNumberRC(1, 2, 33.33);
    p.SetNumberRC(1, 3, 33.33);
    EXPECT_EQ(p.TextRC(2, 1), "99,99");
    EXPECT_EQ(p.TextRC(3, 1), "0,01");
}

TEST(PastaFormulas, BatchSituationWithAbs) {
    // total 100, debits 90, credits 70
    Pasta p;
    p.SetNumberRC(1, 2, 100);
    p.SetNumberRC(3, 2, 90);
    p.SetNumberRC(4, 2, 70);
    p.SetFormulaLocalRC(6, 2, "B1-B3");
    p.SetFormulaLocalRC(7, 2, "B1-B4");
    // 10 - 30 is -20, so the result of 20 depends on `ABS`.
    p.SetFormulaLocalRC(9, 2, "ABS(B6-B7)");
    EXPECT_EQ(p.NumberRC(6, 2), 10);
    EXPECT_EQ(p.NumberRC(7, 2), 30);
    EXPECT_EQ(p.NumberRC(9, 2), 20);
}

// The cases share A1 = 5 and B1 = "abc". `SE` without a third argument gives 0 when the condition
// fails, and text comparison ignores case. 10% counts as 0.1, so 2^3+10% is 8.1. A text literal
// passed to `SOMA` is an error, unlike a text found through a reference.
TEST(PastaFormulas, ConditionsComparisonsAndLiterals) {
    Pasta p;
    p.SetNumberRC(1, 1, 5);
    p.SetTextRC(1, 2, "abc");
    struct Caso {
        const char* formula;
        const char* texto;
    } casos[] = {
        {"SE(A1>3;1;2)", "1"},
        {"SE(A1<=3;1;2)", "2"},
        {"SE(A1<>5;1)", "0"},
        {"SE(B1=\"ABC\";\"sim\";\"não\")", "sim"},
        {"2^3+10%", "8,1"},
        {"-A1*2", "-10"},
        {"1,5*2", "3"},
        {"A1/0", "#DIV/0!"},
        {"B1+1", "#VALOR!"},
        {"SOMA(A1;B1;3)", "8"},  // a text in a reference is passed over
        {"SOMA(\"abc\";1)", "#VALOR!"},
        {"SOMA(A1:B1;3)", "8"},
        {"(A1+1)*2", "12"},
        {"$A$1+A1", "10"},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.formula);
        p.SetFormulaLocalRC(3, 3, c.formula);
        EXPECT_EQ(p.TextRC(3, 3), c.texto);
    }
}

// Among the rejected inputs are the English `SUM`, references to other sheets or files, row 0,
// column IW (257, one past the last), wrong argument counts and a number too large for a double.
TEST(PastaFormulas, OnlyTheLocalWhitelistIsAccepted) {
    Pasta p;
    for (const char* f : {"SUM(A1:A2)", "CALL(\"x\")", "A1+", "SOMA(A1", "[arquivo]A1", "Plan2!A1", "A0", "IW1", "\"abc",
                          "ARRED(1)", "SE(1;2;3;4)", "", "=", "A1:B2:C3", "1e999"}) {
        SCOPED_TRACE(f);
        EXPECT_THROW(p.SetFormulaLocalRC(1, 1, f), ErroFormula);
    }
    // Two hundred nested parentheses are valid arithmetic but deeper than the parser accepts; the
    // limit keeps nesting from using up the stack.
    std::string profunda(200, '(');
    profunda += "1" + std::string(200, ')');
    EXPECT_THROW(p.SetFormulaLocalRC(1, 1, profunda), ErroFormula);
    // A rejected formula leaves the cell as it was, here still empty.
    EXPECT_EQ(p.TipoSRC(1, 1, 1), TipoCelula::Vazia);
}

// Three kinds of cycle are covered: a cell reading itself, two cells reading each other, and a sum
// whose range contains its own cell.
TEST(PastaFormulas, CyclesGiveAnErrorAndNeverLoop) {
    Pasta p;
    p.SetFormulaLocalRC(1, 1, "A1+1");
    EXPECT_EQ(p.TextRC(1, 1), "#CICLO!");
    p.SetFormulaLocalRC(2, 1, "B2");
    p.SetFormulaLocalRC(2, 2, "A2");
    EXPECT_TRUE(p.ValorSRC(1, 2, 1).EhErro());
    EXPECT_TRUE(p.ValorSRC(1, 2, 2).EhErro());
    p.SetFormulaLocalRC(3, 1, "SOMA(A3:A10)");
    EXPECT_TRUE(p.ValorSRC(1, 3, 1).EhErro());
    // breaking the cycle brings values back
    p.SetNumberRC(2, 2, 4);
    EXPECT_EQ(p.NumberRC(2, 1), 4);
}

// Each row depends on the row above, 16384 cells deep, so evaluation that recursed once per cell
// could run out of stack. The value starts at 1 and gains 1 per row, ending at 16384.
TEST(PastaFormulas, LongChainsEvaluateWithoutExhaustingTheStack) {
    Pasta p;
    p.SetNumberRC(1, 1, 1);
    for (int r = 2; r <= 16384; ++r) p.SetFormulaLocalRC(r, 1, "A" + std::to_string(r - 1) + "+1");
    EXPECT_EQ(p.NumberRC(16384, 1), 16384);
    // and the other way round: each row reads the row below
    for (int r = 1; r < 16384; ++r) p.SetFormulaLocalRC(r, 2, "B" + std::to_string(r + 1) + "+1");
    p.SetNumberRC(16384, 2, 0);
    EXPECT_EQ(p.NumberRC(1, 2), 16383);
}

TEST(PastaFormulas, ReferencesCopiedOffTheSheetGiveRefError) {
    Pasta p;
    p.SetFormulaLocalRC(2, 2, "A1*2");
    // Moving from B2 to A1 shifts the reference up one row and left one column, from A1 to a place
    // off the grid.
    p.CopyRange(1, 1, 1, 1, p, 2, 2, 2, 2);
    EXPECT_EQ(p.FormulaLocalRC(1, 1), "#REF!*2");
    EXPECT_EQ(p.TextRC(1, 1), "#REF!");
}

TEST(PastaFormulas, ColumnInsertAndDeleteMoveReferences) {
    Pasta p;
    p.SetNumberRC(1, 2, 10);
    p.SetFormulaLocalRC(1, 5, "B1*2");
    p.SetSelection(1, 1, 1, 1);
    ASSERT_TRUE(p.EditInsert(DeslocaColunas));
    EXPECT_EQ(p.FormulaLocalRC(1, 6), "C1*2");
    EXPECT_EQ(p.NumberRC(1, 6), 20);
    // After the insert, column 3 is the one the formula reads. Deleting it breaks the reference,
    // while the formula itself moves back to column 5.
    p.SetSelection(1, 3, 1, 3);
    ASSERT_TRUE(p.EditDelete(DeslocaColunas));
    EXPECT_EQ(p.FormulaLocalRC(1, 5), "#REF!*2");
}

TEST(PastaFormulas, RecalcComputesEveryFormula) {
    Pasta p;
    p.SetNumSheets(2);
    p.SetNumberSRC(2, 1, 1, 3);
    p.SetSheet(2);
    p.SetFormulaLocalRC(2, 1, "A1*A1");
    p.Recalc();
    // A cell records the sheet version it was computed for. Equal versions show that `Recalc` did
    // the work itself, before any read asked for the value.
    EXPECT_EQ(p.FolhaN(2).Busca(2, 1)->versao, p.FolhaN(2).versao);
    EXPECT_EQ(p.NumberSRC(2, 2, 1), 9);
}
