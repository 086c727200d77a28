/*
 * Keeps a drawing in an image that follows the widget's size, and paints the widget by copying
 * that image. The two drawing functions fetch the image through Imagem(), draw on it, close their
 * painter and then call Mostra().
 */
#include "platform/workbook/ui/CaixaDesenho.h"

#include "platform/Progresso.h"

#include <QPainter>

namespace ledra::ui {

CaixaDesenho::CaixaDesenho(QWidget* pai) : QWidget(pai) {
    frente_ = palette().color(QPalette::Highlight);
    // paintEvent covers the whole widget with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Pixels already drawn keep their colour; the new one appears at the next Limpa(), erased marker
// or enlargement.
void CaixaDesenho::SetCorFundo(const QColor& c) {
    fundo_ = c;
}

// Reallocates only when the size changed, and copies the old drawing to the top left: growing adds
// back colour at the right and bottom, shrinking crops. The minimum of 1 x 1 keeps the image valid
// for a painter when the widget is empty.
QImage& CaixaDesenho::Imagem() {
    QSize s = size().expandedTo(QSize(1, 1));
    if (imagem_.size() != s) {
        QImage nova(s, QImage::Format_RGB32);
        nova.fill(fundo_);
        if (!imagem_.isNull()) {
            QPainter p(&nova);
            p.drawImage(0, 0, imagem_);
        }
        imagem_ = std::move(nova);
    }
    return imagem_;
}

void CaixaDesenho::Limpa() { Imagem().fill(fundo_); }

void CaixaDesenho::Mostra() {
    if (isVisible()) repaint();
    else update();
}

void CaixaDesenho::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Imagem());
}

void CaixaDesenho::resizeEvent(QResizeEvent*) { Imagem(); }

void DesenhaCelula(CaixaDesenho* caixa, const MarcaCelula& m) {
    if (!caixa) return;
    QImage& img = caixa->Imagem();
    QPainter p(&img);
    const int x = m.Esquerda, y = m.Topo;
    p.fillRect(x, y, 8, 8, caixa->CorFundo());
    const QPalette& pal = caixa->palette();
    switch (GlifoDe(m)) {
    case GlifoMarca::Apagado: break;
    case GlifoMarca::Inativo:
        p.fillRect(x, y, 8, 8, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Dark));  // button shadow
        p.drawLine(x + 7, y, x + 7, y + 7);
        p.drawLine(x, y + 7, x + 7, y + 7);
        p.setPen(Qt::white);
        p.drawLine(x, y, x + 6, y);
        p.drawLine(x, y, x, y + 6);
        break;
    case GlifoMarca::Marcado:
    case GlifoMarca::Desmarcado: {
        const bool marcada = GlifoDe(m) == GlifoMarca::Marcado;
        p.fillRect(x, y, 8, 8, QColor(128, 128, 128));
        p.setPen(Qt::black);
        // An outline one pixel wide drawn with size 7 spans 8 pixels, x to x + 7.
        p.drawRect(x, y, 7, 7);
        p.setPen(QColor(192, 192, 192));
        p.drawLine(x + 1, y + 1, x + 6, y + 1);
        p.drawLine(x + 1, y + 1, x + 1, y + 6);
        if (marcada) p.fillRect(x + 2, y + 2, 4, 4, Qt::yellow);  // a lit centre
        else {
            p.setPen(Qt::yellow);
            p.drawPoint(x + 2, y + 2);  // a dim spark
        }
        break;
    }
    }
    p.end();
    caixa->Mostra();
}

void DesenhaProgresso(CaixaDesenho* caixa, double percentual, const QString& texto) {
    if (!caixa) return;
    const int pct = PercentualProgresso(percentual);
    const QString t = QString::fromStdString(TextoProgresso(pct, texto.toStdString()));
    caixa->Limpa();
    QImage& img = caixa->Imagem();
    QPainter p(&img);
    p.setFont(caixa->font());
    p.setPen(caixa->CorFrente());
    // The text must be drawn before the bar, which combines with the pixels it finds. On a white
    // back, a blue bar leaves white pixels blue and turns blue text white.
    p.drawText(QRect(0, 0, img.width(), img.height()), Qt::AlignCenter, t);
    // the bar over the text in "not (pen xor screen)": the text under it turns to the back colour
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // Rounds to the nearest pixel: 33 percent of a width of 150 is 49.5, drawn as 50.
    int largura = int(img.width() * pct / 100.0 + 0.5);
    if (largura > 0) p.fillRect(0, 0, largura, img.height(), caixa->CorFrente());
    p.end();
    caixa->Mostra();
}

}  // namespace ledra::ui
