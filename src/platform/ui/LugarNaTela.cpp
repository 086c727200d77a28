/*
 * Fits a window's inner rectangle onto a screen so that the frame round it fits too. The frame's
 * margins come from what Qt reports once a frame is drawn, with minimums in its stead before.
 * Those margins are taken off the screen's area first, and the rectangle is then cut and moved
 * inside what is left. No window is moved here.
 */
#include "platform/ui/LugarNaTela.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ledra::ui {

namespace {

QMargins Desenhada(const QWidget* w) {
    if (!w || !MolduraDesenhada(w)) return {};
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

}  // namespace

bool MolduraDesenhada(const QWidget* janela) {
    if (!janela->isVisible()) return false;
    const QRect moldura = janela->frameGeometry(), dentro = janela->geometry();
    return moldura != dentro && moldura.contains(dentro);
}

QMargins MolduraProvavel(const QWidget* janela, const QWidget* referencia) {
    const int borda = 4, titulo = std::max(24, janela->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QMargins m = Desenhada(janela);
    if (m.isNull()) m = Desenhada(referencia);
    return QMargins(std::max(borda, m.left()), std::max(titulo + borda, m.top()), std::max(borda, m.right()),
                    std::max(borda, m.bottom()));
}

QRect LugarNaTela(QRect desejado, const QRect& tela, const QMargins& moldura) {
    const QRect livre = tela.marginsRemoved(moldura);  // where the inner rectangle may lie
    desejado.setWidth(std::min(desejado.width(), livre.width()));
    desejado.setHeight(std::min(desejado.height(), livre.height()));
    // Cut before it is moved: std::clamp needs its upper bound no lower than its lower one. In 0
    // to 99, a width of 40 may start at 60 at most.
    desejado.moveLeft(std::clamp(desejado.left(), livre.left(), livre.right() - desejado.width() + 1));
    desejado.moveTop(std::clamp(desejado.top(), livre.top(), livre.bottom() - desejado.height() + 1));
    return desejado;
}

}  // namespace ledra::ui
