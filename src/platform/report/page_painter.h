// Painting a report page by page on a paged device (a PDF writer or a printer): each page gets
// its own paper, and the painter's coordinates are twips from the paper's corner, at the
// report's scale.
#pragma once

#include <QPageLayout>
#include <QPainter>

class QPagedPaintDevice;

namespace vx::platform::report {

class SpooledDocument;

class PagePainter {
public:
    // Paints on `device`, which must outlive this object; `scalePercent` enlarges (above 100) or
    // reduces what is drawn on the paper.
    explicit PagePainter(QPagedPaintDevice& device, int scalePercent = 100);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    // Starts the next page on paper `layout` (the first page starts the painting). False when
    // the device refuses.
    bool beginPage(const QPageLayout& layout);

    // The painter of the current page.
    QPainter& painter() { return m_painter; }

    // Ends the painting; false when the device failed. Without a page nothing was begun.
    bool end();

    bool started() const { return m_started; }

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    double m_scale = 1.0;
    bool m_started = false;
    QPageLayout m_layout;
};

// Paints every page of `document` on `device`, page by page; false when the device fails or
// the document has no page.
bool paintDocument(const SpooledDocument& document, QPagedPaintDevice& device);

}  // namespace vx::platform::report
