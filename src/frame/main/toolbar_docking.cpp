// The toolbar's docking rules.
#include "frame/main/toolbar_docking.h"

namespace vx::frame {

namespace {
constexpr std::int32_t kDockMargin = 2000;
constexpr std::int32_t kGripLength = 125;
}  // namespace

std::int16_t DockSide(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height) {
    // The tests run in the order top, bottom, left, right, so a drop near a corner goes to top or
    // bottom. For example, (100, 100) in a 9000 x 6000 window gives top.
    if (Y < kDockMargin)
        return kAlignTop;
    if (Y + kDockMargin > Height)
        return kAlignBottom;
    if (X < kDockMargin)
        return kAlignLeft;
    if (X + kDockMargin > Width)
        return kAlignRight;
    return kAlignNone;
}

bool ToolbarDragStarts(std::int16_t alignment, std::int32_t X, std::int32_t Y) {
    const bool vertical = alignment == kAlignLeft || alignment == kAlignRight;
    // For a vertical bar X is ignored: at alignment 3, a press at (500, 60) starts a drag because
    // 60 < 125.
    return (vertical ? Y : X) < kGripLength;
}

}  // namespace vx::frame
