// Places the controls of a work window where its design puts them, in twips (1/1440 inch),
// through the screen's twips per pixel: the one place where the windows' design numbers
// become pixels.
#pragma once

#include <QRect>

class QWidget;

namespace vx::windows {

// The rectangle at (`left`, `top`) twips with `width` x `height` twips, in pixels.
QRect twipsRect(int left, int top, int width, int height);

// Puts `control` at (`left`, `top`) twips with `width` x `height` twips.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// Puts `control` at (`left`, `top`) twips at the size its content asks for (an autosized
// label).
void placeTwips(QWidget* control, int left, int top);

}  // namespace vx::windows
