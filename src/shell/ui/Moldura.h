#pragma once
// A child window of the main window lives in a frame (QMdiSubWindow): closing only the window
// would leave the empty frame in the window area and in the window list.
#include <QMdiSubWindow>
#include <QWidget>

namespace ledra::ui {

// Closes the window's frame when it has one (the frame asks the window first), else the window.
inline void FechaComMoldura(QWidget* janela) {
    if (auto* moldura = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) moldura->close();
    else janela->close();
}

}  // namespace ledra::ui
