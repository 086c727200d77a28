/*
 * Covers printing: header and footer codes, the split of a sheet into pages, and the settings that
 * control both. Most page tests take a workbook from `Relatorio`, change some settings, and then
 * build a `Paginacao` for sheet 1, which gives the page count and, page by page, the rows, columns
 * and their positions. Positions and sizes are in twips, 1440 to the inch, while margins are set
 * in inches. The last tests cover printed headings and how the print area follows inserted and
 * deleted rows.
 */
#include "platform/workbook/Pasta.h"

#include <gtest/gtest.h>

using namespace ledra::planilha;

// Sections 0, 1 and 2 are left, centre and right, and text with no section code goes to the
// centre. `&P+9` adds to the page number, so page 1 prints 10. A font size takes at most two
// digits: in "&B&122024" the size is 12 and "2024" is text. An `&` that starts no known code is
// printed as it stands.
TEST(PastaImpressao, HeaderAndFooterCodes) {
    struct Caso {
        const char* codigos;
        int pagina, total, secao;
        const char* texto;
    } casos[] = {
        {"Página &P / &N", 2, 3, 1, "Página 2 / 3"},
        {"Livro Diário - Folha Número &P+9", 1, 5, 1, "Livro Diário - Folha Número 10"},
        {"Livro Diário - Folha Número &P+9", 3, 5, 1, "Livro Diário - Folha Número 12"},
        {"&P-1", 3, 5, 1, "2"},
        {"&LEmpresa&RData : 15/03/2024", 1, 1, 2, "Data : 15/03/2024"},
        {"&LEmpresa&RData : 15/03/2024", 1, 1, 0, "Empresa"},
        {"&B&12Silva & Filhos", 1, 1, 1, "Silva & Filhos"},
        {"A && B", 1, 1, 1, "A & B"},
        {"&B&122024 Balancete", 1, 1, 1, "2024 Balancete"},
        {"Linha 1\nLinha 2", 1, 1, 1, "Linha 1\nLinha 2"},
        {"fim &", 1, 1, 1, "fim &"},
        {"&x&Y", 1, 1, 1, "&x&Y"},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.codigos);
        auto e = ExpandeCodigosImpressao(c.codigos, c.pagina, c.total);
        EXPECT_EQ(TextoSecao(e, c.secao), c.texto);
    }
    auto e = ExpandeCodigosImpressao("&B&12Título&B normal", 1, 1);
    // The result is nested as section, then line, then run of equal formatting. The second `&B`
    // switches bold off, which splits the single line into two runs.
    ASSERT_EQ(e.secoes[1].size(), 1u);
    ASSERT_EQ(e.secoes[1][0].size(), 2u);
    EXPECT_TRUE(e.secoes[1][0][0].negrito);
    EXPECT_EQ(e.secoes[1][0][0].tamanho, 12);
    EXPECT_FALSE(e.secoes[1][0][1].negrito);
    // For xlsx a literal `&` has to be doubled or it would be read as the start of a code; real
    // codes such as `&P+9` pass through unchanged.
    EXPECT_EQ(CodigosParaXlsx("&B&12Silva & Filhos &P+9"), "&B&12Silva && Filhos &P+9");
}

namespace {
// A report of `linhas` rows of 300 twips with row 1 as the titles.
Pasta Relatorio(int linhas) {
    Pasta p;
    p.SetMaxRow(linhas);
    p.SetMaxCol(6);
    for (int r = 1; r <= linhas; ++r) {
        p.SetTextRC(r, 1, "Linha " + std::to_string(r));
        p.SetRowHeight(r, 300);
    }
    for (int c = 1; c <= 6; ++c) p.SetColWidth(c, 1400);
    // One inch at the top and bottom fixes the height left for the body, which the row counts
    // expected by the tests rest on.
    p.Impressao().margemSuperior = p.Impressao().margemInferior = 1;
    p.SetSelection(1, 1, linhas, 6);
    p.SetPrintAreaFromSelection();
    // The selection spans all 256 columns, so the titles are taken as a whole row.
    p.SetSelection(1, 1, 1, 256);
    p.SetPrintTitlesFromSelection();
    p.Impressao().rodape = "Página &P / &N";
    return p;
}
} // namespace

