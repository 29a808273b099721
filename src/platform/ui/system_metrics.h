// The screen measures the program reads from Windows: GetSystemMetrics for the window frames
// and caption, and the twips per pixel of the screen (a twip is 1/1440 inch).
#pragma once

namespace vx::platform::ui {

constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// The metric `index` in pixels; 0 for an index not listed above, as Windows answers for one it
// does not know. The frames and the caption are those Qt's style draws around an MDI child
// window, so that an outer size grown by 2 frames and SM_CYSIZE + 1 leaves the intended inner
// size: SM_CXFRAME/SM_CYFRAME and SM_CXDLGFRAME/SM_CYDLGFRAME are the child's frame (Qt draws
// one frame for sizable and fixed windows alike), SM_CYCAPTION the height its title bar adds
// above the frame, SM_CYSIZE one less (the caption buttons, one pixel under the caption as on
// Windows); SM_CXBORDER/SM_CYBORDER are 1. Without a Qt application, the values of Windows at
// 96 DPI.
int GetSystemMetrics(int index);

// Twips per pixel of the primary screen: 1440 / its logical DPI (15 at 96 DPI); 15 without a
// screen.
double twipsPerPixelX();
double twipsPerPixelY();

}  // namespace vx::platform::ui
