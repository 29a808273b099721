// LockWindowUpdate: drawing of one window is suspended while the program rebuilds parts of it,
// and the window is drawn once when it is unlocked.
#pragma once

class QWidget;

namespace vx::platform::ui {

// Locks drawing of `window`, or with nullptr unlocks the window that is locked. As on Windows
// one window at a time can be locked: locking another while one is locked fails (false) and
// changes nothing; locking the locked window again, or unlocking with none locked, succeeds.
bool LockWindowUpdate(QWidget* window);

}  // namespace vx::platform::ui
