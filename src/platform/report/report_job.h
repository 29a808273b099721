// One print job of the report library: set up for its destination (the preview window, a
// printer, a PDF file or an HTML file), it takes pages of drawing operations measured in the
// job's units and hands each page to its output as it goes, so that no output holds more than
// the page being drawn.
#pragma once

#include <cstdint>
#include <memory>

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QSize>
#include <QString>

#include "platform/report/page_operation.h"
#include "platform/report/spooled_document.h"

namespace vx::platform::report {

class PreviewWindow;

// Destinations of a job.
inline constexpr std::int32_t kDestPreview = 0;
inline constexpr std::int32_t kDestPrinter = 1;
inline constexpr std::int32_t kDestPdf = 2;
inline constexpr std::int32_t kDestHtml = 3;

struct JobSetup {
    std::int32_t dest = kDestPreview;
    QString file;  // the PDF or HTML file (native path)
    QPageSize paper = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int scalePercent = 100;
    PrintSettings print;
    // A text job measures in character cells of this size (twips); a graphic job (0) in twips.
    int cellWidth = 0;
    int cellHeight = 0;
    int lines = 0;  // text job: lines per page, 0 as many as the paper holds
};

// Where a job's pages go.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    virtual bool beginPage(const QPageLayout& layout) = 0;
    virtual void draw(const PageOperation& operation) = 0;
    virtual bool endPage() = 0;
    virtual void setTitle(const QString& title) = 0;
    // Completes the document; false when it could not be written.
    virtual bool finish() = 0;
};

class ReportJob {
public:
    // A job for `setup`; nullptr when its destination cannot be opened (no such printer, a file
    // that cannot be created, an invalid paper).
    static std::unique_ptr<ReportJob> create(const JobSetup& setup);

    // The page's width and height in the job's units.
    QSize extent() const;

    // Page by page: each call false when out of order (a page already open, none open, the
    // document already ended) or when the output fails.
    bool startPage();
    bool endPage();
    // Ends an open page, then completes the document; a preview job opens its window. False
    // for a document without pages (nothing is written) and on failure.
    bool endDocument();
    // Draws `operation`, measured in the job's units, on the open page; false without one. A
    // font size of 0 is the job's default (10 points, or the cell's height in a text job).
    bool draw(PageOperation operation);

    void setTitle(const QString& title);
    // The paper of the pages started from now on, by name ("A4", "Letter", ...).
    bool setPaper(const QString& name);

    bool pageOpen() const { return m_pageOpen; }
    bool ended() const { return m_ended; }
    // The window of a preview job once its document completed, while it is open.
    PreviewWindow* preview() const;

private:
    ReportJob(const JobSetup& setup, std::unique_ptr<PageOutput> output,
              std::shared_ptr<SpooledDocument> document);

    JobSetup m_setup;
    QPageLayout m_layout;
    std::unique_ptr<PageOutput> m_output;
    std::shared_ptr<SpooledDocument> m_document;  // preview jobs
    bool m_pageOpen = false;
    bool m_ended = false;
    int m_pages = 0;
    QPointer<PreviewWindow> m_preview;
};

}  // namespace vx::platform::report
