#pragma once
// How wide a cell's text is drawn, without a window system, and the wrapping of a text that does
// not fit its column into more lines of its row.

#include <functional>
#include <string_view>

#include "platform/workbook/Estilo.h"

namespace ledra::planilha {

class Pasta;

// The width of one line of text in twips, from the advance widths of Arial (those of Helvetica,
// which every Arial-compatible font shares); a monospaced font ("Courier…") takes 600 units per
// character. A character these widths do not know counts as a full em, so a line is never
// measured narrower than it prints.
int LarguraTextoArial(std::string_view linha, const Estilo& estilo);

// The lines `texto` takes when wrapped into `largura` twips without a window system to lay it out
// (Pasta::LinhasQuebradas asks the printing's own layout where the window layer installed it):
// each of its lines ("\n") on its own, broken at its blanks, a word wider than the line broken
// where the line is full, the blanks a line starts with kept on it and those at a break dropped.
// `mede` gives the width of a piece of one line.
int LinhasAoQuebrar(std::string_view texto, int largura, const std::function<int(std::string_view)>& mede);

// Rows r1..r2 of a sheet, columns c1..c2: a text that is wider than its column and the empty
// cells of the range it would run into wraps within its column (the cell's style gets the wrap), and its row
// grows to the lines it then takes (Pasta::LinhasQuebradas), each as tall as a line of the row was.
// Numbers, hidden rows and columns, texts that fit and cells that wrap already are left as they
// are (a second pass changes nothing). Each text is measured once per style, and its lines
// counted once per style and width, however often it repeats. Returns the rows that grew.
int QuebraTextosLongos(Pasta& pasta, int folha, int r1, int r2, int c1, int c2);

}  // namespace ledra::planilha
