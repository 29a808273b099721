/*
 * Drives a paged device one page at a time. The first beginPage sets the paper and begins the
 * painter, and later calls change the paper only when it differs and then start a new sheet. Each
 * page resets the painter to a twip scale. paintDocument runs a spooled document through this and
 * then closes the painting.
 */
#include "platform/report/page_painter.h"

#include <QPagedPaintDevice>

#include "platform/report/printer_codes.h"
#include "platform/report/spooled_document.h"

namespace vx::platform::report {

PagePainter::PagePainter(QPagedPaintDevice& device, int scalePercent)
    : m_device(device), m_scale(scalePercent > 0 ? scalePercent / 100.0 : 1.0) {
}

PagePainter::~PagePainter() {
    end();
}

bool PagePainter::beginPage(const QPageLayout& layout) {
    if (!m_started) {
        // The layout is set before begin, so the first sheet already has this page's paper.
        if (!m_device.setPageLayout(layout) || !m_painter.begin(&m_device)) {
            return false;
        }
        m_started = true;
    } else {
        if (!layout.isEquivalentTo(m_layout) && !m_device.setPageLayout(layout)) {
            return false;
        }
        if (!m_device.newPage()) {
            return false;
        }
    }
    m_layout = layout;
    // The reset keeps scales from compounding from page to page.
    m_painter.resetTransform();
    m_painter.scale(m_device.logicalDpiX() / kTwipsPerInch * m_scale,
                    m_device.logicalDpiY() / kTwipsPerInch * m_scale);
    return true;
}

bool PagePainter::end() {
    if (!m_painter.isActive()) {
        return true;
    }
    return m_painter.end();
}

bool paintDocument(const SpooledDocument& document, QPagedPaintDevice& device) {
    // With no page the device is never begun, so nothing is written.
    if (document.pageCount() == 0) {
        return false;
    }
    PagePainter pages(device, document.scalePercent());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (!pages.beginPage(document.pageLayout(page))) {
            return false;
        }
        document.paintPage(pages.painter(), page);
    }
    return pages.end();
}

}  // namespace vx::platform::report
