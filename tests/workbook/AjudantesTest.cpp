/*
 * Exercises the worksheet helpers by building a Pasta in memory, calling one helper and reading
 * the result back through the workbook's own getters. The Pasta carries the shared state: format
 * setters act on its current selection, and calls that take no sheet number act on its active
 * sheet, so each case selects first and formats afterwards. Rows and columns count from 1, and a
 * range that starts at 0 stands for whole rows or columns. Several helpers also return results
 * through reference arguments, such as a row count or a found position.
 */
#include "platform/workbook/AjudantesPlanilha.h"

#include <gtest/gtest.h>

using namespace ledra::planilha;

TEST(AjudantesZoom, StepsStayWithin30And300) {
    struct Caso {
        int zoom;
        const char* sinal;
        int esperado;
    };
    // The step is 10 and the result is clamped after stepping: 35 minus 10 would be 25 and becomes
    // 30, while 400 minus 10 is 390 and becomes 300. Any sign tried here other than "+" steps
    // down, so "x" and the empty string both take 100 to 90.
    for (const Caso& c : {Caso{300, "+", 300}, Caso{35, "-", 30}, Caso{100, "x", 90}, Caso{100, "", 90},
                          Caso{100, "+", 110}, Caso{295, "+", 300}, Caso{10, "+", 30}, Caso{400, "-", 300}})
        EXPECT_EQ(PassoZoom(c.zoom, c.sinal), c.esperado) << c.zoom << " " << c.sinal;
}

TEST(AjudantesSelecao, ReadsRangesInOrderClampsWholeColumnsAndCountsOverlapsTwice) {
    Pasta p;
    p.SetMaxRow(20);
    // No count can be -1, so the first check also proves that the helper writes its output
    // argument.
    long n = -1;
    // QtdFaixas is the index of the last range, so a single range gives 0. The count is of rows,
    // not cells: rows 5 to 7 give 3 although the block holds 9 cells.
    p.SetSelection(5, 1, 7, 3);
    SelecaoPlanilha s = LeSelecaoPlanilha(p, n);
    EXPECT_EQ(s.QtdFaixas, 0);
    EXPECT_EQ(n, 3);

    p.SetSelection(2, 1, 3, 2);
    p.AddSelection(8, 1, 8, 2);
    s = LeSelecaoPlanilha(p, n);
    EXPECT_EQ(s.QtdFaixas, 1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.FaixaInicio, (std::vector<int32_t>{2, 8}));
    EXPECT_EQ(s.FaixaFim, (std::vector<int32_t>{3, 8}));

    // Rows 2 to 5 give 4 and rows 4 to 6 give 3. The sum is 7 because rows 4 and 5 are counted
    // once for each range.
    p.SetSelection(2, 1, 5, 1);
    p.AddSelection(4, 1, 6, 1);
    LeSelecaoPlanilha(p, n);
    EXPECT_EQ(n, 7);

    // whole columns: 0 to 16,384 as the grid reports them
    p.SetSelection(0, 2, MaxLinhas, 3);
    // Row 0 becomes 1 and the last row is cut to the 20 set by SetMaxRow, while the columns pass
    // through unchanged.
    s = LeSelecaoPlanilha(p, n);
    EXPECT_EQ(s.FaixaInicio[0], 1);
    EXPECT_EQ(s.FaixaFim[0], 20);
    EXPECT_EQ(s.FaixaColunaInicio[0], 2);
    EXPECT_EQ(s.FaixaColunaFim[0], 3);
}

TEST(AjudantesSelecao, CountsBeyond16BitsForThreeWholeColumnsOfALongSheet) {
    Pasta p;
    p.SetMaxRow(16300);
    p.SetSelection(0, 1, MaxLinhas, 1);
    p.AddSelection(0, 3, MaxLinhas, 3);
    p.AddSelection(0, 5, MaxLinhas, 5);
    long n = 0;
    LeSelecaoPlanilha(p, n);
    // Three columns of 16300 rows make 48900, which is past the 32767 a signed 16-bit count can
    // hold.
    EXPECT_EQ(n, 48900);
}

