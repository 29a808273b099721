#include "platform/ui/keyboard.h"

#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vx::platform::ui {
namespace {

constexpr int kVirtualTab = 9;
constexpr int kVirtualF1 = 112;

// The Qt key and its text for a Windows virtual key; Qt::Key_unknown when there is none.
std::pair<Qt::Key, QString> qtKey(int virtualKey, bool shift) {
    if (virtualKey >= '0' && virtualKey <= '9') {
        return {static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - '0')), QString(QChar(virtualKey))};
    }
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        const QChar letter(shift ? virtualKey : virtualKey - 'A' + 'a');
        return {static_cast<Qt::Key>(Qt::Key_A + (virtualKey - 'A')), QString(letter)};
    }
    if (virtualKey >= kVirtualF1 && virtualKey <= kVirtualF1 + 11) {
        return {static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - kVirtualF1)), QString()};
    }
    switch (virtualKey) {
        case 8:
            return {Qt::Key_Backspace, QStringLiteral("\b")};
        case kVirtualTab:
            return {shift ? Qt::Key_Backtab : Qt::Key_Tab, QStringLiteral("\t")};
        case 13:
            return {Qt::Key_Return, QStringLiteral("\r")};
        case 27:
            return {Qt::Key_Escape, QString(QChar(27))};
        case 32:
            return {Qt::Key_Space, QStringLiteral(" ")};
        case 33:
            return {Qt::Key_PageUp, QString()};
        case 34:
            return {Qt::Key_PageDown, QString()};
        case 35:
            return {Qt::Key_End, QString()};
        case 36:
            return {Qt::Key_Home, QString()};
        case 37:
            return {Qt::Key_Left, QString()};
        case 38:
            return {Qt::Key_Up, QString()};
        case 39:
            return {Qt::Key_Right, QString()};
        case 40:
            return {Qt::Key_Down, QString()};
        case 45:
            return {Qt::Key_Insert, QString()};
        case 46:
            return {Qt::Key_Delete, QString()};
        default:
            return {Qt::Key_unknown, QString()};
    }
}

}  // namespace

bool sendKey(int virtualKey, bool shift) {
    const auto [key, text] = qtKey(virtualKey, shift);
    if (key == Qt::Key_unknown || qApp == nullptr) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    // Queued behind the events already waiting, and aimed when it is delivered: the key goes to
    // whichever widget has the focus then, as typed keys do.
    QMetaObject::invokeMethod(
        qApp,
        [key, text, modifiers] {
            QWidget* target = QApplication::focusWidget();
            if (target == nullptr) {
                return;
            }
            QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
            QApplication::sendEvent(target, &press);
            // The press may have moved the focus; the release follows the key to where it went.
            target = QApplication::focusWidget();
            if (target == nullptr) {
                return;
            }
            QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
    return true;
}

void VXSendTab() {
    sendKey(kVirtualTab, false);
}

void VXSendBackTab() {
    sendKey(kVirtualTab, true);
}

void sendF1() {
    sendKey(kVirtualF1, false);
}

}  // namespace vx::platform::ui
