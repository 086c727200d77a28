#pragma once
// The rules the windows share for their grids, kept apart from the widget so that they run
// headless: zoom steps, reading and restoring a selection of several ranges, the sort tool, the
// sheet colouring, the grid's clipboard (values and formats between sheets and workbooks, plain
// text for other programs), find-next and replace, and the signs drawn for the symbol fonts.
#include "platform/workbook/Pasta.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ledra::planilha {

// ---- zoom
constexpr int ZoomMinimo = 30;
constexpr int ZoomMaximo = 300;
// The zoom after one step: "+" adds 10, any other sign takes 10 away; kept within 30 and 300.
int PassoZoom(int zoomAtual, std::string_view sinal);

// ---- selection of several ranges
// What LeSelecaoPlanilha hands over: QtdFaixas is the last index (the number of ranges minus 1),
// element i the range the grid reports under index i. 32-bit throughout: three whole-column
// ranges of a 16,300-row sheet already count 48,900 rows.
struct SelecaoPlanilha {
    int QtdFaixas = -1;
    std::vector<int32_t> FaixaInicio, FaixaColunaInicio, FaixaFim, FaixaColunaFim;
};
// Reads the selection of the active sheet: a first row below 1 (whole columns) becomes 1, a last
// row beyond MaxRow becomes MaxRow; columns as they are. `quantidade` receives the sum over the
// ranges of |last - first| + 1 (overlapping ranges count twice).
SelecaoPlanilha LeSelecaoPlanilha(const Pasta& grade, long& quantidade);
// Clears the contents (not the formats) of every selected range of the active sheet; a whole row
// or column counts as far as the sheet goes.
void LimpaSelecaoPlanilha(Pasta& grade);
// Selects range 0 (replacing the selection) and adds ranges 1 to n in order.
void RestauraSelecaoPlanilha(Pasta& grade, int n, const std::vector<int32_t>& primeirasLinhas,
                             const std::vector<int32_t>& primeirasColunas, const std::vector<int32_t>& ultimasLinhas,
                             const std::vector<int32_t>& ultimasColunas);
void RestauraSelecaoPlanilha(Pasta& grade, const SelecaoPlanilha& s);

// ---- the sort tool
constexpr int ColunaMarcaOrdenacao = 30;  // scratch column that carries the current row's mark
// Sorts rows 1 to MaxRow, columns 1 to 30, ascending by the key column, with Repaint off; the
// row that was current (0: none) keeps the cursor wherever it moved, which then stands in the key
// column and is shown. In windows 33 to 35 every row gets the height 356 when its column 4 holds
// exactly one character, else 285. Nothing happens when MaxRow is 1 or less. Returns the new
// current row (1 when no row was current). No events are pumped: nothing else may run while the
// rows are apart.
int OrdenaPlanilha(Pasta& grade, int idJanela, int coluna, int linhaAtual);

// ---- sheet colouring
// The button face the windows' sheets take when the window layer gives none.
constexpr int32_t CorFaceBotaoPadrao = 0xF0F0F0;
// Gives sheets 1 to n (n > 1, with Repaint off and the active sheet given back) or the active
// sheet only (n <= 1, Repaint untouched) the background `cor`. A sheet that does not exist is
// passed over, never created; a failing step does not stop the next.
void CorLinhasPlanilha(Pasta& grade, int n, int32_t cor = CorFaceBotaoPadrao);

// ---- the grid's clipboard
// A copied range: its cells (values, formulas and formats) in a workbook of their own, from row 1
// and column 1, and the size of the range.
struct RecortePlanilha {
    std::shared_ptr<const Pasta> celulas;
    int linhas = 0, colunas = 0;
    bool Vazio() const { return !celulas; }
};
// A range as the selection gives it, with whole rows or columns (a first row or column below 1)
// spread to the sheet's limits.
Faixa FaixaInteira(Faixa f);
RecortePlanilha CopiaRecorte(const Pasta& origem, int folha, const Faixa& faixa);
// Pastes into the target: a target that is a multiple of the copied size (and larger than it)
// repeats the copy; any other target takes one copy from its first cell, cut at the sheet's edge.
// False for an empty clipboard.
bool ColaRecorte(Pasta& destino, int folha, const Faixa& alvo, const RecortePlanilha& recorte);
// The range as plain text for other programs: the texts as shown, a tab between cells and a line
// feed after each row, cut to the rows and columns that hold anything.
std::string TextoRecorte(const Pasta& origem, int folha, const Faixa& faixa);
// Pastes a text from another program (tabs and line ends) as typed entries from the target's first
// cell, cut at the sheet's edge and, when the target is larger than one cell, at the target's.
// False when there is nothing to paste.
bool ColaTexto(Pasta& destino, int folha, const Faixa& alvo, std::string_view texto);

// ---- find next and replace (the find and replace dialogs)
// The next cell after (linha, coluna), row by row and wrapping round the sheet, whose shown text
// matches under Find's flags; false when none does. With `paraTras` the search runs backwards.
bool ProcuraProxima(const Pasta& pasta, int folha, std::string_view texto, int flags, int& linha, int& coluna,
                    bool paraTras = false);
// Replaces the text in the entry of one cell (a formula is left alone); with the whole-cell flag
// the entry must match whole. True when the cell changed.
bool SubstituiCelula(Pasta& pasta, int folha, int linha, int coluna, std::string_view de, std::string_view para,
                     int flags);
// Replaces in every cell of the sheet; returns the number of cells changed.
long SubstituiTudo(Pasta& pasta, int folha, std::string_view de, std::string_view para, int flags);

// ---- symbol fonts
// Whether the font is one of the symbol fonts the stored layouts use (Symbol, Webdings, Wingdings
// 2), which the machine does not have.
bool FonteSimbolos(std::string_view fonte);
// The text to draw for a cell in that font: the stored marks become the signs they stand for
// (Symbol "´" a multiplication sign, "S" a sigma, "°" a degree sign, "Þ" an arrow; Webdings "Ñ" a
// padlock, "a" a check mark; Wingdings 2 "T" a marked box, "£" an empty box). Other texts, and
// every text in another font, come back as they are. Drawing only: the cell keeps its character.
std::string TextoDesenhado(std::string_view fonte, std::string_view texto);

}  // namespace ledra::planilha
