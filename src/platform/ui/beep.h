// The warning beep, as MessageBeep/Beep sound it on Windows.
#pragma once

namespace vx::platform::ui {

// Sounds the system's beep; does nothing without a Qt application.
void beep();

}  // namespace vx::platform::ui
