// Placing work windows.
#include "frame/ui/window_placement.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "platform/ui/system_metrics.h"

namespace vx::frame {

namespace {

using platform::ui::GetSystemMetrics;

int pixelsX(double twips) {
    return static_cast<int>(std::lround(twips / platform::ui::twipsPerPixelX()));
}

int pixelsY(double twips) {
    return static_cast<int>(std::lround(twips / platform::ui::twipsPerPixelY()));
}

// The widget that is moved and sized: the MDI child frame around a work window, else the window.
QWidget* outerWindow(QWidget* window) {
    if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        return child;
    }
    return window;
}

}  // namespace

void VXPlaceWindow(QWidget* window, std::int16_t left, std::int16_t top, std::int16_t width,
                   std::int16_t height) {
    if (window == nullptr) {
        return;
    }
    QWidget* outer = outerWindow(window);
    int outerWidth = pixelsX(width);
    int outerHeight = pixelsY(height);
    if (outer != window) {
        const bool titled = !(outer->windowFlags() & Qt::FramelessWindowHint);
        if (titled) {
            // Qt draws one kind of frame around MDI children, sizable or not.
            outerWidth += 2 * GetSystemMetrics(platform::ui::SM_CXFRAME);
            outerHeight += 2 * GetSystemMetrics(platform::ui::SM_CYFRAME) +
                           GetSystemMetrics(platform::ui::SM_CYSIZE) + 1;
        } else {
            outerWidth += 2;
            outerHeight += 2;
        }
    }
    outer->move(pixelsX(left), pixelsY(top));
    outer->resize(outerWidth, outerHeight);
}

void VXCenterWindow(QWidget* window, QWidget* mainWindow) {
    if (window == nullptr) {
        return;
    }
    QWidget* outer = outerWindow(window);
    const QSize size = outer->frameGeometry().size();
    if (outer != window) {
        // An MDI child is centred in the area that holds it; one larger than the area starts
        // at its top left, so that its caption stays within reach.
        const QWidget* area = outer->parentWidget();
        const QSize inside = area != nullptr ? area->size() : QSize();
        outer->move(std::max(0, (inside.width() - size.width()) / 2),
                    std::max(0, (inside.height() - size.height()) / 2));
        return;
    }
    QRect inside;
    if (mainWindow != nullptr) {
        inside = QRect(mainWindow->mapToGlobal(QPoint(0, 0)), mainWindow->size());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        inside = screen->geometry();
    }
    outer->move(inside.left() + (inside.width() - size.width()) / 2,
                inside.top() + (inside.height() - size.height()) / 2);
}

}  // namespace vx::frame
