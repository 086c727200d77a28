#pragma once
// The column model (command 152): a report designed column by column. Structure row 1 holds the
// headings, row 2 one code in braces per column (the template of every line), row 3 "Sim" in the
// columns to be totalled. A run lists one line per selected record of the model's kind (accounts,
// journal entries, batch covers or cost centres) and ends with a line of sums.
//
// For cost centres the amounts of a line are summed over the centre's analytic accounts into a
// table of months by kinds; the C codes from item 14 on read that table.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ledra {

class Sessao;
class JanelaModelo;
namespace planilha {
class Pasta;
}

inline constexpr int kComandoColuna = 152;
inline constexpr int kColunasColuna = 60;

// The built-in model: rows "Título", "Código", "Total" and the two-line header and footer.
std::shared_ptr<planilha::Pasta> ModeloInternoColuna();

// Row 3 of a column: "Sim" when the text begins with "s" or "S", else the empty text.
std::string TextoTotalColuna(const std::string& texto);
// The column's letters in the grid's formulas: "A".."Z", "AA".."AZ", "BA".."BH" (1 to 60).
std::string LetrasColuna(int coluna);
// The last column (1 to 60) whose structure row 2 is not empty; 0 when none.
int LarguraModeloColuna(const planilha::Pasta& pasta);

// The table of a cost centre: months 0 to 12 by kinds 0 to 6 (0 opening balance, 1 debits,
// 2 credits, 3 movement, 4 balance at the month's end, 5 budget, 6 stored month balance; T(0, 6)
// the balance at the end of the month before the active one).
using TabelaCentroColuna = std::array<std::array<double, 7>, 13>;
// The value of C item `item` (14 and above) in the table, for the active month.
double ValorItemCentro(const TabelaCentroColuna& t, int item, int mesAtual);

// The generator: `continua` pumps the events once and tells whether the run goes on (it shows
// 1213 itself when the user stopped it). `ultimaLinha` receives the report's last row, or 0 when
// the report was not finished.
void MontaRelatorioColuna(Sessao& sessao, JanelaModelo& janela, const std::function<bool()>& continua,
                          long& ultimaLinha);
// The run's record kind: the codes of structure row 2 (48 for mixed kinds); below 1 no run.
int ModoRelatorioColuna(Sessao& sessao, JanelaModelo& janela);

// Tool "Códigos" (and a double click on row 2): the picked codes (code, three digits, description
// from the eighth character) go into row 2 from the active column rightwards, each with its
// description as heading where row 1 is empty. Only on the structure sheet.
void InsereCodigosColunas(Sessao& sessao, JanelaModelo& janela, const std::vector<std::string>& escolhidos);
// A double click on structure row 3 toggles the column's total ("Sim" / empty); the model is not
// marked modified.
void AlternaTotalColuna(JanelaModelo& janela, int coluna);

// The sheet switch of the model windows: the column widths and hidden flags of columns 1 to
// MaxCol of the sheet left, and its heading sizes, go to the sheet shown; with `linha1` also
// row 1 (values and formats) and its height.
void CopiaLeiautePlanilha(planilha::Pasta& grade, int de, int para, bool linha1);

}  // namespace ledra
