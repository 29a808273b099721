// Placing work windows: the design position and size in twips, and centring in the main window.
#pragma once

#include <cstdint>

class QWidget;

namespace vx::frame {

// Puts `window` at (`left`, `top`) twips and gives it an outer size that leaves `width` x
// `height` twips inside: an MDI child with a title grows by its frame on each side and by its
// caption; one without a title by 1 pixel on each side. A top-level window is sized by its
// inside, the window manager adding its frame.
void VXPlaceWindow(QWidget* window, std::int16_t left, std::int16_t top, std::int16_t width,
                   std::int16_t height);

// Centres `window` in the inside of `mainWindow` (for an MDI child: in the MDI area, and at its
// top left when larger than the area), or on the screen when `mainWindow` is nullptr. Nothing
// for a null window.
void VXCenterWindow(QWidget* window, QWidget* mainWindow);

}  // namespace vx::frame
