// The look the windows' designs give their controls: the typefaces at their point sizes and
// the colours. The designs name "Arial" and "MS Sans Serif"; they are drawn with Liberation
// Sans, whose letters have Arial's widths, so texts fill the sizes the designs give them.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace vx::windows {

// The designs' colours.
inline const QColor kDarkBlue{0, 0, 128};
inline const QColor kDarkRed{128, 0, 0};
inline const QColor kLightYellow{255, 255, 192};
inline const QColor kBandGrey{192, 192, 192};
inline const QColor kWhite{255, 255, 255};
inline const QColor kGreyText{109, 109, 109};

// "Arial" and "MS Sans Serif" at `points` (8.25, 12, 14.25, ...). The first call maps both
// names to Liberation Sans.
QFont arialFont(double points, bool bold = false);
QFont sansSerifFont(double points, bool bold = false);

// Disabled controls of `window` (created after this call) show their text in Windows' grey,
// which stays readable on the designs' light fields.
void useWindowsGreyText(QWidget* window);

// The colour of `control`'s text (also when it is disabled).
void setTextColour(QWidget* control, const QColor& colour);

// The colour behind `control`'s text or content (also when it is disabled); the control fills
// its background with it.
void setBackColour(QWidget* control, const QColor& colour);

}  // namespace vx::windows
