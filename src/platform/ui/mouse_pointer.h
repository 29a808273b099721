// The screen's mouse pointer as the program knows it on Windows: a number (0 the windows' own
// pointers, 11 the hourglass, ...), which it saves at start and restores after long work. Here
// it is QApplication's override cursor.
#pragma once

namespace vx::platform::ui {

// The pointer numbers with a Qt cursor: 0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size
// all, 6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E, 10 up arrow, 11 hourglass, 12 no
// drop, 13 arrow and hourglass, 14 arrow and question mark.
constexpr int kDefaultPointer = 0;
constexpr int kHourglassPointer = 11;

// The pointer in force: 0 when no override cursor is set; an override cursor without a number
// reads as 0 too.
int screenMousePointer();

// Sets the pointer: 0, or a number without a Qt cursor, leaves the windows' own pointers.
void setScreenMousePointer(int pointer);

}  // namespace vx::platform::ui
