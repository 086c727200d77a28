/*
 * Exercises a workbook object through its public calls: writing cells as text, number or typed
 * entry, then reading them back as shown text, number or re-editable entry. A fresh `Pasta` is
 * built in each test, so nothing carries over between tests; within a test the order matters,
 * because formatting calls act on the selection or active cell set just before them. Row and
 * column numbers start at 1, and calls with `SRC` in their names take the sheet number first. The
 * later tests cover sheet limits, sizes, shared styles and the notices sent to observers.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

using namespace ledra::planilha;

TEST(PastaCelulas, EmptyCellReadsEmptyAndZero) {
    Pasta p;
    EXPECT_EQ(p.TextRC(5, 5), "");
    EXPECT_EQ(p.NumberRC(5, 5), 0);
    EXPECT_EQ(p.EntryRC(5, 5), "");
    EXPECT_EQ(p.FormulaLocalRC(5, 5), "");
}

// Text written with `SetTextRC` stays text even when it looks like a number or a date. The
// conversion happens only when the number is read: "001" gives 1, "15/03/2024" gives the day
// serial 45366, and "Caixa" gives 0 instead of failing.
TEST(PastaCelulas, TextWriteKeepsTextAndNumberReadUsesNarrowRule) {
    Pasta p;
    p.SetTextRC(1, 1, "001");
    p.SetTextRC(2, 1, "15/03/2024");
    p.SetTextRC(3, 1, "Caixa");
    p.SetTextRC(4, 1, "00123");
    EXPECT_EQ(p.TextRC(1, 1), "001");
    EXPECT_EQ(p.NumberRC(1, 1), 1);
    EXPECT_EQ(p.NumberRC(2, 1), 45366);
    EXPECT_EQ(p.TextRC(2, 1), "15/03/2024");
    EXPECT_EQ(p.NumberRC(3, 1), 0);
    EXPECT_EQ(p.TextRC(4, 1), "00123");
    EXPECT_EQ(p.TipoSRC(1, 4, 1), TipoCelula::Texto);
}

// A typed entry becomes a number only in a few plain shapes: digits, a decimal comma, or a real
// dd/mm/yyyy date. "1.234,50" stays text because of its grouping point, and "31/02/2024" because
// that day does not exist. One leading apostrophe forces text and is dropped from `TextRC` but
// given back by `EntryRC`, so "''x" shows as "'x".
TEST(PastaCelulas, EntryParsingIsNarrow) {
    struct Caso {
        const char* entrada;
        TipoCelula tipo;
        const char* texto;  // TextRC afterwards
        double numero;
        const char* entradaLida;
    };
    const Caso casos[] = {
        {"'10", TipoCelula::Texto, "10", 10, "'10"},
        {"10", TipoCelula::Numero, "10", 10, "10"},
        {"-12,5", TipoCelula::Numero, "-12,5", -12.5, "-12,5"},
        {"007", TipoCelula::Numero, "7", 7, "7"},
        {"005-024", TipoCelula::Texto, "005-024", 0, "005-024"},
        {"1.234,50", TipoCelula::Texto, "1.234,50", 0, "1.234,50"},
        {"01/02/2024", TipoCelula::Numero, "01/02/2024", 45323, "01/02/2024"},
        {"31/02/2024", TipoCelula::Texto, "31/02/2024", 0, "31/02/2024"},
        {"'=SOMA(A1)", TipoCelula::Texto, "=SOMA(A1)", 0, "'=SOMA(A1)"},
        {"''x", TipoCelula::Texto, "'x", 0, "''x"},
        {"Silva & Filhos", TipoCelula::Texto, "Silva & Filhos", 0, "Silva & Filhos"},
    };
    for (const auto& c : casos) {
        Pasta p;
        p.SetEntryRC(2, 3, c.entrada);
        // The trace names the failing entry, since all cases share the same expectations.
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(p.TipoSRC(1, 2, 3), c.tipo);
        EXPECT_EQ(p.TextRC(2, 3), c.texto);
        EXPECT_DOUBLE_EQ(p.NumberRC(2, 3), c.numero);
        EXPECT_EQ(p.EntryRC(2, 3), c.entradaLida);
        // writing back what was read changes nothing
        p.SetEntryRC(2, 3, p.EntryRC(2, 3));
        EXPECT_EQ(p.EntryRC(2, 3), c.entradaLida);
        EXPECT_EQ(p.TipoSRC(1, 2, 3), c.tipo);
    }
}

// An empty entry removes the value but leaves the style, so the later 1234.5 still shows as
// "1.234,50" without the format being set again.
TEST(PastaCelulas, EmptyEntryClearsValueAndKeepsFormat) {
    Pasta p;
    p.SetSelection(1, 1, 1, 1);
    p.SetNumberFormat("#,##0.00");
    p.SetNumberRC(1, 1, 5);
    p.SetEntryRC(1, 1, "");
    EXPECT_EQ(p.TextRC(1, 1), "");
    EXPECT_EQ(p.NumberFormat(), "#,##0.00");
    p.SetNumberRC(1, 1, 1234.5);
    EXPECT_EQ(p.TextRC(1, 1), "1.234,50");
}

TEST(PastaCelulas, MultiLineAndNonBreakingSpaceKept) {
    Pasta p;
    // The literal is split after `\xA0` because a hex escape takes as many hex digits as follow;
    // joined, the "2" would be read as part of the escape.
    std::string t = "Linha 1\nLinha\xC2\xA0" "2";
    p.SetTextRC(1, 1, t);
    EXPECT_EQ(p.TextRC(1, 1), t);
    p.SetEntryRC(2, 1, t);
    EXPECT_EQ(p.TextRC(2, 1), t);
}

// The format codes use the point for decimals and the comma for grouping, while the shown text
// swaps them: 1234.5 under "#,##0.00" gives "1.234,50". A `#` before the point prints no zero, so
// 0.25 under "#.00000" gives ",25000". A section after `;` serves negatives and brings its own
// minus sign, and a third one serves zero.
TEST(PastaCelulas, NumberFormatsShowBrazilianNotation) {
    struct Caso {
        const char* formato;
        double valor;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -100, "-100,00"},
        {"#,##0.00;[Red]\\-#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00;\\-#,##0.00;0.00", 0, "0,00"},
        {"000", 7, "007"},
        {"000000", 1234, "001234"},
        {"dd/mm/yyyy", 45366, "15/03/2024"},
        {"dd/mm", 45366, "15/03"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0.0000", 1.5, "1,5000"},
        {"#.00000", 0.25, ",25000"},
        {"General", 1234.5, "1234,5"},
        {"0%", 0.3, "30%"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        Pasta p;
        p.SetSelection(1, 1, 1, 1);
        p.SetNumberFormat(c.formato);
        p.SetNumberRC(1, 1, c.valor);
        EXPECT_EQ(p.TextRC(1, 1), c.mostrado);
    }
}

// The value picks the format section, and the section may carry a colour: -5 takes the second one
// and turns red, while 5 takes the first, which names no colour, and stays automatic. A font
// colour set on the cell then applies where the section gives none.
TEST(PastaCelulas, ColourSectionGivesTheTextColour) {
    Pasta p;
    p.SetSelection(1, 1, 2, 1);
    p.SetNumberFormat("#,##0.00;[Red]\\-#,##0.00");
    p.SetNumberRC(1, 1, -5);
    p.SetNumberRC(2, 1, 5);
    EXPECT_EQ(p.CorTexto(1, 1, 1), 0x0000FF);  // red in the low byte
    EXPECT_EQ(p.CorTexto(1, 2, 1), CorAutomatica);
    p.SetSelection(2, 1, 2, 1);
    p.SetFontColor(0x00FF00);
    EXPECT_EQ(p.CorTexto(1, 2, 1), 0x00FF00);
}

// Hiding zeros affects `TextoVisivel` but not `TextRC`, so code that reads cell text still gets
// "0".
TEST(PastaCelulas, ZeroValuesHiddenOnlyOnScreen) {
    Pasta p;
    p.SetNumberRC(1, 1, 0);
    p.SetShowZeroValues(false);
    EXPECT_EQ(p.TextoVisivel(1, 1, 1), "");
    EXPECT_EQ(p.TextRC(1, 1), "0");
}

TEST(PastaCelulas, ExtentsAreSetByCallersAndLoweringCuts) {
    Pasta p;
    EXPECT_EQ(p.MaxRow(), 1);
    p.SetTextRC(50, 30, "fora");
    EXPECT_EQ(p.MaxRow(), 1);  // writes never move the extents
    EXPECT_EQ(p.MaxCol(), 1);
    EXPECT_EQ(p.TextRC(50, 30), "fora");  // beyond the extents, still kept
    p.SetMaxRow(16300);
    p.SetMaxCol(40);
    EXPECT_EQ(p.TextRC(50, 30), "fora");
    // The cell sits in column 30, so lowering the limit from 40 to 20 erases it for good rather
    // than hiding it.
    p.SetMaxCol(20);  // lowering cuts
    EXPECT_EQ(p.TextRC(50, 30), "");
    p.SetTextRC(100, 2, "x");
    p.SetMaxRow(99);
    EXPECT_EQ(p.TextRC(100, 2), "");
    EXPECT_EQ(p.MaxRow(), 99);
}

TEST(PastaCelulas, SheetsAreNumberedFromOneAndCanGrowAndShrink) {
    Pasta p;
    EXPECT_EQ(p.NumSheets(), 1);
    p.SetNumSheets(15);
    for (int i = 1; i <= 15; ++i) p.SetSheetName(i, "Pág." + std::to_string(i));
    p.SetSheet(15);
    p.SetTextRC(1, 1, "última");
    EXPECT_EQ(p.TextSRC(15, 1, 1), "última");
    // The active sheet was 15, which no longer exists, so it moves to the last one left, sheet 3.
    p.SetNumSheets(3);
    EXPECT_EQ(p.NumSheets(), 3);
    EXPECT_EQ(p.Sheet(), 3);
    EXPECT_EQ(p.SheetName(2), "Pág.2");
    EXPECT_THROW(p.TextSRC(4, 1, 1), std::out_of_range);
    // The grid ends at row 16384 and column 256; one step past either limit throws instead of
    // being clamped.
    EXPECT_THROW(p.SetTextRC(16385, 1, "x"), std::out_of_range);
    EXPECT_THROW(p.SetTextRC(1, 257, "x"), std::out_of_range);
}

TEST(PastaCelulas, RowsAndColumnsInTwipsAndHiding) {
    Pasta p;
    p.SetRowHeight(3, 400);
    p.SetColWidth(2, 1350);
    EXPECT_EQ(p.RowHeight(3), 400);
    EXPECT_EQ(p.ColWidthTwips(2), 1350);
    EXPECT_EQ(p.ColWidth(2), 1350);
    EXPECT_FALSE(p.RowHidden(3));
    p.SetRowHeight(4, 0);  // a height of 0 also hides
    EXPECT_TRUE(p.RowHidden(4));
    p.SetColHidden(5, true);
    EXPECT_TRUE(p.ColHidden(5));
    EXPECT_EQ(p.ColWidth(5), LarguraColunaPadrao);  // hidden is separate from size
    p.SetColHidden(5, false);
    EXPECT_FALSE(p.ColHidden(5));
}

TEST(PastaCelulas, AutomaticWidthFollowsTheLongestText) {
    Pasta p;
    p.SetTextRC(1, 3, "curto");
    p.SetTextRC(2, 3, "um texto bem mais comprido");
    p.SetColWidth(4, 5000);
    // The arguments are rows 1 to 2 and columns 3 to 4. Column 4 was widened to 5000 but holds no
    // text, so it is reset rather than left alone.
    p.SetColWidthAuto(1, 3, 2, 4, true);
    EXPECT_GT(p.ColWidth(3), 2000);
    EXPECT_EQ(p.ColWidth(4), LarguraColunaPadrao);  // no text: back to the default
    p.SetMedidorTexto([](std::string_view t, const Estilo&) { return int(t.size()) * 10; });
    p.SetColWidthAuto(1, 3, 2, 3, false);
    // The installed measurer gives 10 per byte; the longest text has 26, so the width is 260 plus
    // a fixed margin of 120.
    EXPECT_EQ(p.ColWidth(3), 260 + 120);
}

// The first argument is the outline of the selection and the next four are the left, right, top
// and bottom of its cells; -1 leaves a side as it was. In the block from (2,2) to (3,3), cell
// (2,3) is the top right corner, so the second call changes just its top and right sides.
TEST(PastaCelulas, BordersKeepSidesGivenAsMinusOne) {
    Pasta p;
    p.SetSelection(2, 2, 3, 3);
    p.SetBorder(-1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    p.SetBorder(2, -1, -1, -1, -1, 0, 0xFF, 0, 0, 0, 0);
    const Estilo& interna = p.EstiloSRC(1, 2, 3);
    EXPECT_EQ(interna.esquerda.tipo, 1);  // inner side kept
    EXPECT_EQ(interna.direita.tipo, 2);   // outline
    EXPECT_EQ(interna.superior.tipo, 2);
    EXPECT_EQ(interna.inferior.tipo, 1);
    EXPECT_EQ(interna.direita.cor, 0xFF);
}

// Ten thousand cells are formatted, yet the style table stays at four entries or fewer, and
// opposite corners of the block hold the same style id.
TEST(PastaCelulas, StylesAreSharedNotCopiedPerCell) {
    Pasta p;
    p.SetSelection(1, 1, 1000, 10);
    p.SetFontBold(true);
    p.SetNumberFormat("#,##0.00");
    EXPECT_LE(p.Estilos().Tamanho(), 4u);
    EXPECT_EQ(p.EstiloIdSRC(1, 1, 1), p.EstiloIdSRC(1, 1000, 10));
}

TEST(PastaCelulas, FormatPercentActsOnTheActiveCell) {
    Pasta p;
    p.SetActiveCell(21, 4);
    p.FormatPercent();
    p.SetNumberRC(21, 4, 0.3);
    EXPECT_EQ(p.TextRC(21, 4), "30%");
    // Id 0 is the style of a cell that was never formatted, so the row above was not touched.
    EXPECT_EQ(p.EstiloIdSRC(1, 20, 4), 0u);
}

TEST(PastaCelulas, SelectionsReadBackInOrder) {
    Pasta p;
    p.SetSelection(5, 1, 7, 3);
    p.AddSelection(2, 1, 3, 3);
    p.AddSelection(8, 1, 8, 3);
    ASSERT_EQ(p.SelectionCount(), 3);
    EXPECT_EQ(p.GetSelection(0), (Faixa{5, 1, 7, 3}));
    EXPECT_EQ(p.GetSelection(1), (Faixa{2, 1, 3, 3}));
    EXPECT_EQ(p.GetSelection(2), (Faixa{8, 1, 8, 3}));
}

namespace {
// Counts the notices by kind and keeps the last changed range, so a test can tell both how often
// and where a change was reported.
struct Espiao : ObservadorPasta {
    int celulas = 0, linhas = 0, redefinida = 0, layout = 0;
    Faixa ultima;
    void CelulasAlteradas(int, const Faixa& f) override { ++celulas, ultima = f; }
    void LinhasInseridas(int, int, int) override { ++linhas; }
    void PastaRedefinida() override { ++redefinida; }
    void LayoutAlterado(int) override { ++layout; }
};
} // namespace

// One write gives one notice carrying a single-cell range. Inserting rows and changing a height
// use their own notices and leave the cell count at 1.
TEST(PastaCelulas, ObserversHearChangesAndRepaintOffBatchesThem) {
    Pasta p;
    Espiao e;
    p.AdicionaObservador(&e);
    p.SetTextRC(2, 3, "a");
    EXPECT_EQ(e.celulas, 1);
    EXPECT_EQ(e.ultima, (Faixa{2, 3, 2, 3}));
    p.SetSelection(2, 1, 2, 1);
    p.EditInsert(DeslocaLinhas);
    EXPECT_EQ(e.linhas, 1);
    p.SetRowHeight(1, 300);
    EXPECT_EQ(e.layout, 1);
    p.SetRepaint(false);
    for (int i = 1; i <= 100; ++i) p.SetNumberRC(i, 1, i);
    // The hundred writes made while repainting is off send no cell notices; turning it on again
    // sends a single `PastaRedefinida` for the lot.
    EXPECT_EQ(e.celulas, 1);
    p.SetRepaint(true);
    EXPECT_EQ(e.redefinida, 1);
    p.RemoveObservador(&e);
    p.SetTextRC(1, 1, "b");
    EXPECT_EQ(e.celulas, 1);
}

// Switches are stored by number: one set to -1 reads back as non-zero, and one that was never set
// reads as 0. The scroll bar setting keeps its value 2 rather than becoming a yes or no, and a
// view scale of 500 is held to the maximum of 400.
TEST(PastaCelulas, ViewAndLockSwitchesAreKept) {
    Pasta p;
    p.SetProp(23, 0);
    p.SetProp(112, -1);
    p.SetShowHScrollBar(2);
    p.SetViewScale(500);
    EXPECT_EQ(p.Prop(23), 0);
    EXPECT_NE(p.Prop(112), 0);
    EXPECT_EQ(p.Prop(1310), 0);
    EXPECT_EQ(p.ShowHScrollBar(), 2);
    EXPECT_EQ(p.ViewScale(), 400);
}
