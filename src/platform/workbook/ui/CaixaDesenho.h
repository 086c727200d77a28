#pragma once
// A picture box that keeps what is drawn on it: drawing goes into an image of the box's size,
// shown whenever the box paints, so that a drawing made outside a paint event stays (the
// progress bar, the marker cells of the entry card and of the result closing).
//
// DesenhaCelula and DesenhaProgresso draw on it and show the result at once: the callers run
// inside long processes that pump no events in between.
#include "platform/Companheiras.h"

#include <QImage>
#include <QWidget>

namespace ledra::ui {

class CaixaDesenho : public QWidget {
    Q_OBJECT
public:
    explicit CaixaDesenho(QWidget* pai = nullptr);

    QColor CorFundo() const { return fundo_; }
    void SetCorFundo(const QColor& c);
    QColor CorFrente() const { return frente_; }
    void SetCorFrente(const QColor& c) { frente_ = c; }

    // The drawing, always of the box's size.
    QImage& Imagem();
    // Clears the drawing to the back colour.
    void Limpa();
    // Shows the drawing now, without waiting for the event loop.
    void Mostra();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage imagem_;
    QColor fundo_ = Qt::white, frente_;
};

// The 8 x 8 marker from (Esquerda, Topo) to (Esquerda + 7, Topo + 7): erased to the back colour,
// then nothing (not shown), the inactive glyph (button face and shadow, white highlights) or the
// marked or unmarked glyph (black outline, grey fill, yellow and light grey highlights).
void DesenhaCelula(CaixaDesenho* caixa, const MarcaCelula& marca);

// The percentage bar: the text (or the percent followed by "%") centred, and a box of the fore
// colour from the left to the percent, drawn over the text so that the text under the bar shows
// inverted. Above 100 is 100; below 0 (or not a number) is 0.
void DesenhaProgresso(CaixaDesenho* caixa, double percentual, const QString& texto);

}  // namespace ledra::ui