// Page 1 holds rows 1 to 46 with row 1 in its natural place, so it is not marked as a title. Later
// pages repeat row 1 and have room for 45 more: 47 to 91, 92 to 136, 137 to 181, and 182 to 200 on
// page 5.
TEST(PastaImpressao, TwoHundredRowsWithTitlesGiveTheRightRowsOnEachPage) {
    Pasta p = Relatorio(200);
    Paginacao pg(p, 1);
    // A4 portrait, 1 inch top and bottom: 16838 - 2880 = 13958 twips, 46 rows of 300
    ASSERT_EQ(pg.NumPaginas(), 5);
    Pagina p1 = pg.PaginaN(1);
    EXPECT_EQ(p1.linhas.size(), 46u);
    EXPECT_EQ(p1.linhas.front().indice, 1);
    EXPECT_FALSE(p1.linhas.front().titulo);
    EXPECT_EQ(p1.linhas.back().indice, 46);
    Pagina p2 = pg.PaginaN(2);
    EXPECT_TRUE(p2.linhas.front().titulo);
    EXPECT_EQ(p2.linhas.front().indice, 1);
    EXPECT_EQ(p2.linhas[1].indice, 47);
    EXPECT_EQ(p2.linhas.back().indice, 91);  // 45 body rows under the title
    // The top margin of 1440 plus the 300 of the repeated title row.
    EXPECT_EQ(p2.linhas[1].posicao, 1440 + 300);
    Pagina p5 = pg.PaginaN(5);
    EXPECT_EQ(p5.linhas.back().indice, 200);
    EXPECT_EQ(TextoSecao(p2.rodape, 1), "Página 2 / 5");
    auto cels = pg.Celulas(p2);
    ASSERT_FALSE(cels.empty());
    EXPECT_EQ(cels.front().texto, "Linha 1");
    EXPECT_EQ(cels[1].texto, "Linha 47");
    EXPECT_EQ(cels[1].y, 1440 + 300);
    EXPECT_EQ(cels[1].x, int(0.75 * 1440));
}

TEST(PastaImpressao, BreaksHiddenRowsAndScale) {
    Pasta p = Relatorio(40);
    p.AddRowPageBreak(10);
    p.SetRowHidden(20, 30, true);
    Paginacao pg(p, 1);
    ASSERT_EQ(pg.NumPaginas(), 2);
    // A break at row 10 comes before that row, so page 1 ends at row 9.
    EXPECT_EQ(pg.PaginaN(1).linhas.back().indice, 9);
    auto p2 = pg.PaginaN(2);
    for (auto& l : p2.linhas) EXPECT_TRUE(l.indice < 20 || l.indice > 30);
    p.SetPrintScale(50, false, 1, 1);
    p.Impressao().area = Faixa{};  // back to the extents
    Paginacao meia(p, 1);
    EXPECT_DOUBLE_EQ(meia.Escala(), 0.5);
    // At half scale a row of 300 takes up 150 on paper.
    EXPECT_EQ(meia.PaginaN(1).linhas[1].tamanho, 150);
}

TEST(PastaImpressao, FitToPagesShrinksToOnePage) {
    Pasta p = Relatorio(200);
    p.SetPrintScale(100, true, 1, 1);
    Paginacao pg(p, 1);
    EXPECT_EQ(pg.NumPaginas(), 1);
    // The 200 rows need 60000 twips and the page offers 13958, so the scale cannot be above about
    // 0.233.
    EXPECT_LT(pg.Escala(), 0.25);
}

// Settings that leave no room for a row must not stall the page split. Two margins of 40 inches
// are far more than an A4 page, yet every page still carries at least one row, which is why ten
// rows can never need more than ten pages.
TEST(PastaImpressao, PaginationAlwaysEnds) {
    // a row taller than the page, titles taller than the page, fit to 0 pages, odd scales
    Pasta p = Relatorio(10);
    p.SetRowHeight(3, 30000);
    p.SetRowHeight(1, 20000);
    p.SetPrintScale(100, true, 0, 0);
    Paginacao a(p, 1);
    EXPECT_GE(a.NumPaginas(), 1);
    EXPECT_LE(a.NumPaginas(), 10);
    p.SetPrintScale(5, false, 0, 0);
    p.Impressao().margemSuperior = 40;
    p.Impressao().margemInferior = 40;
    Paginacao b(p, 1);
    EXPECT_GE(b.NumPaginas(), 1);
    EXPECT_LE(b.NumPaginas(), 10);
    for (int i = 1; i <= b.NumPaginas(); ++i) EXPECT_FALSE(b.PaginaN(i).linhas.empty());
}

