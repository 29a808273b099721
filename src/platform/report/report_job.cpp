/*
 * Builds one report job for its destination and passes its pages on to a PageOutput, enforcing the
 * order start page, draw, end page, end document through two flags and a page count. create checks
 * the setup and builds the output first: a spooled document for a preview, a QPrinter for a
 * printer, or a PDF or HTML file output. Only then does it build the job. The constructor turns
 * the paper and orientation into a layout without margins, which each new page uses until setPaper
 * replaces it. draw converts a text job's cell coordinates into twips, and endDocument finishes
 * the output and, for a preview job, opens the window over the spooled document.
 */
#include "platform/report/report_job.h"

#include <algorithm>

#include <QPrinter>

#include "platform/report/page_outputs.h"
#include "platform/report/preview_window.h"
#include "platform/report/printer_codes.h"

namespace vx::platform::report {
namespace {

// A text job's font fills this share of the cell's height.
constexpr double kCellFontShare = 0.8;

// Full page puts the layout's origin at the paper's corner, and the copy count is at least 1.
// Resolution, colour, duplex and source are set only when the setup gives them; otherwise the
// printer keeps its own settings.
std::unique_ptr<QPrinter> makePrinter(const JobSetup& setup) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(setup.print.printerName);
    printer->setFullPage(true);
    printer->setCopyCount(std::max(1, setup.print.copies));
    if (setup.print.resolution > 0) {
        printer->setResolution(setup.print.resolution);
    }
    if (setup.print.colourMode) {
        printer->setColorMode(*setup.print.colourMode);
    }
    if (setup.print.duplex) {
        printer->setDuplex(*setup.print.duplex);
    }
    if (setup.print.paperSource) {
        printer->setPaperSource(*setup.print.paperSource);
    }
    return printer;
}

}  // namespace

ReportJob::ReportJob(const JobSetup& setup, std::unique_ptr<PageOutput> output,
                     std::shared_ptr<SpooledDocument> document)
    : m_setup(setup),
      m_layout(fullPageLayout(setup.paper, setup.orientation)),
      m_output(std::move(output)),
      m_document(std::move(document)) {
}

std::unique_ptr<ReportJob> ReportJob::create(const JobSetup& setup) {
    // scalePercent divides in extent(), so 0 or less is refused here, before any output is
    // created.
    if (!setup.paper.isValid() || setup.scalePercent <= 0) {
        return nullptr;
    }
    std::unique_ptr<PageOutput> output;
    std::shared_ptr<SpooledDocument> document;
    switch (setup.dest) {
        case kDestPreview:
            document = std::make_shared<SpooledDocument>();
            // A spooled document that fails to open means no job, before any settings are stored
            // in it.
            if (!document->isOpen()) {
                return nullptr;
            }
            document->setScalePercent(setup.scalePercent);
            document->setPrintSettings(setup.print);
            output = spoolOutput(document);
            break;
        case kDestPrinter:
            if (setup.print.printerName.isEmpty()) {
                return nullptr;
            }
            output = printerOutput(makePrinter(setup), setup.scalePercent);
            break;
        case kDestPdf:
            output = pdfOutput(setup.file, setup.scalePercent);
            break;
        case kDestHtml:
            output = htmlOutput(setup.file, setup.scalePercent);
            break;
        // An unknown destination leaves output null, so the check below returns nullptr.
        default:
            break;
    }
    if (!output) {
        return nullptr;
    }
    return std::unique_ptr<ReportJob>(new ReportJob(setup, std::move(output), std::move(document)));
}

QSize ReportJob::extent() const {
    // Dividing by the scale enlarges or shrinks the drawing space. A4 portrait is about 11906 by
    // 16838 twips; at 200 % the space is about 5953 by 8419.
    const QSizeF twips = pageSizeTwips(m_layout) * (100.0 / m_setup.scalePercent);
    if (m_setup.cellWidth > 0 && m_setup.cellHeight > 0) {
        // An explicit line count wins over what the paper holds. Truncation drops a partial column
        // or line: at 100 % on A4 with 144 by 240 cells, 11906 / 144 gives 82 columns and 16838 /
        // 240 gives 70 lines.
        const int lines = m_setup.lines > 0 ? m_setup.lines
                                            : static_cast<int>(twips.height() / m_setup.cellHeight);
        return QSize(static_cast<int>(twips.width() / m_setup.cellWidth), lines);
    }
    return QSize(static_cast<int>(twips.width()), static_cast<int>(twips.height()));
}

bool ReportJob::startPage() {
    // The output is asked to begin only after the order checks pass, so a failed beginPage leaves
    // no page open and the count unchanged.
    if (m_pageOpen || m_ended || !m_output->beginPage(m_layout)) {
        return false;
    }
    m_pageOpen = true;
    ++m_pages;
    return true;
}

bool ReportJob::endPage() {
    if (!m_pageOpen) {
        return false;
    }
    // The page counts as closed even when the output's endPage then fails.
    m_pageOpen = false;
    return m_output->endPage();
}

bool ReportJob::endDocument() {
    if (m_ended) {
        return false;
    }
    // An open page is ended first. m_ended is set whatever follows, so a second call returns false
    // and no page can start after a failure.
    const bool pageEnded = !m_pageOpen || endPage();
    m_ended = true;
    // A document without pages never reaches finish.
    if (!pageEnded || m_pages == 0) {
        return false;
    }
    if (!m_output->finish()) {
        return false;
    }
    // Only preview jobs hold a document. m_preview is a QPointer, so it reads null once the window
    // is destroyed.
    if (m_document) {
        m_preview = openPreview(m_document);
    }
    return true;
}

bool ReportJob::draw(PageOperation operation) {
    if (!m_pageOpen) {
        return false;
    }
    const bool textJob = m_setup.cellWidth > 0 && m_setup.cellHeight > 0;
    if (textJob) {
        // Text jobs pass column and line numbers. For example, column 10 with 144-twip cells
        // starts at 1440 twips, one inch.
        operation.left *= m_setup.cellWidth;
        operation.right *= m_setup.cellWidth;
        operation.top *= m_setup.cellHeight;
        operation.bottom *= m_setup.cellHeight;
        if (operation.font.family.isEmpty()) {
            operation.font.family = QStringLiteral("Courier New");
        }
        if (operation.font.sizeTwips <= 0) {
            // With 240-twip cells the default font is 192 twips, 9.6 points.
            operation.font.sizeTwips = static_cast<int>(m_setup.cellHeight * kCellFontShare);
        }
    } else if (operation.font.sizeTwips <= 0) {
        // 200 twips is 10 points.
        operation.font.sizeTwips = 200;
    }
    m_output->draw(operation);
    return true;
}

PreviewWindow* ReportJob::preview() const {
    return m_preview.data();
}

void ReportJob::setTitle(const QString& title) {
    m_output->setTitle(title);
}

bool ReportJob::setPaper(const QString& name) {
    const std::optional<QPageSize> paper = paperOfName(name);
    if (!paper) {
        return false;
    }
    // The setup's orientation is kept. Only pages begun after this call get the new layout, and
    // extent() follows it from now on.
    m_layout = fullPageLayout(*paper, m_setup.orientation);
    return true;
}

}  // namespace vx::platform::report
