// Qt keys as Windows virtual keys.
#include "frame/ui/virtual_keys.h"

#include <QKeyEvent>

namespace vx::frame {

std::int16_t virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's codes for A to Z and 0 to 9 are their upper-case ASCII codes, which are also the
    // virtual-key codes: Qt::Key_A is 65, and a typed lower-case a reports Key_A too.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<std::int16_t>(key);  // Qt uses the same codes
    }
    // The F keys are consecutive in both schemes: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<std::int16_t>(kVkF1 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab, and it maps to Tab. The Shift part comes through
        // shiftState.
        case Qt::Key_Backtab:
            return kVkTab;
        case Qt::Key_Return:
        // The keypad Enter and the main Return key share one code.
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Shift:
            return kVkShift;
        case Qt::Key_Control:
            return kVkControl;
        case Qt::Key_Alt:
            return kVkMenu;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

// The bits add up: Ctrl+Shift gives 3, and Ctrl+Alt+Shift gives 7. Meta and other modifiers add
// nothing.
std::int16_t shiftState(Qt::KeyboardModifiers modifiers) {
    std::int16_t state = 0;
    if (modifiers & Qt::ShiftModifier) {
        state += 1;
    }
    if (modifiers & Qt::ControlModifier) {
        state += 2;
    }
    if (modifiers & Qt::AltModifier) {
        state += 4;
    }
    return state;
}

}  // namespace vx::frame
