/*
 * Translates Qt's modifiers, mouse buttons, key codes and typed text into the layer's shift
 * states, button values, virtual key codes and single-byte characters. The functions keep no state
 * and do not call each other. A key press has two separate readings: VirtualKey goes by the key
 * code and CharOf by the text the key produced, so one press may give both, one or neither.
 */
#include "InputKeys.h"

namespace vantrel::qt {

// Ctrl and Shift with the left button held give ssCtrl, ssShift and ssLeft together; other
// modifiers and buttons leave no bit.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ssShift;
    if (modifiers & Qt::ControlModifier) bits |= ssCtrl;
    if (modifiers & Qt::AltModifier) bits |= ssAlt;
    if (buttons & Qt::LeftButton) bits |= ssLeft;
    if (buttons & Qt::RightButton) bits |= ssRight;
    if (buttons & Qt::MiddleButton) bits |= ssMiddle;
    return TShiftState(bits);
}

// For other buttons, such as back and forward, the result is false and out keeps its old value.
bool ButtonOf(Qt::MouseButton button, TMouseButton& out) {
    switch (button) {
        case Qt::LeftButton:
            out = mbLeft;
            return true;
        case Qt::RightButton:
            out = mbRight;
            return true;
        case Qt::MiddleButton:
            out = mbMiddle;
            return true;
        default:
            return false;
    }
}

uint16_t VirtualKey(int key) {
    // Qt numbers these keys in sequence, so the offset carries over: Key_C is 2 past Key_A and
    // gives 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; here it is plain Tab again, and Shift shows
        // only in the shift state.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Menu:
            return VK_APPS;
        default:
            return 0;
    }
}

bool CharOf(const QString& text, char& out) {
    if (text.size() != 1) return false;
    const char16_t u = text[0].unicode();
    if (u > 0xFF || u == 0x7F) return false;
    // Of the control characters only Backspace, Enter and Escape pass; Tab and line feed are
    // refused.
    if (u < 0x20 && u != '\b' && u != '\r' && u != 0x1B) return false;
    // The byte keeps its bits even where char is signed: 0xE9 goes through, while 0x20AC was
    // refused above.
    out = static_cast<char>(static_cast<unsigned char>(u));
    return true;
}

bool IsNavigation(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace vantrel::qt
