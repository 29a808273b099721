// Typefaces and colours of the windows.
#include "windows/window_style.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace vx::windows {
namespace {

constexpr const char* kMetricSans = "Liberation Sans";

QFont designFont(const char* family, double points, bool bold) {
    // The static's initialiser runs exactly once, on the first design font made, so the
    // substitutions are in place before any of these fonts is used.
    static const bool substituted = [] {
        QFont::insertSubstitution("Arial", kMetricSans);
        QFont::insertSubstitution("MS Sans Serif", kMetricSans);
        return true;
    }();
    (void)substituted;
    // The font keeps the design's family name; Qt's substitution table resolves "Arial" and "MS
    // Sans Serif" to Liberation Sans when the font is matched.
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The palette roles of `control`'s text and background: a text field's own, or a plain
// widget's.
QPalette::ColorRole textRole(const QWidget* control) {
    // A QLineEdit draws its text in the Text role on Base; labels, frames and other plain widgets
    // use WindowText on Window.
    return qobject_cast<const QLineEdit*>(control) != nullptr ? QPalette::Text
                                                              : QPalette::WindowText;
}

QPalette::ColorRole backRole(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) != nullptr ? QPalette::Base : QPalette::Window;
}

}  // namespace

QFont arialFont(double points, bool bold) {
    return designFont("Arial", points, bold);
}

QFont sansSerifFont(double points, bool bold) {
    return designFont("MS Sans Serif", points, bold);
}

void useWindowsGreyText(QWidget* window) {
    QPalette palette = window->palette();
    // Only the Disabled group changes; enabled controls keep the palette's own colours.
    palette.setColor(QPalette::Disabled, QPalette::Text, kGreyText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kGreyText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kGreyText);
    window->setPalette(palette);
}

void setTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    // QPalette::All sets the colour for the active, inactive and disabled groups alike, so
    // disabling the control keeps it.
    palette.setColor(QPalette::All, textRole(control), colour);
    control->setPalette(palette);
}

void setBackColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::All, backRole(control), colour);
    control->setPalette(palette);
    // A plain widget paints its Window colour only when autoFillBackground is on; a QLineEdit
    // paints its Base regardless.
    control->setAutoFillBackground(true);
}

}  // namespace vx::windows
