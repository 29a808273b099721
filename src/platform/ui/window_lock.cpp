/*
 * Keeps one process-wide lock record: locking turns off the widget's updates and remembers its
 * earlier setting, and unlocking restores it. QPointer clears itself when the locked widget is
 * destroyed, so the lock then frees itself.
 */
#include "platform/ui/window_lock.h"

#include <QPointer>
#include <QWidget>

namespace vx::platform::ui {
namespace {

struct Lock {
    QPointer<QWidget> window;
    bool wasEnabled = true;  // its own setting before the lock, given back at the unlock
};

Lock& currentLock() {
    static Lock lock;
    return lock;
}

}  // namespace

bool LockWindowUpdate(QWidget* window) {
    Lock& lock = currentLock();
    if (window == nullptr) {
        if (lock.window != nullptr) {
            lock.window->setUpdatesEnabled(lock.wasEnabled);
        }
        lock.window = nullptr;
        return true;
    }
    if (lock.window != nullptr) {
        return lock.window == window;
    }
    lock.window = window;
    lock.wasEnabled = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    return true;
}

}  // namespace vx::platform::ui
