#pragma once
// Where a top-level window of the program goes so that its whole frame (the window manager's
// caption and borders) lies on the screen's free area. Before the window manager has drawn a
// window's frame, Qt knows none, and a window placed by its inner rectangle alone may land with
// its caption above the screen.
#include <QMargins>
#include <QRect>

class QWidget;

namespace ledra::ui {

// Whether the window manager has framed `janela`: Qt knows a frame around it that encloses it. As
// the window manager takes a window in, it puts it into a frame it has just made (a pixel in the
// screen's corner) and sizes and places that frame only after; the frame Qt reads meanwhile is not
// the window's, and a place worked out from it is worked out from nothing.
bool MolduraDesenhada(const QWidget* janela);

// The frame around `janela`: the one the window manager drew, once it did; before, the one it drew
// around `referencia` (the window it opens over), and never less than a caption and thin borders (a
// maximised window shows none of its own).
QMargins MolduraProvavel(const QWidget* janela, const QWidget* referencia = nullptr);

// The inner rectangle `desejado` moved, and cut down where it does not fit, so that with the frame
// `moldura` around it it lies wholly on `tela` (a screen's free area).
QRect LugarNaTela(QRect desejado, const QRect& tela, const QMargins& moldura);

}  // namespace ledra::ui
