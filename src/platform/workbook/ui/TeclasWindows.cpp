/*
 * Translates Qt key events into Windows virtual-key codes and a shift-state bit mask. Digits,
 * letters and function keys are computed by offset, since both numberings run consecutively there;
 * the rest go through a table. The modifiers matter to the key code only through the keypad flag,
 * and Shift, Ctrl and Alt are reported separately by EstadoShift. A key with no entry gives 0.
 */
#include "platform/workbook/ui/TeclasWindows.h"

namespace ledra::ui {

int CodigoTeclaWindows(int k, Qt::KeyboardModifiers m) {
    // The keypad has codes of its own: 5 gives 101 there and 53 on the main row.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return (m & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return TeclaBackspace;
    // Qt reports Shift+Tab as Key_Backtab, so both map to the one Tab code and the shift is left
    // to EstadoShift.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return TeclaTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TeclaEnter;
    case Qt::Key_Escape: return TeclaEsc;
    case Qt::Key_Space: return TeclaEspaco;
    case Qt::Key_PageUp: return TeclaPageUp;
    case Qt::Key_PageDown: return TeclaPageDown;
    case Qt::Key_End: return TeclaEnd;
    case Qt::Key_Home: return TeclaHome;
    case Qt::Key_Left: return TeclaEsquerda;
    case Qt::Key_Up: return TeclaAcima;
    case Qt::Key_Right: return TeclaDireita;
    case Qt::Key_Down: return TeclaAbaixo;
    case Qt::Key_Insert: return TeclaInsert;
    case Qt::Key_Delete: return TeclaDelete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Print: return 44;
    case Qt::Key_Asterisk: return (m & Qt::KeypadModifier) ? 106 : 0;
    case Qt::Key_Plus: return (m & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus: return (m & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Slash: return (m & Qt::KeypadModifier) ? 111 : 191;
    // The keypad's decimal key may type a comma or a period depending on the layout, so both give
    // 110 there.
    case Qt::Key_Comma: return (m & Qt::KeypadModifier) ? 110 : 188;
    case Qt::Key_Period: return (m & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_Apostrophe: return 222;
    case Qt::Key_Menu: return 93;
    default: return 0;
    }
}

int CodigoTeclaWindows(const QKeyEvent* e) { return e ? CodigoTeclaWindows(e->key(), e->modifiers()) : 0; }

// Bits add up, so Ctrl+Shift gives CtrlBit and ShiftBit together; other modifiers, such as the
// keypad flag, are ignored.
int EstadoShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= ShiftBit;
    if (m & Qt::ControlModifier) s |= CtrlBit;
    if (m & Qt::AltModifier) s |= AltBit;
    return s;
}

}  // namespace ledra::ui
