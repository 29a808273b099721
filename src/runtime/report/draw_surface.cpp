/*
 * Keeps everything drawn on a widget in its own white RGB32 image and paints that image whenever
 * the widget repaints. The image starts at 1×1 pixel. canvas() enlarges it to the widget's size
 * the first time it is asked for at a larger size. findDrawSurface lets drawing code reach a
 * surface by its object name.
 */
#include "runtime/report/draw_surface.h"

#include <QApplication>
#include <QPainter>

namespace vx::runtime {

DrawSurface::DrawSurface(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    m_canvas = QImage(QSize(1, 1), QImage::Format_RGB32);
    m_canvas.fill(Qt::white);
}

void DrawSurface::clear() {
    m_canvas.fill(Qt::white);
    update();
}

QImage& DrawSurface::canvas() {
    // expandedTo takes the larger width and the larger height separately, so the image never
    // shrinks. A 100×50 image on a 80×120 widget becomes 100×120.
    const QSize wanted = m_canvas.size().expandedTo(size());
    if (wanted != m_canvas.size()) {
        QImage grown(wanted, QImage::Format_RGB32);
        grown.fill(Qt::white);
        // Copies the old content to the top-left corner of the new image; the newly added area
        // stays white.
        QPainter(&grown).drawImage(QPoint(0, 0), m_canvas);
        m_canvas = grown;
    }
    return m_canvas;
}

void DrawSurface::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Calling canvas() here grows the image to the widget's current size before it is painted.
    painter.drawImage(QPoint(0, 0), canvas());
}

DrawSurface* findDrawSurface(const QString& name) {
    // Walks every widget in the application and returns the first surface whose name matches. If
    // two surfaces share a name in any case, which one is returned depends on the order of
    // allWidgets().
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* surface = dynamic_cast<DrawSurface*>(widget);
        if (surface != nullptr && surface->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return surface;
        }
    }
    return nullptr;
}

}  // namespace vx::runtime