TEST(PastaImpressao, AColumnBreakOutsideTheAreaAddsNoPage) {
    Pasta p = Relatorio(20);
    p.SetActiveCell(20, 7);
    // The break goes in both before row 20 and before column 7. The row break is then removed,
    // leaving a column break just past the six columns of the print area.
    p.AddPageBreak();
    p.RemoveRowPageBreak(20);
    Paginacao pg(p, 1);
    EXPECT_EQ(pg.NumPaginas(), 1);
    EXPECT_EQ(pg.PaginaN(1).colunas.size(), 6u);
}

TEST(PastaImpressao, RowPageBreaksIterateAndRemove) {
    Pasta p;
    p.AddRowPageBreak(1);  // a break before row 1 means nothing
    p.AddRowPageBreak(12);
    p.AddRowPageBreak(40);
    int n = 0;
    // Each break found is removed before the search starts again from row 1, so the loop ends; 0
    // means that no break is left. It meets 12 and 40, but not the one asked for at row 1.
    for (int q = p.NextRowPageBreak(1); q > 0; q = p.NextRowPageBreak(1)) {
        p.RemoveRowPageBreak(q);
        ++n;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(p.NextRowPageBreak(1), 0);
}

TEST(PastaImpressao, PrintSettingsTravelBetweenSheets) {
    Pasta p;
    p.SetNumSheets(2);
    p.SetSheet(1);
    p.SetPrintHeader("&B&12Diário");
    p.Impressao().margemEsquerda = 0.3;
    p.SetPrintScale(75, false, 2, 3);
    // The settings are copied by value, since `Impressao()` refers to whichever sheet is active
    // and `SetSheet` is called next.
    ConfiguracaoImpressao copia = p.Impressao();
    p.SetSheet(2);
    p.Impressao() = copia;
    int escala, alt, larg;
    bool ajusta;
    p.GetPrintScale(escala, ajusta, alt, larg);
    EXPECT_EQ(escala, 75);
    EXPECT_FALSE(ajusta);
    EXPECT_EQ(alt, 2);
    EXPECT_EQ(larg, 3);
    EXPECT_EQ(p.PrintHeader(), "&B&12Diário");
}

// The row and column headings print when the settings ask for them: a band of the heading's
// width left of the columns and one of its height above the rows, on every page, taking room
// from the body.
TEST(PastaImpressao, RowAndColumnHeadingsPrintWhenAsked) {
    Pasta p = Relatorio(200);
    p.SetColText(2, "Valor");
    p.SetRowText(3, "Três");
    // Taken before the headings are switched on, so that the later page can be compared with it.
    const Pagina sem = Paginacao(p, 1).PaginaN(1);
    EXPECT_EQ(sem.larguraCabecalhoLinhas, 0);
    EXPECT_EQ(sem.alturaCabecalhoColunas, 0);

    p.Impressao().imprimeCabecalhoLinhas = true;
    p.Impressao().imprimeCabecalhoColunas = true;
    p.SetHdrWidth(500);
    p.SetHdrHeight(300);
    Paginacao pg(p, 1);
    const Pagina p1 = pg.PaginaN(1);
    EXPECT_EQ(p1.larguraCabecalhoLinhas, 500);
    EXPECT_EQ(p1.cabecalhoLinhasX, int(0.75 * 1440));
    EXPECT_EQ(p1.colunas.front().posicao, int(0.75 * 1440) + 500);
    EXPECT_EQ(p1.alturaCabecalhoColunas, 300);
    EXPECT_EQ(p1.cabecalhoColunasY, 1440);
    EXPECT_EQ(p1.linhas.front().posicao, 1440 + 300);
    // one row of 300 less on the page than without the headings
    EXPECT_EQ(p1.linhas.size(), sem.linhas.size() - 1);
    const Pagina p2 = pg.PaginaN(2);
    EXPECT_EQ(p2.alturaCabecalhoColunas, 300);
    EXPECT_EQ(p2.linhas.front().posicao, 1440 + 300);

    // A heading shows the text set for that row or column; otherwise it falls back to the row
    // number or the column letters, such as "AB" for 28.
    EXPECT_EQ(TextoCabecalhoLinha(p, 1, 7), "7");
    EXPECT_EQ(TextoCabecalhoLinha(p, 1, 3), "Três");
    EXPECT_EQ(TextoCabecalhoColuna(p, 1, 1), "A");
    EXPECT_EQ(TextoCabecalhoColuna(p, 1, 2), "Valor");
    EXPECT_EQ(TextoCabecalhoColuna(p, 1, 28), "AB");
}

// The print area and the print titles follow whole rows and columns inserted and deleted, as a
// range reference does; a shift of some cells only leaves them where they are.
TEST(PastaImpressao, PrintAreaFollowsInsertedAndDeletedRowsAndColumns) {
    struct Caso {
        const char* nome;
        int r1, c1, r2, c2, codigo;  // the range inserted or deleted
        bool inserir;
        Faixa area;                  // the area {5, 2, 20, 4} afterwards
        int titulo1, titulo2;        // the title rows {2, 3} afterwards
    } casos[] = {
        {"rows inserted above", 1, 1, 3, 256, DeslocaLinhas, true, {8, 2, 23, 4}, 5, 6},
        {"rows inserted inside", 10, 1, 11, 256, DeslocaLinhas, true, {5, 2, 22, 4}, 2, 3},
        {"rows inserted below", 30, 1, 30, 256, DeslocaLinhas, true, {5, 2, 20, 4}, 2, 3},
        {"rows deleted above", 1, 1, 1, 256, DeslocaLinhas, false, {4, 2, 19, 4}, 1, 2},
        {"rows deleted across the top", 3, 1, 6, 256, DeslocaLinhas, false, {3, 2, 16, 4}, 2, 2},
        {"rows deleted inside", 8, 1, 9, 256, DeslocaLinhas, false, {5, 2, 18, 4}, 2, 3},
        {"the area's rows deleted", 5, 1, 20, 256, DeslocaLinhas, false, {}, 2, 3},
        {"columns inserted before", 1, 1, 16384, 2, DeslocaColunas, true, {5, 4, 20, 6}, 2, 3},
        {"columns deleted inside", 1, 3, 16384, 3, DeslocaColunas, false, {5, 2, 20, 3}, 2, 3},
        {"cells shifted down", 1, 1, 3, 4, DeslocaVertical, true, {5, 2, 20, 4}, 2, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta p;
        p.SetMaxRow(40);
        p.SetMaxCol(8);
        p.Impressao().area = {5, 2, 20, 4};
        p.Impressao().tituloLinha1 = 2;
        p.Impressao().tituloLinha2 = 3;
        ASSERT_TRUE(c.inserir ? p.InsertRange(1, c.r1, c.c1, c.r2, c.c2, c.codigo)
                              : p.DeleteRangeS(1, c.r1, c.c1, c.r2, c.c2, c.codigo));
        EXPECT_EQ(p.Impressao().area, c.area);
        EXPECT_EQ(p.Impressao().tituloLinha1, c.titulo1);
        EXPECT_EQ(p.Impressao().tituloLinha2, c.titulo2);
    }
    // the title rows wholly deleted: no titles
    Pasta p;
    p.SetMaxRow(40);
    p.Impressao().tituloLinha1 = 2;
    p.Impressao().tituloLinha2 = 3;
    // Row 0 for both ends means no titles; the rows that move up into 2 and 3 must not become
    // titles in their place.
    ASSERT_TRUE(p.DeleteRangeS(1, 2, 1, 3, 256, DeslocaLinhas));
    EXPECT_EQ(p.Impressao().tituloLinha1, 0);
    EXPECT_EQ(p.Impressao().tituloLinha2, 0);
}
