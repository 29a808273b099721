// The graphical command button.
#include "windows/graphical_button.h"

#include <QKeyEvent>
#include <QStyleOptionToolButton>

namespace vx::windows {
namespace {
constexpr int kPictureSize = 24;  // pixels of the shipped button pictures
}

GraphicalButton::GraphicalButton(const char* objectName, QWidget* parent) : QToolButton(parent) {
    setObjectName(objectName);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kPictureSize, kPictureSize));
    setFocusPolicy(Qt::StrongFocus);
}

void GraphicalButton::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter arrives with the keypad modifier, so that modifier is masked out and both Enter
    // keys count as unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        // Enter with Shift, Ctrl or Alt is not taken here and goes to QToolButton's own handling,
        // which also presses the button on Space.
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void GraphicalButton::initStyleOption(QStyleOptionToolButton* option) const {
    QToolButton::initStyleOption(option);
    // Only the style option used for painting and sizing changes, so giving the button a caption
    // later brings back the text-under-picture style set in the constructor.
    if (text().isEmpty())
        option->toolButtonStyle = Qt::ToolButtonIconOnly;
}

}  // namespace vx::windows
