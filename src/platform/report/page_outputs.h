// The outputs a job's pages go to: a PDF file or a printer (painted as each page is drawn), the
// spool of a preview, or an HTML file (texts only, as the HTML page holds them).
#pragma once

#include <memory>

#include <QString>

#include "platform/report/report_job.h"

class QPrinter;

namespace vx::platform::report {

// A PDF written to `file`, which is replaced only when the document completes. Nullptr when
// the file cannot be created.
std::unique_ptr<PageOutput> pdfOutput(const QString& file, int scalePercent);

// Printing on `printer`, set up by the caller.
std::unique_ptr<PageOutput> printerOutput(std::unique_ptr<QPrinter> printer, int scalePercent);

// Pages spooled into `document`.
std::unique_ptr<PageOutput> spoolOutput(std::shared_ptr<SpooledDocument> document);

// The HTML page written to `file`, replaced only when the document completes; pages follow one
// another down the page. Nullptr when the file cannot be created.
std::unique_ptr<PageOutput> htmlOutput(const QString& file, int scalePercent);

}  // namespace vx::platform::report
