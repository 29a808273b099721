// A window surface the drawing module can draw on: a widget that keeps what was drawn on it in a
// picture of its own and shows it, as a picture box that redraws itself does. The drawing
// module finds it by its object name.
#pragma once

#include <QImage>
#include <QWidget>

namespace vx::runtime {

class DrawSurface : public QWidget {
public:
    // A surface found under `name` (compared without regard to case).
    explicit DrawSurface(const QString& name, QWidget* parent = nullptr);

    // What has been drawn, at least as big as the widget (it grows with the widget and keeps
    // its content); white where nothing was drawn.
    QImage& canvas();

    // Back to white.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_canvas;
};

// The surface named `name`, nullptr when there is none.
DrawSurface* findDrawSurface(const QString& name);

}  // namespace vx::runtime
