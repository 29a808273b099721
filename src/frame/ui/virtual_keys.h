// The Windows view of a typed key that the menu definitions' key handlers and the windows' own
// key handlers work with: the virtual-key code and the shift state.
#pragma once

#include <cstdint>

#include <Qt>

class QKeyEvent;

namespace vx::frame {

// Windows virtual-key codes the frame itself looks at.
inline constexpr std::int16_t kVkTab = 9;
inline constexpr std::int16_t kVkReturn = 13;
inline constexpr std::int16_t kVkShift = 16;
inline constexpr std::int16_t kVkControl = 17;
inline constexpr std::int16_t kVkMenu = 18;  // Alt
inline constexpr std::int16_t kVkEscape = 27;
inline constexpr std::int16_t kVkUp = 38;
inline constexpr std::int16_t kVkDown = 40;
inline constexpr std::int16_t kVkF1 = 112;

// The virtual-key code of `event`'s key: letters and digits by their upper-case character,
// F1-F24 from 112, the editing, navigation and modifier keys by their codes; 0 for a key that
// has none here (punctuation, which depends on the keyboard layout).
std::int16_t virtualKeyCode(const QKeyEvent& event);

// The shift state of `modifiers`: Shift 1, Ctrl 2, Alt 4, added together.
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace vx::frame
