// Benchmark of the report output: a report of movements (a header and a page number on each
// page, one line per product with its code, name and quantity) drawn through VXRView, either to
// a PDF file (for the peak memory of long reports) or to the preview window, which is then
// scrolled from the first page to the last (for the time it takes to open and the longest the
// window stays busy on a scroll step).
//
// Usage: report_bench pdf LINES FILE
//        report_bench preview LINES
// Prints "pages N", "draw_seconds S" and, for the preview, "open_ms", "steps", "max_step_ms",
// "median_step_ms".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "platform/report/rptview.h"
#include "runtime/report/vx_rview.h"

namespace {

using Clock = std::chrono::steady_clock;
using vx::runtime::VXRView;

constexpr int kTop = 1440;
constexpr int kLineHeight = 240;
constexpr int kFirstLine = 2640;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Draws the report of `lines` lines on the job VXRView has open; answers the pages.
int drawReport(VXRView& view, long lines, int pageHeight) {
    const int perPage = (pageHeight - kFirstLine - kTop) / kLineHeight;
    int pages = 0;
    for (long line = 0; line < lines; ++line) {
        const int row = static_cast<int>(line % perPage);
        if (row == 0) {
            view.VXNewPage();
            ++pages;
            view.VXAttris("Arial", 12, 1, 0, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255);
            view.VXDrawText("Movimentos do documento 123456 - destino 2, deposito 1", 1134, kTop,
                            9000, kTop + 400, 0);
            view.VXAttris("Arial", 9, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255);
            view.VXDrawText("Folha " + std::to_string(pages), 9000, kTop, 10772, kTop + 300, 1);
            view.VxDrawLine(1134, kTop + 600, 10772, kTop + 600, 1, 0, 0, 0);
        }
        const int y = kFirstLine + row * kLineHeight;
        const std::string code = std::to_string(1000000 + line);
        view.VXDrawText("P" + code, 1134, y, 3000, y + kLineHeight, 0);
        view.VXDrawText("Produto de demonstracao numero " + code, 3100, y, 8600, y + kLineHeight,
                        0);
        view.VXDrawText(std::to_string(line % 97) + ",0000", 8700, y, 10772, y + kLineHeight, 1);
    }
    view.VXEndPage();
    return pages;
}

int pdf(long lines, const char* file) {
    VXRView& view = vx::runtime::sharedRView();
    std::int32_t px = 0;
    std::int32_t py = 0;
    const auto start = Clock::now();
    if (view.VXPrintInit(2, px, py, file, "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) == 0) {
        std::fprintf(stderr, "cannot open %s\n", file);
        return 1;
    }
    view.VXSetDocName("Movimentos");
    const int pages = drawReport(view, lines, py);
    const bool done = view.VXEndDocument() != 0;
    view.VXEndPrinter();
    std::printf("pages %d\ndraw_seconds %.2f\n", pages, millisecondsSince(start) / 1000);
    return done ? 0 : 1;
}

int preview(long lines) {
    VXRView& view = vx::runtime::sharedRView();
    std::int32_t px = 0;
    std::int32_t py = 0;
    const auto start = Clock::now();
    view.VXPrintInit(0, px, py, "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    view.VXSetDocName("Movimentos");
    const int pages = drawReport(view, lines, py);
    std::printf("pages %d\ndraw_seconds %.2f\n", pages, millisecondsSince(start) / 1000);

    const auto opening = Clock::now();
    if (view.VXEndDocument() == 0) {
        return 1;
    }
    auto* window = vx::platform::report::VxPreviewWindow(view.Handle());
    view.VXEndPrinter();
    window->resize(900, 1000);
    QApplication::processEvents();
    window->repaint();
    std::printf("open_ms %.1f\n", millisecondsSince(opening));

    // Page by page from the first to the last, as the Page Down key goes; each step is the
    // scroll and the paint it causes, during which the window answers nothing else.
    auto* pageView = window->pageView();
    QScrollBar* bar = pageView->verticalScrollBar();
    std::vector<double> steps;
    for (int value = bar->minimum(); value < bar->maximum();) {
        value = std::min(bar->maximum(), value + bar->pageStep());
        const auto step = Clock::now();
        bar->setValue(value);
        pageView->viewport()->repaint();
        QApplication::processEvents();
        steps.push_back(millisecondsSince(step));
    }
    std::sort(steps.begin(), steps.end());
    std::printf("steps %zu\nmax_step_ms %.1f\nmedian_step_ms %.1f\n", steps.size(),
                steps.empty() ? 0.0 : steps.back(), steps.empty() ? 0.0 : steps[steps.size() / 2]);
    window->close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string mode = argc > 2 ? argv[1] : "";
    const long lines = argc > 2 ? std::atol(argv[2]) : 0;
    if (mode == "pdf" && argc > 3 && lines > 0) {
        return pdf(lines, argv[3]);
    }
    if (mode == "preview" && lines > 0) {
        return preview(lines);
    }
    std::fprintf(stderr, "usage: report_bench pdf LINES FILE | preview LINES\n");
    return 2;
}
