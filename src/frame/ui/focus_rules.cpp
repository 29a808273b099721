// Where the focus goes in a work window.
#include "frame/ui/focus_rules.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace vx::frame {

namespace {

bool usable(const QWidget* control, const QWidget* window) {
    // Visibility is judged relative to the window, so a control counts as usable even while the
    // window itself is still hidden.
    return control->isEnabled() && control->isVisibleTo(window);
}

// The window's controls in tab order (those that take the focus by Tab).
std::vector<QWidget*> tabOrder(QWidget* window) {
    std::vector<QWidget*> order;
    // Follows Qt's focus chain from the window until it wraps back to it. isAncestorOf drops chain
    // members that belong to other windows.
    for (QWidget* next = window->nextInFocusChain(); next != nullptr && next != window;
         next = next->nextInFocusChain()) {
        // Only controls whose focus policy includes Tab focus count, and labels are left out even
        // when they accept focus.
        if (window->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) &&
            qobject_cast<QLabel*>(next) == nullptr) {
            order.push_back(next);
        }
    }
    return order;
}

}  // namespace

bool VXIsLocked(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QTextEdit*>(control)) {
        return edit->isReadOnly();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control)) {
        return edit->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
        return spin->isReadOnly();
    }
    if (qobject_cast<const QComboBox*>(control) != nullptr) {
        // A combo box's lock is read from the dynamic property; a combo without the property reads
        // as not locked.
        return control->property("locked").toBool();
    }
    return false;
}

void VXFocusFirst(QWidget* window, const std::vector<std::string>& names) {
    if (window == nullptr) {
        return;
    }
    bool focused = false;
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        const QList<QWidget*> controls =
            window->findChildren<QWidget*>(QString::fromStdString(name));
        // Several children sharing one object name form a group. Only a checked, usable button of
        // the group takes the focus, such as the selected radio button.
        if (controls.size() > 1) {
            for (QWidget* member : controls) {
                const auto* button = qobject_cast<QAbstractButton*>(member);
                if (button != nullptr && button->isChecked() && usable(member, window)) {
                    member->setFocus(Qt::OtherFocusReason);
                    focused = true;
                    break;
                }
            }
            // After the group case the search goes on with the next name even when a member got
            // the focus, so a later single control in names can still take the focus from it.
            continue;
        }
        // A missing, unusable or label control lets the search try the next name.
        if (controls.size() == 1 && usable(controls.front(), window) &&
            qobject_cast<QLabel*>(controls.front()) == nullptr) {
            controls.front()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (focused) {
        return;
    }
    // Only push and tool buttons count. Each usable one receives the focus in findChildren order,
    // so the last one keeps it.
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        const bool commandButton = qobject_cast<QPushButton*>(button) != nullptr ||
                                   qobject_cast<QToolButton*>(button) != nullptr;
        if (commandButton && usable(button, window)) {
            button->setFocus(Qt::OtherFocusReason);
        }
    }
}

void VXFixFocus(QWidget* window, QWidget* activeControl) {
    if (window == nullptr || activeControl == nullptr) {
        return;
    }
    // A usable, unlocked active control keeps the focus, and nothing else happens.
    if (usable(activeControl, window) && !VXIsLocked(activeControl)) {
        return;
    }
    const std::vector<QWidget*> order = tabOrder(window);
    bool reached = false;
    for (QWidget* control : order) {
        // Controls before activeControl in the tab order are skipped. If activeControl is not in
        // the tab order at all, nothing gets the focus.
        reached = reached || control == activeControl;
        if (reached && usable(control, window) && !VXIsLocked(control)) {
            // A named control goes through VXFocusFirst, so a name shared by a group gives the
            // focus to the group's checked member. An unnamed control is focused directly.
            if (control->objectName().isEmpty()) {
                control->setFocus(Qt::OtherFocusReason);
            } else {
                VXFocusFirst(window, {control->objectName().toStdString()});
            }
            return;
        }
    }
}

}  // namespace vx::frame
