#pragma once
// Drawing of workbook cells, shared by the grid on screen and by the printed pages: colours,
// fonts, fills, borders and the text with its alignment. Sizes come in device pixels; the caller
// gives the scale (pixels per twip) and the font scale (zoom).
#include "platform/workbook/Pasta.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <string_view>

namespace ledra::planilha::ui {

// A Windows colour number (0x00BBGGRR) as a QColor; CorAutomatica gives `automatica`.
QColor CorQt(int32_t cor, const QColor& automatica);
int32_t CorPasta(const QColor& cor);

// The font of a style at `escala` times its size. The symbol fonts the machine lacks are drawn in
// the default family (their marks are mapped to signs, see TextoDesenhado).
QFont FonteQt(const Estilo& e, double escala = 1.0);

// Where a text sits in its cell: General puts numbers right and texts left.
Qt::Alignment AlinhamentoQt(const Estilo& e, bool numero);

// The pen of a border kind (0 none ... 7 hair), `px` pixels for a thin line.
QPen CanetaBorda(const Borda& b, double px);

struct ConteudoCelula {
    QString texto;     // as drawn (symbol marks already mapped)
    QColor cor;        // of the text
    bool numero = false;
    const Estilo* estilo = nullptr;
    bool vazia = true;
};
// Reads what a cell shows on screen: the visible text (zeros hidden when the sheet hides them,
// symbol marks mapped to their signs), its colour and whether it is a number.
ConteudoCelula LeConteudo(const Pasta& pasta, int folha, int linha, int coluna);

// Paints the fill of a cell (pattern and colours); nothing when the style has no pattern.
void PintaFundo(QPainter& p, const QRectF& r, const Estilo& e);
// Paints the text inside the rectangle, clipped to `recorte` (the cell, or the cells it spills
// into), with the margin of a grid cell.
void PintaTexto(QPainter& p, const QRectF& r, const QRectF& recorte, const ConteudoCelula& c, double escalaFonte,
                double margem);
// The lines a cell's text takes wrapped into `largura` twips in its style, broken where the
// drawing of a wrapped cell breaks it (PintaTexto): the count of a row's lines that the window
// layer installs in every workbook (Pasta::SetContadorLinhas).
int LinhasQuebradas(std::string_view texto, int largura, const Estilo& e);
// Paints the four borders of a style on the rectangle's edges.
void PintaBordas(QPainter& p, const QRectF& r, const Estilo& e, double px);

}  // namespace ledra::planilha::ui
