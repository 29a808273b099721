/*
 * Tests the report view. VXPrintInit starts a job; VXNewPage, the draw calls and VXEndPage fill
 * pages; VXEndDocument and VXEndPrinter finish it. Mode 2 with a file name writes a PDF. Most
 * tests use the one shared view, which the module-level setters also act on, so each test ends its
 * job before the next. waitForReportViewer keeps the program waiting only while a preview window
 * is shown.
 */
#include "runtime/report/vx_rview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <QApplication>
#include <QTimer>

#include "platform/report/rptview.h"
#include "support/pdf_reader.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

void processDeletes() {
    // Delivering the posted deferred deletes destroys closed preview windows, so IsAlive no longer
    // counts them in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A preview of one page through the shared view, its window shown.
rpt::PreviewWindow* openPreview(const std::string& title) {
    VXRView& view = sharedRView();
    std::int32_t px = 0;
    std::int32_t py = 0;
    EXPECT_EQ(view.VXPrintInit(0, px, py, "", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(setReportDocumentName(title), 1);
    EXPECT_EQ(view.VXNewPage(), 1);
    EXPECT_EQ(view.VXDrawText("x", 1440, 1440, 0, 0, 0), 1);
    EXPECT_EQ(view.VXEndDocument(), 1);
    // The window is looked up by the view's handle while the job is still open, before
    // VXEndPrinter ends it.
    rpt::PreviewWindow* window = rpt::VxPreviewWindow(view.Handle());
    EXPECT_EQ(view.VXEndPrinter(), 1);
    return window;
}

TEST(VXRView, DrawsAMultiPageReportPageByPage) {
    test::TempDir dir;
    const auto pdf = dir.path() / "estoque.pdf";
    VXRView& view = sharedRView();
    std::int32_t px = 0;
    std::int32_t py = 0;
    ASSERT_EQ(view.VXPrintInit(2, px, py, pdf.string(), "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              1);
    EXPECT_NE(view.Handle(), 0);
    EXPECT_EQ(view.PageOpen(), 0);
    // VXAttris returns -1 and stores the attributes; they are read back through Attributes().
    EXPECT_EQ(view.VXAttris("Arial", 11, 1, 0, 0, 0, 0, 0, 0, 128, 1, 255, 255, 255), -1);
    EXPECT_EQ(view.Attributes().FName, "Arial");
    EXPECT_EQ(view.Attributes().FBold, 1);
    EXPECT_EQ(view.Attributes().ForeB, 128);

    // With no page open, the first VXNewPage starts one without ending any; each later one
    // ends the page before.
    for (int page = 1; page <= 3; ++page) {
        ASSERT_EQ(view.VXNewPage(), 1) << page;
        EXPECT_EQ(view.PageOpen(), -1);
        EXPECT_EQ(view.VXDrawText("Folha " + std::to_string(page), 1440, 1440, 9000, 1800, 0), 1);
        EXPECT_EQ(view.VXDrawTextL("Uma observação longa que não cabe numa linha só da folha " +
                                       std::to_string(page),
                                   1440, 3000, 4000, 6000, 0),
                  1);
    }
    // The last page is ended explicitly; ending the document alone is not used for it here.
    EXPECT_EQ(view.VXEndPage(), 1);
    EXPECT_EQ(view.PageOpen(), 0);
    EXPECT_EQ(view.VXEndDocument(), 1);
    EXPECT_EQ(view.VXEndPrinter(), 1);

    ASSERT_EQ(test::pdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const std::string text = test::pdfPageText(pdf, page);
        EXPECT_NE(text.find("Folha " + std::to_string(page)), std::string::npos) << text;
        // page % 3 + 1 is another page's number (1→2, 2→3, 3→1). Its absence shows each page holds
        // only its own text.
        EXPECT_EQ(text.find("Folha " + std::to_string(page % 3 + 1)), std::string::npos);
        // Wrapped inside its rectangle: the beginning and the end on lines of their own.
        const std::size_t first = text.find("Uma observação");
        const std::size_t last = text.find("folha " + std::to_string(page));
        ASSERT_NE(first, std::string::npos) << text;
        ASSERT_NE(last, std::string::npos) << text;
        // The newline after the start differs from the one after the end, so the long text spans
        // at least two lines.
        EXPECT_NE(text.find('\n', first), text.find('\n', last));
    }
}

TEST(VXRView, ANewPageThatFailsLeavesNoPageOpen) {
    VXRView view;
    // A fresh view has no job, so the page fails and none is left open.
    EXPECT_EQ(view.VXNewPage(), 0);  // no job
    EXPECT_EQ(view.PageOpen(), 0);
}

TEST(WaitForReportViewer, PausesOnceWithNoPreviewOpen) {
    processDeletes();
    // A preview left from an earlier test would make the wait block.
    ASSERT_EQ(sharedRView().IsAlive(), 0);
    const auto start = std::chrono::steady_clock::now();
    waitForReportViewer(50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(WaitForReportViewer, WaitsUntilTheOpenPreviewIsClosed) {
    rpt::PreviewWindow* window = openPreview("Espera");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Espera - Visualização de impressão");
    EXPECT_GT(sharedRView().IsAlive(), 0);
    bool closed = false;
    // The timer fires inside the wait, so waitForReportViewer must keep handling events while it
    // waits.
    QTimer::singleShot(300, [&] {
        closed = true;
        window->close();
    });
    const auto start = std::chrono::steady_clock::now();
    waitForReportViewer(50);
    EXPECT_TRUE(closed);
    // The 250 ms lower bound allows for timer slack against the 300 ms close.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(sharedRView().IsAlive(), 0);
    processDeletes();
}

TEST(WaitForReportViewer, DoesNotWaitForAHiddenPreview) {
    rpt::PreviewWindow* window = openPreview("Oculta");
    ASSERT_NE(window, nullptr);
    // A hidden preview does not hold the wait, although the window still exists.
    window->hide();
    const auto start = std::chrono::steady_clock::now();
    waitForReportViewer(50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    window->close();
    processDeletes();
}

TEST(ReportModule, SetsLanguageAndFormatOnTheSharedView) {
    test::TempDir dir;
    const auto pdf = dir.path() / "a5.pdf";
    VXRView& view = sharedRView();
    std::int32_t px = 0;
    std::int32_t py = 0;
    ASSERT_EQ(view.VXPrintInit(2, px, py, pdf.string(), "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
              1);
    EXPECT_EQ(setReportDocumentFormat("A5"), 1);
    EXPECT_EQ(setReportDocumentFormat("nenhum"), 0);
    EXPECT_EQ(view.VXNewPage(), 1);
    EXPECT_EQ(view.VXEndDocument(), 1);
    EXPECT_EQ(view.VXEndPrinter(), 1);
    // A5 is 148 mm wide, about 420 points.
    EXPECT_DOUBLE_EQ(test::pdfPageSize(pdf, 1).width, 420);

    EXPECT_EQ(setReportLanguage("EN"), 1);  // passed lower-cased
    EXPECT_EQ(rpt::previewLanguage(), rpt::PreviewLanguage::English);
    EXPECT_EQ(setReportLanguage("PT"), 1);
    EXPECT_EQ(rpt::previewLanguage(), rpt::PreviewLanguage::Portuguese);
    EXPECT_EQ(setReportForm(), 0);  // no VXPRN.INI beside the test program
}

}  // namespace
}  // namespace vx::runtime