// The Delete key of the model windows: every range, whole rows and columns as the grid reports
// them (row or column 0 up to the last), contents only.
TEST(AjudantesSelecao, ClearEmptiesEveryRangeAndKeepsTheFormats) {
    Pasta p;
    p.SetMaxRow(20);
    p.SetMaxCol(10);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) p.SetTextRC(r, c, std::to_string(r) + "." + std::to_string(c));
    // The bold format goes on cell 1,1 alone, which lies inside the first range cleared below, so
    // its survival shows that only contents were removed.
    p.SetSelection(1, 1, 1, 1);
    p.SetFontBold(true);
    p.SetSelection(1, 1, 1, 2);
    p.AddSelection(3, 0, 3, MaxColunas);  // row 3 whole
    p.AddSelection(0, 5, MaxLinhas, 5);   // column 5 whole
    LimpaSelecaoPlanilha(p);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            // The expected blanks are the union of the three ranges; cell 3,5 lies in both the
            // whole row and the whole column.
            const bool limpa = (r == 1 && c <= 2) || r == 3 || c == 5;
            EXPECT_EQ(p.TextRC(r, c).empty(), limpa) << r << "," << c;
        }
    // The cursor returns to the formatted cell before the format is read, because the selection
    // left by the clearing step covers other cells.
    p.SetActiveCell(1, 1);
    EXPECT_TRUE(p.FontBold());
}

TEST(AjudantesSelecao, RestoreSetsRangeZeroAndAddsTheRestInOrder) {
    Pasta p;
    p.SetMaxRow(20);
    p.SetSelection(9, 9, 9, 9);
    // The lists hold first rows, first columns, last rows and last columns, in that order. The 2
    // is the last index, so three ranges are restored; the third takes 4, 2, 5 and 2 from the ends
    // of the lists. The earlier selection at 9,9 must not survive, which is why range zero
    // replaces and only the later ones add.
    RestauraSelecaoPlanilha(p, 2, {2, 8, 4}, {1, 1, 2}, {3, 8, 5}, {2, 3, 2});
    ASSERT_EQ(p.SelectionCount(), 3);
    EXPECT_EQ(p.GetSelection(0), (Faixa{2, 1, 3, 2}));
    EXPECT_EQ(p.GetSelection(1), (Faixa{8, 1, 8, 3}));
    EXPECT_EQ(p.GetSelection(2), (Faixa{4, 2, 5, 2}));
    // read and restore round-trips
    long n;
    SelecaoPlanilha s = LeSelecaoPlanilha(p, n);
    // Overwriting the selection first means the three ranges can only come back from the saved
    // copy.
    p.SetSelection(1, 1, 1, 1);
    RestauraSelecaoPlanilha(p, s);
    EXPECT_EQ(p.SelectionCount(), 3);
    EXPECT_EQ(p.GetSelection(2), (Faixa{4, 2, 5, 2}));
}

namespace {
// Builds four unsorted rows with the original row number in column 1, the sort key in column 2 and
// the text that decides row heights in column 4.
Pasta GradeParaOrdenar() {
    Pasta p;
    p.SetMaxRow(4);
    p.SetMaxCol(5);
    // The lowercase "alfa" must still sort first; a plain byte comparison would put it after
    // "Delta".
    const char* nomes[] = {"Delta", "alfa", "Charlie", "Bravo"};
    const char* col4[] = {"X", "XY", "", "Z"};
    for (int r = 1; r <= 4; ++r) {
        p.SetTextRC(r, 2, nomes[r - 1]);
        p.SetNumberRC(r, 1, r);
        p.SetTextRC(r, 4, col4[r - 1]);
    }
    return p;
}
} // namespace

TEST(AjudantesOrdena, TheCurrentRowKeepsTheCursorAndTheScratchColumnIsEmptied) {
    Pasta p = GradeParaOrdenar();
    // The arguments after the workbook are the window number, the sort column and the current row.
    // The returned row and the cursor must both follow the record that was current, with the
    // cursor in the sort column.
    int nova = OrdenaPlanilha(p, 40, 2, 3);  // "Charlie" was current
    EXPECT_EQ(p.TextRC(1, 2), "alfa");
    EXPECT_EQ(p.TextRC(2, 2), "Bravo");
    EXPECT_EQ(p.TextRC(3, 2), "Charlie");
    EXPECT_EQ(p.TextRC(4, 2), "Delta");
    EXPECT_EQ(nova, 3);
    int r, c;
    p.GetActiveCell(r, c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 2);
    // The current row is marked in this column so that it can be found again after the rows move,
    // and the mark must not stay behind.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.TextRC(i, ColunaMarcaOrdenacao), "");
    EXPECT_TRUE(p.Repaint());
    EXPECT_EQ(p.RowHeight(1), AlturaLinhaPadrao);  // not a window of 33 to 35
}

