// Where the focus goes in a work window: the first usable control of a list of names, and away
// from a control that cannot take input.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace vx::frame {

// True for a read-only ("locked") text field, spin box or combo box (a combo box is locked by
// its dynamic property "locked"); false for anything else.
bool VXIsLocked(const QWidget* control);

// Gives the focus to the first control of `window` named in `names` that can take it. A name
// shared by several controls (a control group) qualifies through its first member that is
// checked, visible and enabled, which gets the focus, and the search goes on with the next
// name; any other control qualifies when enabled, visible and not a label, and the search stops
// there. When no name gave the focus, every visible and enabled button of the window gets it in
// turn, so the last one keeps it.
void VXFocusFirst(QWidget* window, const std::vector<std::string>& names);

// When `activeControl` is hidden, disabled or locked, gives the focus to the usable control of
// `window` that comes first in the tab order from it on (labels and pictures never qualify).
void VXFixFocus(QWidget* window, QWidget* activeControl);

}  // namespace vx::frame
