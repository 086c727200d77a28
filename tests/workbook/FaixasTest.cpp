/*
 * Covers operations on whole ranges: clearing, inserting and deleting, copying, sorting and
 * searching. Ranges are given as top row, left column, bottom row, right column, and the `Edit`
 * calls take theirs from the current selection. The checks look at what must move along with the
 * cells, such as heights, page breaks and formula references, and at what must stay put outside
 * the range. Several tests run an operation and then its reverse to confirm that the first state
 * returns.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

using namespace ledra::planilha;

TEST(PastaFaixas, ClearKindsValuesOnlyOrValuesAndFormats) {
    Pasta p;
    p.SetSelection(1, 1, 2, 2);
    p.SetFontBold(true);
    p.SetNumberRC(1, 1, 1);
    p.SetNumberRC(2, 2, 2);
    p.SetRowHeight(1, 500);
    // Clearing values leaves the bold style on row 1; the second call, with `LimpaTudo`, takes the
    // style of row 2 away too.
    p.ClearRange(1, 1, 1, 2, LimpaValores);
    EXPECT_EQ(p.TextRC(1, 1), "");
    EXPECT_TRUE(p.EstiloSRC(1, 1, 1).negrito);
    p.ClearRange(2, 1, 2, 2, LimpaTudo);
    EXPECT_EQ(p.TextRC(2, 2), "");
    EXPECT_FALSE(p.EstiloSRC(1, 2, 2).negrito);
    EXPECT_EQ(p.RowHeight(1), 500);  // heights are not cell formats
}

// The range covers over four million positions with just two cells in use. Afterwards the sheet
// stores no cells at all, rather than keeping blank ones.
TEST(PastaFaixas, ClearingTheWholeSheetCostsTheStoredCells) {
    Pasta p;
    p.SetNumberRC(16384, 256, 1);
    p.SetTextRC(1, 1, "a");
    p.ClearRange(1, 1, 16384, 256, LimpaTudo);
    EXPECT_EQ(p.FolhaN(1).NumCelulas(), 0u);
    // out-of-order and out-of-sheet corners are tolerated
    p.SetTextRC(3, 3, "b");
    p.ClearRange(16383, 255, 1, 1, LimpaTudo);
    EXPECT_EQ(p.TextRC(3, 3), "");
}

// Two rows go in at row 3, so what was at row r from 3 on is found at r + 2: value 3 at row 5, the
// height of row 5 at row 7, the hidden row 6 at 8 and the break at 7 at 9. The row extent stays 10
// although values now reach row 12, so a caller who wants them included must raise it. Deleting
// the same two rows undoes the shift.
TEST(PastaFaixas, InsertAndDeleteRowsMoveCellsHeightsAndBreaksButNotExtents) {
    Pasta p;
    p.SetMaxRow(10);
    for (int r = 1; r <= 10; ++r) p.SetNumberRC(r, 1, r);
    p.SetRowHeight(5, 600);
    p.SetRowHidden(6, true);
    p.AddRowPageBreak(7);
    p.SetSelection(3, 1, 4, 1);
    ASSERT_TRUE(p.EditInsert(DeslocaLinhas));
    EXPECT_EQ(p.MaxRow(), 10);
    EXPECT_EQ(p.NumberRC(2, 1), 2);
    EXPECT_EQ(p.TextRC(3, 1), "");
    EXPECT_EQ(p.NumberRC(5, 1), 3);
    EXPECT_EQ(p.NumberRC(12, 1), 10);
    EXPECT_EQ(p.RowHeight(7), 600);
    EXPECT_TRUE(p.RowHidden(8));
    EXPECT_EQ(p.NextRowPageBreak(1), 9);
    p.SetSelection(3, 1, 4, 1);
    ASSERT_TRUE(p.EditDelete(DeslocaLinhas));
    EXPECT_EQ(p.NumberRC(3, 1), 3);
    EXPECT_EQ(p.RowHeight(5), 600);
    EXPECT_EQ(p.NextRowPageBreak(1), 7);
}

// A filled cell in the last row or column has nowhere to go, so the insert returns false before
// anything moves: "x" is still at row 5. Callers must check the result.
TEST(PastaFaixas, InsertThatWouldPushCellsOffTheSheetIsRefused) {
    Pasta p;
    p.SetTextRC(16384, 3, "fim");
    p.SetTextRC(5, 1, "x");
    p.SetSelection(2, 1, 2, 1);
    EXPECT_FALSE(p.EditInsert(DeslocaLinhas));
    EXPECT_EQ(p.TextRC(16384, 3), "fim");
    EXPECT_EQ(p.TextRC(5, 1), "x");
    p.SetTextRC(1, 256, "borda");
    p.SetSelection(1, 10, 1, 10);
    EXPECT_FALSE(p.EditInsert(DeslocaColunas));
    EXPECT_EQ(p.TextRC(1, 256), "borda");
}

TEST(PastaFaixas, ShiftingCellsWithinColumnsOnly) {
    Pasta p;
    for (int r = 1; r <= 4; ++r) p.SetNumberRC(r, 1, r), p.SetNumberRC(r, 2, 10 * r);
    p.SetFormulaLocalRC(6, 3, "SOMA(A1:A4)");
    ASSERT_TRUE(p.InsertRange(1, 2, 1, 2, 1, DeslocaVertical));  // cells of column 1 go down
    EXPECT_EQ(p.TextRC(2, 1), "");
    EXPECT_EQ(p.NumberRC(3, 1), 2);
    EXPECT_EQ(p.NumberRC(2, 2), 20);  // column 2 did not move
    // The insertion fell inside A1:A4, so the range grew to A5 to keep the values 1 to 4, although
    // the formula itself sits in column 3 and did not move.
    EXPECT_EQ(p.FormulaLocalRC(6, 3), "SOMA(A1:A5)");
    ASSERT_TRUE(p.DeleteRange(2, 1, 2, 1, DeslocaVertical));
    EXPECT_EQ(p.NumberRC(2, 1), 2);
    EXPECT_EQ(p.FormulaLocalRC(6, 3), "SOMA(A1:A4)");
    EXPECT_EQ(p.NumberRC(6, 3), 10);
}

TEST(PastaFaixas, CopyBetweenWorkbooksCarriesStylesAndRepeatsTheSource) {
    Pasta origem;
    origem.SetSelection(1, 1, 1, 2);
    origem.SetFontBold(true);
    origem.SetNumberFormat("000");
    origem.SetNumberRC(1, 1, 7);
    origem.SetTextRC(1, 2, "x");
    Pasta destino;
    destino.SetTextRC(2, 1, "apagado");
    // The source is one row and the target four, so the row is repeated four times. The number
    // format and bold come across to the other workbook, which is why 7 shows as "007". Row 5
    // stays empty.
    destino.CopyRange(1, 1, 4, 2, origem, 1, 1, 1, 2);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(destino.TextRC(r, 1), "007");
        EXPECT_TRUE(destino.EstiloSRC(1, r, 2).negrito);
    }
    EXPECT_EQ(destino.TextRC(5, 1), "");
}

TEST(PastaFaixas, CopyAllReplacesTheWholeWorkbookAndStaysIndependent) {
    Pasta a;
    a.SetNumSheets(3);
    a.SetTitle("Lalur.Lur");
    a.SetNumberSRC(3, 2, 2, 4);
    Pasta b;
    b.SetTextRC(1, 1, "velho");
    b.CopyAll(a);
    EXPECT_EQ(b.NumSheets(), 3);
    EXPECT_EQ(b.Title(), "Lalur.Lur");
    EXPECT_EQ(b.NumberSRC(3, 2, 2), 4);
    EXPECT_EQ(b.TextSRC(1, 1, 1), "");
    // Writing to the copy must not reach the source, which still holds 4.
    b.SetNumberSRC(3, 2, 2, 5);
    EXPECT_EQ(a.NumberSRC(3, 2, 2), 4);
}

TEST(PastaFaixas, Sort3PutsEmptyThenPlusBeforeLetters) {
    Pasta p;
    const char* linhas[3][3] = {{"A", "AA=000001", "AAA=000002"}, {"A", "", ""}, {"A", "AA=000001", "+"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.SetTextRC(r + 1, c + 1, linhas[r][c]);
    p.SetTextRC(1, 40, "fica");  // outside the range: stays put
    // Rows 1 to 3 are sorted on columns 1, 2 and 3 in turn. Column 1 is equal throughout; in
    // column 2 the empty cell comes first; the remaining tie is settled by column 3, where "+"
    // precedes "AAA=000002".
    p.Sort3(1, 1, 3, 30, true, 1, 2, 3);
    EXPECT_EQ(p.TextRC(1, 2), "");
    EXPECT_EQ(p.TextRC(2, 3), "+");
    EXPECT_EQ(p.TextRC(3, 3), "AAA=000002");
    EXPECT_EQ(p.TextRC(1, 40), "fica");
}

// Column 2 records each row's first position, which shows whether rows with equal keys swapped. A
// moved formula must read its new row: row 2 goes to row 1 and "B2*10" must act as "B1*10", giving
// 20. Left unchanged, it would read the 4 now in row 2 and give 40.
TEST(PastaFaixas, SortIsStableDescendingAndMovesFormulasWithTheirRow) {
    Pasta p;
    const int chave[] = {2, 1, 2, 1, 3};
    for (int r = 1; r <= 5; ++r) {
        p.SetNumberRC(r, 1, chave[r - 1]);
        p.SetNumberRC(r, 2, r);  // original order
        p.SetFormulaLocalRC(r, 3, "B" + std::to_string(r) + "*10");
    }
    p.Sort(1, 1, 5, 3, true, 1);
    int esperado[] = {2, 4, 1, 3, 5};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(p.NumberRC(r, 2), esperado[r - 1]);
        EXPECT_EQ(p.NumberRC(r, 3), esperado[r - 1] * 10);
    }
    // A negative key number sorts downwards on that column.
    p.Sort(1, 1, 5, 3, true, -1);
    int desc[] = {5, 1, 3, 2, 4};  // equal keys keep their order
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(p.NumberRC(r, 2), desc[r - 1]);
}

TEST(PastaFaixas, SortNumbersBeforeTextsIgnoringCase) {
    Pasta p;
    p.SetTextRC(1, 1, "beta");
    p.SetTextRC(2, 1, "Alfa");
    p.SetNumberRC(3, 1, 10);
    p.SetTextRC(4, 1, "-x");
    // The range includes the unused row 5, and its empty cell sorts ahead of the number 10 and the
    // texts.
    p.Sort(1, 1, 5, 1, true, 1);
    EXPECT_EQ(p.TextRC(1, 1), "");
    EXPECT_EQ(p.TextRC(2, 1), "10");
    EXPECT_EQ(p.TextRC(3, 1), "-x");
    EXPECT_EQ(p.TextRC(4, 1), "Alfa");
    EXPECT_EQ(p.TextRC(5, 1), "beta");
}

TEST(PastaFaixas, SortByColumns) {
    Pasta p;
    p.SetNumberRC(1, 1, 3), p.SetNumberRC(1, 2, 1), p.SetNumberRC(1, 3, 2);
    p.SetTextRC(2, 1, "c"), p.SetTextRC(2, 2, "a"), p.SetTextRC(2, 3, "b");
    // With `false` the columns are moved and the key is a row: 3, 1, 2 in row 1 reorder "c", "a",
    // "b" to "a", "b", "c".
    p.Sort(1, 1, 2, 3, false, 1);
    EXPECT_EQ(p.TextRC(2, 1), "a");
    EXPECT_EQ(p.TextRC(2, 2), "b");
    EXPECT_EQ(p.TextRC(2, 3), "c");
}

// The number before `n` is the search mode. Mode 2 needs the whole cell to match, so
// "01.0011.1.10" is not a hit; mode 0 accepts part of a text and ignores case, so the same search
// finds two. Mode 1 respects case, and "caixa" no longer finds "Caixa Geral". The count starts
// afresh on each call, and the callback may be null when just the count is wanted.
TEST(PastaFaixas, FindModes) {
    Pasta p;
    p.SetTextRC(1, 1, "01.0011.1.10");
    p.SetTextRC(2, 1, "01.0011.1.1");
    p.SetTextRC(3, 2, "Caixa Geral");
    p.SetNumberRC(4, 1, 1234.5);
    p.SetSelection(4, 1, 4, 1);
    p.SetNumberFormat("#,##0.00");
    std::vector<std::pair<int, int>> hits;
    auto guarda = [&](int, int r, int c, bool&) { hits.emplace_back(r, c); };
    long n = 0;
    EXPECT_TRUE(p.Find("01.0011.1.1", 1, 1, 1, 16384, 256, 2, n, guarda));
    EXPECT_EQ(n, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], std::make_pair(2, 1));
    hits.clear();
    p.Find("01.0011.1.1", 1, 1, 1, 16384, 256, 8, n, guarda);
    EXPECT_EQ(n, 1);
    p.Find("01.0011.1.1", 1, 1, 1, 16384, 256, 0, n, guarda);
    EXPECT_EQ(n, 2);
    p.Find("caixa", 1, 1, 1, 100, 100, 0, n, nullptr);
    EXPECT_EQ(n, 1);
    p.Find("caixa", 1, 1, 1, 100, 100, 1, n, nullptr);
    EXPECT_EQ(n, 0);
    p.Find("1.234,50", 1, 1, 1, 100, 100, 2, n, nullptr);  // compares the text as shown
    EXPECT_EQ(n, 1);
}

// The callback keeps 100 rows and asks to stop on hit 101. `Find` then returns false, so a caller
// that stops on purpose must not treat that result as "nothing found".
TEST(PastaFaixas, FindStopEndsAsAFailure) {
    Pasta p;
    for (int r = 1; r <= 300; ++r) p.SetTextRC(r, 1, "item");
    std::vector<int> guardados;
    long n = 0;
    bool ok = p.Find("item", 1, 1, 1, 16384, 256, 0, n, [&](int, int r, int, bool& parar) {
        if (guardados.size() == 100) parar = true;
        else guardados.push_back(r);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(guardados.size(), 100u);
    EXPECT_EQ(guardados.front(), 1);
}
