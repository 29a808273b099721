// Keystrokes made by the program, as keybd_event makes them on Windows: the key arrives at the
// widget that has the focus when the queued key is delivered, after the current handler ends,
// and Qt moves the focus for Tab and Shift+Tab as it does for a typed key.
#pragma once

namespace vx::platform::ui {

// Queues a press and a release of the Windows virtual key `virtualKey` (Shift held when `shift`)
// for the focused widget. False when the key has no Qt counterpart; a key that finds no focused
// widget when it is delivered is dropped.
bool sendKey(int virtualKey, bool shift);

// Tab (virtual key 9): the focus moves to the next control.
void VXSendTab();

// Shift+Tab: the focus moves to the previous control.
void VXSendBackTab();

// F1 (virtual key 112), the help key.
void sendF1();

}  // namespace vx::platform::ui
