#pragma once
// Helpers of the window tests that check a chart on paper: page 1 of a PDF rendered to a picture,
// the ink of a picture, and where the chart's ink must lie on the page.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ledra::teste {

// Page 1 of `pdf` at `pontos` dots per inch, through pdftoppm (`prefixo` names the picture it
// writes); a null picture when it could not be rendered.
inline QImage PrimeiraPagina(const QString& pdftoppm, const QString& pdf, const QString& prefixo, double pontos) {
    QProcess pr;
    pr.start(pdftoppm, {"-f", "1", "-l", "1", "-r", QString::number(pontos), "-singlefile", "-png", pdf, prefixo});
    if (!pr.waitForFinished(60000) || pr.exitCode() != 0) return {};
    return QImage(prefixo + ".png");
}

// The smallest rectangle holding every dark or coloured pixel: the chart's texts, axes and solids,
// not the light background, walls and gridlines (which the screen paints and the PDF may not).
inline QRect Tinta(const QImage& imagem) {
    int x1 = imagem.width(), y1 = imagem.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor cor = imagem.pixelColor(x, y);
            if (std::min({cor.red(), cor.green(), cor.blue()}) > 160) continue;
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
        }
    return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The chart's place on a page rendered at `pontos` dots per inch: the area within the margins
// ("Ajuste automático", scale 2), or the size shown on screen from the top left margins ("Atual").
// Margins in the page setup's units, `mm` millimetres each.
inline QRectF LugarDoGrafico(const QImage& pagina, double pontos, double mm, int escala, int esquerda, int superior,
                             int direita, int inferior, const QWidget* tela) {
    const auto emPontos = [&](int unidades) { return unidades * mm / 25.4 * pontos; };
    QRectF area(emPontos(esquerda), emPontos(superior), 0, 0);
    if (escala == 2) {
        area.setRight(pagina.width() - emPontos(direita));
        area.setBottom(pagina.height() - emPontos(inferior));
    } else {
        area.setSize(QSizeF(tela->width() * pontos / tela->logicalDpiX(), tela->height() * pontos / tela->logicalDpiY()));
    }
    return area;
}

// Where the screen's ink `naTela` falls in the chart's place `area`, in proportion.
inline QRectF TintaEsperada(const QRectF& area, const QRect& naTela, const QWidget* tela) {
    return {area.left() + area.width() * naTela.left() / tela->width(),
            area.top() + area.height() * naTela.top() / tela->height(), area.width() * naTela.width() / tela->width(),
            area.height() * naTela.height() / tela->height()};
}

// Empty when every edge of `tinta` lies within `tolerancia` dots of `esperada`; else what differs.
inline QByteArray TintaForaDoLugar(const QByteArray& rotulo, const QRect& tinta, const QRectF& esperada,
                                   double tolerancia = 3) {
    if (std::abs(tinta.left() - esperada.left()) <= tolerancia && std::abs(tinta.top() - esperada.top()) <= tolerancia &&
        std::abs(tinta.right() - esperada.right()) <= tolerancia &&
        std::abs(tinta.bottom() - esperada.bottom()) <= tolerancia)
        return {};
    return (QString::fromUtf8(rotulo) + QStringLiteral(": tinta de (%1,%2) a (%3,%4), esperada de (%5,%6) a (%7,%8)")
                                            .arg(tinta.left()).arg(tinta.top()).arg(tinta.right()).arg(tinta.bottom())
                                            .arg(esperada.left()).arg(esperada.top()).arg(esperada.right())
                                            .arg(esperada.bottom()))
        .toUtf8();
}

}  // namespace ledra::teste
