// Twips to pixels for the controls of the work windows.
#include "windows/twips_layout.h"

#include <cmath>

#include <QWidget>

#include "platform/ui/system_metrics.h"

namespace vx::windows {
namespace {

int pixelsX(int twips) {
    // Each value is divided by the screen's twips per pixel and rounded on its own; at 15 twips
    // per pixel, 9015 twips become 601 pixels.
    return static_cast<int>(std::lround(twips / platform::ui::twipsPerPixelX()));
}

int pixelsY(int twips) {
    return static_cast<int>(std::lround(twips / platform::ui::twipsPerPixelY()));
}

}  // namespace

QRect twipsRect(int left, int top, int width, int height) {
    return {pixelsX(left), pixelsY(top), pixelsX(width), pixelsY(height)};
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsRect(left, top, width, height));
}

void placeTwips(QWidget* control, int left, int top) {
    // The control first takes the size its content asks for, and only its position comes from the
    // design.
    control->adjustSize();
    control->move(pixelsX(left), pixelsY(top));
}

}  // namespace vx::windows
