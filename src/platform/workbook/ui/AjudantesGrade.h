#pragma once
// The grid helpers the windows call with a control: AjustaZoom (a grid, or the text viewer's
// display named "TX"), OrdenaPlanilha and CorLinhasPlanilha on a grid. The rules are the
// engine's (platform/workbook/AjudantesPlanilha.h); these take the windows' controls.
#include "platform/workbook/AjudantesPlanilha.h"

#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace ledra {
class RegistroErros;
}

namespace ledra::ui {

class GradePlanilha;

// The property the text viewer's display keeps its zoom in (percent, 100 when unset).
constexpr const char* PropriedadeZoom = "ZoomFactor";

// One zoom step ("+" in, anything else out, within 30 and 300) on a grid's ViewScale or, for
// the control named "TX", on its ZoomFactor (a text box's font follows it). Any failure (no
// control, a control that has no zoom) goes to the error reporter and the zoom stays.
void AjustaZoom(const QString& sinal, QWidget* controle, RegistroErros* erros);

// A text box's own font, apart from its zoom: DefineFonteTexto gives the box `fonte` as its font
// at zoom 100 and shows it at the box's zoom; TamanhoFonteTexto is the size at zoom 100.
void DefineFonteTexto(QWidget* caixa, const QFont& fonte);
double TamanhoFonteTexto(const QWidget* caixa);

// The sort tool on a grid: an open edit is stored first, as Enter would; a value the window
// refuses keeps it open and sorts nothing. Returns the new current row (`linhaAtual` when nothing
// was sorted).
int OrdenaPlanilha(GradePlanilha& grade, int idJanela, int coluna, int linhaAtual);

// A column that fills the grid: it gets the grid's width (twips) less the other visible columns
// of the active sheet, the vertical scroll bar (`larguraRolagem` twips; the bar's own width when
// 0), the row headings when shown, and `folga`; never less than `minimo`. Returns the width set.
int EstendeColuna(GradePlanilha& grade, int coluna, long larguraRolagem, int folga, int minimo);
// The same kept up whenever the grid itself is resized (while `quando`, when given, says so): the
// window's own first resize may come before its layout has given the grid its width, or while the
// grid is hidden, and the column would stay at `minimo` until the window was resized again.
void MantemColunaEstendida(GradePlanilha& grade, int coluna, long larguraRolagem, int folga, int minimo,
                           std::function<bool()> quando = {});

// The system's button face on sheets 1 to n of the grid (the active sheet only for n <= 1).
void CorLinhasPlanilha(GradePlanilha& grade, int n);
// The button face colour of this desktop, as a workbook colour.
int32_t CorFaceBotao();

}  // namespace ledra::ui
