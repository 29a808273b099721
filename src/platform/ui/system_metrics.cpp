#include "platform/ui/system_metrics.h"

#include <QApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace vx::platform::ui {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultTwipsPerPixel = 15.0;

// Windows 10 at 96 DPI, for a process without a Qt application.
int windowsDefault(int index) {
    switch (index) {
        case SM_CYCAPTION:
            return 23;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CYSIZE:
            return 22;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        default:
            return 0;
    }
}

double twipsPerPixel(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return kDefaultTwipsPerPixel;
    }
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? kTwipsPerInch / dpi : kDefaultTwipsPerPixel;
}

// The frame around an MDI child window's contents as the style draws it: the title bar (with
// the top frame) above, the frame on the other sides. Measured on a hidden child, since the
// style decides what the title bar adds to its own metric.
QMargins mdiChildFrame() {
    QMdiArea area;
    const QMdiSubWindow* child = area.addSubWindow(new QWidget);
    return child->contentsMargins();
}

}  // namespace

int GetSystemMetrics(int index) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return windowsDefault(index);
    }
    switch (index) {
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CYCAPTION:
        case SM_CYSIZE:
        case SM_CXFRAME:
        case SM_CYFRAME:
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            break;
        default:
            return 0;
    }
    const QMargins frame = mdiChildFrame();
    switch (index) {
        case SM_CYCAPTION:
            return frame.top() - frame.bottom();
        case SM_CYSIZE:
            return frame.top() - frame.bottom() - 1;
        case SM_CXFRAME:
        case SM_CXDLGFRAME:
            return frame.left();
        default:  // SM_CYFRAME, SM_CYDLGFRAME
            return frame.bottom();
    }
}

double twipsPerPixelX() {
    return twipsPerPixel(true);
}

double twipsPerPixelY() {
    return twipsPerPixel(false);
}

}  // namespace vx::platform::ui
