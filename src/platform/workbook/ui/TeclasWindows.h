#pragma once
// The key numbers and shift bits the system's handlers test (Windows virtual keys: 46 Delete,
// 27 Esc, 113 F2, 114 F3, 121 F10; shift bits 1 Shift, 2 Ctrl, 4 Alt), from Qt's key events.
// The grid's KeyDownEvent and the windows' key previews use them.
#include <QKeyEvent>

namespace ledra::ui {

constexpr int TeclaBackspace = 8, TeclaTab = 9, TeclaEnter = 13, TeclaEsc = 27, TeclaEspaco = 32;
constexpr int TeclaPageUp = 33, TeclaPageDown = 34, TeclaEnd = 35, TeclaHome = 36;
constexpr int TeclaEsquerda = 37, TeclaAcima = 38, TeclaDireita = 39, TeclaAbaixo = 40;
constexpr int TeclaInsert = 45, TeclaDelete = 46, TeclaF1 = 112, TeclaF2 = 113, TeclaF3 = 114, TeclaF10 = 121;
constexpr int ShiftBit = 1, CtrlBit = 2, AltBit = 4;

// The Windows key number of a Qt key (0 for a key that has none).
int CodigoTeclaWindows(int teclaQt, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
int CodigoTeclaWindows(const QKeyEvent* e);
// The shift state: 1 Shift, 2 Ctrl, 4 Alt, added together.
int EstadoShift(Qt::KeyboardModifiers modificadores);

}  // namespace ledra::ui
