// A finished or growing report kept on disk: its pages, each a list of page operations, are
// spooled to a temporary file as they end, and only a small index (where each page lies and its
// paper) stays in memory, so that a report of any length can be previewed, printed and saved
// page by page. Pictures are copied into the spool once per file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QCache>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QTemporaryFile>

#include "platform/report/page_operation.h"

namespace vx::platform::report {

// What printing the document asks of the printer, as its job was set up.
struct PrintSettings {
    QString printerName;  // "" the default printer
    int copies = 1;
    int resolution = 0;  // dots per inch, 0 the printer's
    std::optional<QPrinter::ColorMode> colourMode;
    std::optional<QPrinter::DuplexMode> duplex;
    std::optional<QPrinter::PaperSource> paperSource;
};

class SpooledDocument {
public:
    // Creates the spool file in the temporary folder; isOpen() tells whether that worked.
    SpooledDocument();
    SpooledDocument(const SpooledDocument&) = delete;
    SpooledDocument& operator=(const SpooledDocument&) = delete;

    bool isOpen() const { return m_open; }

    // The document's title.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The scale in percent at which the operations are drawn on their paper.
    int scalePercent() const { return m_scalePercent; }
    void setScalePercent(int percent) { m_scalePercent = percent; }
    // The printer settings of the document's job, for printing it.
    const PrintSettings& printSettings() const { return m_print; }
    void setPrintSettings(const PrintSettings& settings) { m_print = settings; }

    // The number under which the picture in `file` is kept, copying it into the spool the first
    // time; -1 when the file holds no picture that can be read.
    std::int32_t addImage(const QString& file);

    // Appends a page of paper `layout` holding `operations`. False when the spool cannot be
    // written (the page is then not in the document).
    bool addPage(const QPageLayout& layout, const std::vector<PageOperation>& operations);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const QPageLayout& pageLayout(int page) const { return m_pages.at(page).layout; }

    // The operations of page `page` (from 0), read back from the spool; none when it cannot be
    // read.
    std::vector<PageOperation> page(int page) const;

    // Picture number `image`, read back from the spool (a few are kept in memory).
    QImage image(std::int32_t image) const;

    // Paints page `page` with `painter`, whose coordinates are twips of the paper.
    void paintPage(QPainter& painter, int page) const;

private:
    struct PageEntry {
        qint64 offset = 0;
        QPageLayout layout;
    };

    mutable QTemporaryFile m_file;
    bool m_open = false;
    QString m_title;
    int m_scalePercent = 100;
    PrintSettings m_print;
    std::vector<PageEntry> m_pages;
    std::map<QString, std::int32_t> m_imageOfFile;
    std::vector<qint64> m_imageOffsets;
    mutable QCache<std::int32_t, QImage> m_images;
};

}  // namespace vx::platform::report
