// Where the main window's toolbar docks when the operator drags it: the rule that starts a
// drag and the side a drop point gives. Alignments: 0 none, 1 top, 2 bottom, 3 left, 4 right.
#pragma once

#include <cstdint>

namespace vx::frame {

inline constexpr std::int16_t kAlignNone = 0;
inline constexpr std::int16_t kAlignTop = 1;
inline constexpr std::int16_t kAlignBottom = 2;
inline constexpr std::int16_t kAlignLeft = 3;
inline constexpr std::int16_t kAlignRight = 4;

// The alignment for a drop at (X, Y) in a main window of outer size Width x Height, all in
// twips: top within 2000 of the top edge, else bottom within 2000 of the bottom edge, else left,
// else right, else none.
std::int16_t DockSide(std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height);

// True when a press at (X, Y) twips on a toolbar with alignment `alignment` starts dragging it:
// within 125 twips of its start along its length (x for a horizontal or undocked bar, y for a
// vertical one).
bool ToolbarDragStarts(std::int16_t alignment, std::int32_t X, std::int32_t Y);

}  // namespace vx::frame