TEST(AjudantesOrdena, WithoutCurrentRowTheCursorGoesToRowOneAndWindows33To35SetHeights) {
    Pasta p = GradeParaOrdenar();
    p.SetTextRC(2, ColunaMarcaOrdenacao, "keep");  // not cleared: no row was marked
    // A current row of 0 means there is none, so no mark is written and the marker column is left
    // as it was.
    int nova = OrdenaPlanilha(p, 34, 2, 0);
    EXPECT_EQ(nova, 1);
    int r, c;
    p.GetActiveCell(r, c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
    // after the sort: alfa (XY), Bravo (Z), Charlie (""), Delta (X)
    EXPECT_EQ(p.RowHeight(1), 285);
    // Among these rows a single character in column 4 gives 356, while an empty text or the two
    // characters "XY" give 285. Heights are set after sorting, so they follow each record to its
    // new row.
    EXPECT_EQ(p.RowHeight(2), 356);
    EXPECT_EQ(p.RowHeight(3), 285);
    EXPECT_EQ(p.RowHeight(4), 356);
    long achados = 0;
    // The search covers rows 1 to 4 of the marker column, so the check holds whichever row the
    // text ended up in.
    p.Find("keep", 1, 1, ColunaMarcaOrdenacao, 4, ColunaMarcaOrdenacao, 0, achados, nullptr);
    EXPECT_EQ(achados, 1);
}

TEST(AjudantesOrdena, OneRowChangesNothing) {
    Pasta p;
    p.SetTextRC(1, 2, "b");
    p.SetActiveCell(1, 5);
    // With a single row the helper leaves the cursor in column 5 and the height at its default,
    // even though window 33 otherwise sets heights and a current row is given.
    OrdenaPlanilha(p, 33, 2, 1);
    EXPECT_EQ(p.TextRC(1, ColunaMarcaOrdenacao), "");
    int r, c;
    p.GetActiveCell(r, c);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(p.RowHeight(1), AlturaLinhaPadrao);
}

namespace {
// Records each repaint switch in order, so a test can check both how many there were and which way
// they went.
struct ContaRepaint : ObservadorPasta {
    std::vector<bool> trocas;
    void RepaintAlterado(bool ligado) override { trocas.push_back(ligado); }
};
} // namespace

TEST(AjudantesCor, SeveralSheetsWithRepaintOffAndTheActiveSheetGivenBack) {
    Pasta p;
    p.SetNumSheets(3);
    p.SetSheet(2);
    ContaRepaint espiao;
    p.AdicionaObservador(&espiao);
    CorLinhasPlanilha(p, 3, 0xC0C0C0);
    EXPECT_EQ(p.Sheet(), 2);
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(p.FolhaN(f).corFundo, 0xC0C0C0);
    // Exactly one switch off and one on are expected for all three sheets together, not a pair for
    // each sheet.
    EXPECT_EQ(espiao.trocas, (std::vector<bool>{false, true}));

    espiao.trocas.clear();
    p.SetSheet(1);
    // A count of 1 colours one sheet without touching the repaint switch, and sheet 2 keeps its
    // earlier colour.
    CorLinhasPlanilha(p, 1, 0x123456);
    EXPECT_EQ(p.FolhaN(1).corFundo, 0x123456);
    EXPECT_EQ(p.FolhaN(2).corFundo, 0xC0C0C0);
    EXPECT_TRUE(espiao.trocas.empty());
    // The observer was declared after the workbook and is destroyed before it, so it is
    // unregistered while both still exist.
    p.RemoveObservador(&espiao);
}

TEST(AjudantesCor, AMissingSheetIsPassedOverNeverCreated) {
    Pasta p;
    p.SetNumSheets(2);
    // Five sheets are asked for and two exist. The existing ones are coloured, the count stays at
    // 2 and repaint ends switched on.
    CorLinhasPlanilha(p, 5, 0xABCDEF);
    EXPECT_EQ(p.NumSheets(), 2);
    EXPECT_EQ(p.FolhaN(2).corFundo, 0xABCDEF);
    EXPECT_TRUE(p.Repaint());
}

TEST(AjudantesRecorte, CopyAndPasteCarryValuesFormatsAndFormulasAcrossSheetsAndWorkbooks) {
    Pasta origem;
    origem.SetNumSheets(2);
    origem.SetTextRC(1, 1, "Conta");
    origem.SetNumberRC(1, 2, 1234.5);
    origem.SetFormulaLocalRC(1, 3, "B1*2");
    origem.SetSelection(1, 1, 1, 3);
    origem.SetFontBold(true);
    origem.SetSelection(1, 2, 1, 2);
    origem.SetNumberFormat("#,##0.00");
    RecortePlanilha r = CopiaRecorte(origem, 1, Faixa{1, 1, 1, 3});
    ASSERT_FALSE(r.Vazio());
    EXPECT_EQ(r.linhas, 1);
    EXPECT_EQ(r.colunas, 3);

    // to another sheet of the same workbook, one row down
    ASSERT_TRUE(ColaRecorte(origem, 2, Faixa{2, 1, 2, 1}, r));
    EXPECT_EQ(origem.TextSRC(2, 2, 1), "Conta");
    EXPECT_EQ(origem.TextSRC(2, 2, 2), "1.234,50");
    EXPECT_TRUE(origem.EstiloSRC(2, 2, 1).negrito);
    EXPECT_EQ(origem.FormulaLocalSRC(2, 2, 3), "B2*2");
    EXPECT_EQ(origem.NumberSRC(2, 2, 3), 2469);

    // into another workbook, repeated over a target that is a multiple of the copy
    Pasta outra;
    // The copy is 1 row by 3 columns and the target 3 by 3, so it is laid down three times and row
    // 6 stays empty.
    ASSERT_TRUE(ColaRecorte(outra, 1, Faixa{3, 1, 5, 3}, r));
    for (int l = 3; l <= 5; ++l) EXPECT_EQ(outra.TextRC(l, 1), "Conta");
    EXPECT_EQ(outra.TextRC(6, 1), "");
    EXPECT_TRUE(outra.EstiloSRC(1, 5, 1).negrito);

    // a target smaller than the copy takes the whole copy from its first cell
    Pasta terceira;
    ASSERT_TRUE(ColaRecorte(terceira, 1, Faixa{1, 1, 1, 1}, r));
    // The number format was set on column 2 only, so the formula result shows without a thousands
    // separator.
    EXPECT_EQ(terceira.TextRC(1, 3), "2469");
    EXPECT_FALSE(ColaRecorte(terceira, 1, Faixa{1, 1, 1, 1}, RecortePlanilha{}));
}

TEST(AjudantesRecorte, WholeSheetCopyIsSparseAndCutAtTheEdge) {
    Pasta p;
    p.SetTextRC(16384, 256, "fim");
    p.SetTextRC(1, 1, "início");
    RecortePlanilha r = CopiaRecorte(p, 1, Faixa{0, 0, MaxLinhas, MaxColunas});
    EXPECT_EQ(r.linhas, MaxLinhas);
    EXPECT_EQ(r.colunas, MaxColunas);
    // The copy spans the full sheet, yet only the two filled cells are stored, which keeps
    // whole-sheet copies small.
    EXPECT_EQ(r.celulas->FolhaN(1).NumCelulas(), 2u);
    Pasta destino;
    // Pasting at 2,2 shifts every cell by one: 1,1 lands on 2,2, while 16384,256 would land on
    // 16385,257 and is dropped.
    ColaRecorte(destino, 1, Faixa{2, 2, 2, 2}, r);
    EXPECT_EQ(destino.TextRC(2, 2), "início");
    EXPECT_EQ(destino.FolhaN(1).NumCelulas(), 1u);  // the last cell fell off the sheet
}

TEST(AjudantesRecorte, PlainTextForOtherProgramsAndPasteFromThem) {
    Pasta p;
    p.SetTextRC(1, 1, "a");
    p.SetNumberRC(1, 2, 2.5);
    p.SetTextRC(2, 1, "b");
    // The 5 by 5 range is trimmed to the used 2 by 2 block. The empty cell in the second row keeps
    // its tab so that columns stay aligned, and the decimal separator is a comma.
    EXPECT_EQ(TextoRecorte(p, 1, Faixa{1, 1, 5, 5}), "a\t2,5\nb\t\n");
    EXPECT_EQ(TextoRecorte(p, 1, Faixa{0, 1, MaxLinhas, 1}), "a\nb\n");
    // A range with nothing in it still yields one empty line.
    EXPECT_EQ(TextoRecorte(p, 1, Faixa{9, 9, 9, 9}), "\n");

    Pasta d;
    // Entries are interpreted as they are pasted: 10 becomes a number, the leading apostrophe
    // keeps 007 as text and is itself dropped, and =1+1 is calculated to 2. The \r\n ends one row
    // just as \n does.
    ASSERT_TRUE(ColaTexto(d, 1, Faixa{2, 2, 2, 2}, "x\t10\r\n'007\t=1+1\n"));
    EXPECT_EQ(d.TextRC(2, 2), "x");
    EXPECT_EQ(d.TipoSRC(1, 2, 3), TipoCelula::Numero);
    EXPECT_EQ(d.TextRC(3, 2), "007");
    EXPECT_EQ(d.NumberRC(3, 3), 2);
    // a larger target cuts the paste; the sheet's edge cuts it too
    Pasta e;
    // A target of more than one cell is a limit: this one takes one row and two columns, so "c"
    // and the second line are left out.
    ColaTexto(e, 1, Faixa{1, 1, 1, 2}, "a\tb\tc\nd\te\n");
    EXPECT_EQ(e.TextRC(1, 2), "b");
    EXPECT_EQ(e.TextRC(1, 3), "");
    EXPECT_EQ(e.TextRC(2, 1), "");
    ColaTexto(e, 1, Faixa{MaxLinhas, MaxColunas, MaxLinhas, MaxColunas}, "z\ty\nw");
    EXPECT_EQ(e.TextRC(MaxLinhas, MaxColunas), "z");
    // a formula outside the accepted language stays as text
    ColaTexto(e, 1, Faixa{5, 1, 5, 1}, "=SYSTEM(1)");
    EXPECT_EQ(e.TextRC(5, 1), "=SYSTEM(1)");
    EXPECT_FALSE(ColaTexto(e, 1, Faixa{1, 1, 1, 1}, ""));
}

TEST(AjudantesProcura, FindNextWrapsAndComparesTheTextAsShown) {
    Pasta p;
    p.SetTextRC(2, 3, "Receita");
    p.SetNumberRC(5, 1, 1234.5);
    p.SetSelection(5, 1, 5, 1);
    p.SetNumberFormat("#,##0.00");
    p.SetTextRC(9, 2, "receita bruta");
    int r = 2, c = 3;
    // The position is both input and output. The search starts after the given cell, so the match
    // at 2,3 is skipped, and the found cell is the start of the next search.
    ASSERT_TRUE(ProcuraProxima(p, 1, "receita", ProcuraContido, r, c));
    EXPECT_EQ(r, 9);
    ASSERT_TRUE(ProcuraProxima(p, 1, "receita", ProcuraContido, r, c));
    EXPECT_EQ(r, 2);  // wrapped
    // The last argument searches backwards; from row 2 it wraps over the top to row 9.
    ASSERT_TRUE(ProcuraProxima(p, 1, "receita", ProcuraContido, r, c, true));
    EXPECT_EQ(r, 9);
    r = 1, c = 1;
    // "Receita" fails on case and "receita bruta" fails on the whole-cell rule, so the two flags
    // together find nothing.
    EXPECT_FALSE(ProcuraProxima(p, 1, "receita", ProcuraMaiusculas | ProcuraCelulaInteira, r, c));
    ASSERT_TRUE(ProcuraProxima(p, 1, "Receita", ProcuraCelulaInteira, r, c));
    EXPECT_EQ(r, 2);
    // The stored value is 1234.5; the match succeeds because the cell displays 1.234,50.
    ASSERT_TRUE(ProcuraProxima(p, 1, "1.234,5", ProcuraContido, r, c));
    EXPECT_EQ(r, 5);
    EXPECT_FALSE(ProcuraProxima(p, 1, "", 0, r, c));
}

TEST(AjudantesProcura, ReplaceWorksOnEntriesAndLeavesFormulasAlone) {
    Pasta p;
    p.SetTextRC(1, 1, "Caixa e caixa");
    p.SetTextRC(2, 1, "'10");  // a text that reads as a number stays text
    p.SetTextRC(2, 1, "10");
    p.SetNumberRC(3, 1, 15);
    p.SetFormulaLocalRC(4, 1, "A3+1");
    p.SetTextRC(5, 1, "Ação");
    // Without the case flag every occurrence in the cell is replaced, whatever its capitals.
    EXPECT_TRUE(SubstituiCelula(p, 1, 1, 1, "CAIXA", "Banco", ProcuraContido));
    EXPECT_EQ(p.TextRC(1, 1), "Banco e Banco");
    EXPECT_FALSE(SubstituiCelula(p, 1, 1, 1, "banco", "x", ProcuraMaiusculas));
    // The cell keeps its type after the replacement: the text "10" becomes the text "20", while
    // the number 15 below becomes the number 17.
    EXPECT_TRUE(SubstituiCelula(p, 1, 2, 1, "1", "2", ProcuraContido));
    EXPECT_EQ(p.TipoSRC(1, 2, 1), TipoCelula::Texto);
    EXPECT_EQ(p.TextRC(2, 1), "20");
    EXPECT_TRUE(SubstituiCelula(p, 1, 3, 1, "5", "7", ProcuraContido));
    EXPECT_EQ(p.NumberRC(3, 1), 17);
    // The formula does contain A3, but formula cells are refused and report no change.
    EXPECT_FALSE(SubstituiCelula(p, 1, 4, 1, "A3", "A2", ProcuraContido));
    // Case is ignored for accented letters too, not only for plain ASCII.
    EXPECT_TRUE(SubstituiCelula(p, 1, 5, 1, "AÇÃO", "Item", ProcuraCelulaInteira));
    EXPECT_EQ(p.TextRC(5, 1), "Item");
    EXPECT_FALSE(SubstituiCelula(p, 1, 5, 1, "Ite", "x", ProcuraCelulaInteira));

    Pasta q;
    for (int r = 1; r <= 4; ++r) q.SetTextRC(r, 2, r % 2 ? "abc" : "xyz");
    // Rows 1 and 3 hold "abc", so the returned count is 2.
    EXPECT_EQ(SubstituiTudo(q, 1, "b", "B", ProcuraContido), 2);
    EXPECT_EQ(q.TextRC(3, 2), "aBc");
}

TEST(AjudantesSimbolos, SymbolFontsDrawSignsAndOtherFontsKeepTheirText) {
    struct Caso {
        const char* fonte;
        const char* texto;
        const char* desenho;
    };
    // Font names match without regard to case. A character with no mapping in a symbol font, such
    // as "x" in Wingdings 2, comes back unchanged, as does all text in an ordinary font.
    for (const Caso& c : {Caso{"Symbol", "\u00B4", "\u00D7"}, Caso{"Symbol", "S", "\u03A3"},
                          Caso{"symbol", "\u00B0", "\u00B0"}, Caso{"Symbol", "\u00DE", "\u21D2"},
                          Caso{"Webdings", "\u00D1", "\u25A3"}, Caso{"Webdings", "a", "\u2713"},
                          Caso{"Wingdings 2", "T", "\u2612"}, Caso{"Wingdings 2", "\u00A3", "\u2610"},
                          Caso{"Wingdings 2", "x", "x"}, Caso{"Arial", "S", "S"}, Caso{"Arial", "\u00A3", "\u00A3"}})
        EXPECT_EQ(TextoDesenhado(c.fonte, c.texto), c.desenho) << c.fonte << " " << c.texto;
    EXPECT_TRUE(FonteSimbolos("WINGDINGS 2"));
    EXPECT_FALSE(FonteSimbolos("Wingdings"));
}
