/*
 * Tests the report job API. VxPrInit or VxPrTextInit opens a job and reports its handle and page
 * size. Each page is bracketed by VxStartPg and VxEndPg, with drawing calls in between. VxEndDoc
 * completes the document and VxEndPrn releases the job. The destinations tested are a PDF file,
 * written only when the document completes, an HTML file, and a preview window that opens at
 * VxEndDoc and can outlive its job. Calls answer 1 on success and 0 on failure, and the helpers
 * draw numbered pages and check that each page's texts land on that page alone.
 */
#include "platform/report/rptview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include "support/pdf_reader.h"
#include "support/test_support.h"

namespace vx::platform::report {
namespace {

// Holds the handle and the page width and height the job reports: twips for graphic jobs,
// character cells for text jobs.
struct Job {
    std::int32_t handle = 0;
    std::int32_t px = 0;
    std::int32_t py = 0;
};

// A graphic job on A4 (or the given paper code and size) to `dest`.
Job open(std::int32_t dest, const std::string& file, std::int32_t orientation = 0,
         std::int32_t paper = 0, std::int32_t length = 0, std::int32_t width = 0) {
    Job job;
    // The zero arguments after the paper size take configured or default values, as
    // ConfiguredValuesStandInForZeroArguments checks.
    EXPECT_EQ(VxPrInit(job.handle, dest, job.px, job.py, 0, file, "", "", 0, orientation, paper,
                       length, width, 0, 0, 0, 0, 0, 0),
              1);
    return job;
}

std::int32_t text(const Job& job, const std::string& text, std::int32_t left, std::int32_t top,
                  std::int32_t right = 0, std::int32_t align = kAlignLeft) {
    // The text box is 300 twips high from `top` and uses 10-point Arial on a transparent
    // background. With right alignment, `right` is the edge the text ends at.
    return VxDwText(job.handle, text, left, top, right, top + 300, "Arial", 10, align, 0, 0, 0, 0,
                    0, 0, 0, 0, kBackTransparent, 255, 255, 255);
}

// Draws `pages` pages, each with its number and two lines of its own.
void drawPages(const Job& job, int pages) {
    // Pages are numbered from 1 so that their texts match the strings expectPagesAsDrawn searches
    // for.
    for (int page = 1; page <= pages; ++page) {
        ASSERT_EQ(VxStartPg(job.handle, 0), 1);
        const std::string number = std::to_string(page);
        EXPECT_EQ(text(job, "Página " + number, 1440, 1000), 1);
        EXPECT_EQ(text(job, "Produto A" + number, 1440, 2000), 1);
        // The amount shares the product's top, so both land on one text line, with the amount
        // pushed against the right edge at 10000 twips.
        EXPECT_EQ(text(job, number + ",5000", 1440, 2000, 10000, kAlignRight), 1);
        EXPECT_EQ(VxDwLine(job.handle, 1440, 2400, 10000, 2400, 1, 0, 0, 0), 1);
        ASSERT_EQ(VxEndPg(job.handle, 0), 1);
    }
}

// Reads back each page's text and checks it carries its own heading and product and no other
// page's heading. Headings are searched together with their line break, so that page 1's heading
// would not match inside page 12's.
void expectPagesAsDrawn(const std::filesystem::path& pdf, int pages) {
    ASSERT_EQ(test::pdfPageCount(pdf), pages);
    for (int page = 1; page <= pages; ++page) {
        const std::string text = test::pdfPageText(pdf, page);
        const std::string number = std::to_string(page);
        EXPECT_NE(text.find("Página " + number), std::string::npos) << text;
        EXPECT_NE(text.find("Produto A" + number), std::string::npos) << text;
        for (int other = 1; other <= pages; ++other) {
            if (other != page) {
                EXPECT_EQ(text.find("Página " + std::to_string(other) + "\n"), std::string::npos);
            }
        }
        // The amount is aligned on the right, well after the product on the same line.
        const std::size_t line = text.find("Produto A" + number);
        const std::size_t amount = text.find(number + ",5000", line);
        ASSERT_NE(amount, std::string::npos);
        // Finding the same next line break after both positions shows the amount sits on the
        // product's line.
        EXPECT_EQ(text.find('\n', line), text.find('\n', amount));
        // For "Produto A1", which is 10 characters, the amount must start more than 12 characters
        // after the product begins, leaving at least three characters of space between them.
        EXPECT_GT(amount - line, std::string("Produto A" + number).size() + 2);
    }
}

// Widgets scheduled for deletion go away only once DeferredDelete events are delivered. Tests
// flush them here so that a closed preview is really gone before they check for it.
void processDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST(ReportJob, APdfJobHoldsEachPageTextsOnItsPage) {
    test::TempDir dir;
    const auto pdf = dir.path() / "report.pdf";
    Job job = open(kDestPdf, pdf.string());
    EXPECT_EQ(job.px, 11900);  // A4, 595 x 842 points, in twips
    EXPECT_EQ(job.py, 16840);
    // The document name becomes the PDF's Title entry, which is checked at the end.
    EXPECT_EQ(VxSetDocName(job.handle, "Relatório"), 1);
    drawPages(job, 3);
    EXPECT_FALSE(std::filesystem::exists(pdf));  // written when the document completes
    EXPECT_EQ(VxEndDoc(job.handle, 0), 1);
    EXPECT_EQ(VxEndPrn(job.handle, 0), 1);
    expectPagesAsDrawn(pdf, 3);
    EXPECT_EQ(test::pdfInfo(pdf, "Title"), "Relatório");
}

TEST(ReportJob, CallsOutOfOrderOrOnAnUnknownJobFail) {
    test::TempDir dir;
    Job job = open(kDestPdf, (dir.path() / "o.pdf").string());
    EXPECT_EQ(VxEndPg(job.handle, 0), 0);  // no page open
    EXPECT_EQ(text(job, "x", 0, 0), 0);    // nor to draw on
    EXPECT_EQ(VxStartPg(job.handle, 0), 1);
    EXPECT_EQ(VxStartPg(job.handle, 0), 0);  // one page at a time
    // A bitmap file that does not exist fails to draw.
    EXPECT_EQ(VxDwBMap(job.handle, (dir.path() / "none.bmp").string(), 0, 0, 100, 100), 0);
    // An unknown paper format name is refused.
    EXPECT_EQ(VxSetDocFormat(job.handle, "Papel de pão"), 0);
    EXPECT_EQ(VxEndDoc(job.handle, 0), 1);  // ends the open page first
    EXPECT_EQ(VxEndDoc(job.handle, 0), 0);
    // Once the document has ended, no new page can start.
    EXPECT_EQ(VxStartPg(job.handle, 0), 0);
    EXPECT_EQ(VxEndPrn(job.handle, 0), 1);
    // A second VxEndPrn fails because the job is already released, and its handle takes no further
    // calls.
    EXPECT_EQ(VxEndPrn(job.handle, 0), 0);
    EXPECT_EQ(VxStartPg(job.handle, 0), 0);
    EXPECT_EQ(VxPrnCmd(job.handle, kCommandClose), 0);  // no preview

    Job bad;
    // A failed open must answer 0 and also leave the handle at 0.
    const auto fails = [&](std::int32_t dest, const std::string& file, std::int32_t orientation,
                           std::int32_t paper, std::int32_t scale) {
        return VxPrInit(bad.handle, dest, bad.px, bad.py, 0, file, "", "", 0, orientation, paper, 0,
                        0, scale, 0, 0, 0, 0, 0) == 0 &&
               bad.handle == 0;
    };
    const std::string pdf = (dir.path() / "p.pdf").string();
    EXPECT_TRUE(fails(7, pdf, 0, 0, 0));          // no such destination
    // A name made only of blanks counts as no file at all.
    EXPECT_TRUE(fails(kDestPdf, "  ", 0, 0, 0));  // no file
    // The file's folder does not exist.
    EXPECT_TRUE(fails(kDestPdf, (dir.path() / "no/dir.pdf").string(), 0, 0, 0));
    EXPECT_TRUE(fails(kDestPdf, pdf, 3, 0, 0));               // orientation
    EXPECT_TRUE(fails(kDestPdf, pdf, 0, 9999, 0));            // paper code
    EXPECT_TRUE(fails(kDestPdf, pdf, 0, kUserPaperSize, 0));  // user size of 0
    EXPECT_TRUE(fails(kDestPdf, pdf, 0, 0, 5));               // scale
    // With no printers installed, the printer destination must fail; where printers exist, the
    // check passes regardless.
    EXPECT_TRUE(fails(kDestPrinter, "", 0, 0, 0) ||
                !QPrinterInfo::availablePrinterNames().isEmpty());
}

// The PDF file is replaced only by a completed document that has pages. Ending the job without
// VxEndDoc, or completing a document without pages, keeps the old content.
TEST(ReportJob, AnAbandonedOrEmptyDocumentLeavesTheFileAsItWas) {
    test::TempDir dir;
    const auto pdf = dir.write("old.pdf", "old");
    Job abandoned = open(kDestPdf, pdf.string());
    drawPages(abandoned, 2);
    EXPECT_EQ(VxEndPrn(abandoned.handle, 0), 1);
    EXPECT_EQ(test::readFile(pdf), "old");

    Job empty = open(kDestPdf, pdf.string());
    // Completing a document with no pages answers 0.
    EXPECT_EQ(VxEndDoc(empty.handle, 0), 0);  // nothing to write
    EXPECT_EQ(VxEndPrn(empty.handle, 0), 1);
    EXPECT_EQ(test::readFile(pdf), "old");
}

TEST(ReportJob, PapersOrientationAndFormatOfLaterPages) {
    test::TempDir dir;
    const auto pdf = dir.path() / "papers.pdf";
    // Orientation 2 is landscape. With kUserPaperSize, a length of 1500 and width of 1000 give 150
    // by 100 mm, so both are in tenths of a millimetre.
    Job job = open(kDestPdf, pdf.string(), 2, kUserPaperSize, 1500, 1000);  // 100 x 150 mm
    EXPECT_EQ(job.px, 8500);  // landscape: 150 mm (425 points) wide
    // 100 mm is 283 whole points, and at 20 twips a point that gives 5660.
    EXPECT_EQ(job.py, 5660);
    drawPages(job, 1);
    // Format names are accepted in lower case. The change applies to the pages that follow, and
    // they keep the landscape orientation.
    EXPECT_EQ(VxSetDocFormat(job.handle, "a5"), 1);
    drawPages(job, 1);
    EXPECT_EQ(VxEndDoc(job.handle, 0), 1);
    VxEndPrn(job.handle, 0);
    const test::PdfPageSize first = test::pdfPageSize(pdf, 1);
    // Page sizes come out in whole points: 100 mm is about 283.5 points, yet the height is exactly
    // 283.
    EXPECT_DOUBLE_EQ(first.width, 425);
    EXPECT_DOUBLE_EQ(first.height, 283);
    const test::PdfPageSize second = test::pdfPageSize(pdf, 2);
    EXPECT_DOUBLE_EQ(second.width, 595);  // A5 in landscape
    EXPECT_DOUBLE_EQ(second.height, 420);
}

TEST(ReportJob, ConfiguredValuesStandInForZeroArguments) {
    test::TempDir dir;
    // The [Printer] section supplies orientation 2, paper 256 and the user size. These give the
    // same 8500 by 5660 page as the previous test's arguments.
    const auto ini = dir.write("VXPRN.INI",
                               "[Printer]\r\nOrientation=2\r\nPaperSize=256\r\n"
                               "PaperLength=1500\r\nPaperWidth=1000\r\n");
    EXPECT_EQ(VxPrnCfg(ini.string()), 1);
    Job configured = open(kDestPdf, (dir.path() / "c.pdf").string());
    EXPECT_EQ(configured.px, 8500);
    EXPECT_EQ(configured.py, 5660);
    VxEndPrn(configured.handle, 0);

    // Loading a missing file also drops the earlier configuration, so the next job reports the A4
    // width of 11900 twips again.
    EXPECT_EQ(VxPrnCfg((dir.path() / "none.ini").string()), 0);  // and nothing configured
    Job plain = open(kDestPdf, (dir.path() / "p.pdf").string());
    EXPECT_EQ(plain.px, 11900);
    VxEndPrn(plain.handle, 0);
}

TEST(ReportJob, ATextJobMeasuresInCharacterCells) {
    test::TempDir dir;
    const auto pdf = dir.path() / "text.pdf";
    Job job;
    ASSERT_EQ(
        VxPrTextInit(job.handle, kDestPdf, job.px, job.py, pdf.string(), "", "", 0, 0, 0, 0, 0, 0),
        1);
    EXPECT_EQ(job.px, 82);  // 210 mm at ten characters to the inch
    EXPECT_EQ(job.py, 70);  // 297 mm at six lines to the inch
    ASSERT_EQ(VxStartPg(job.handle, 0), 1);
    // In a text job, coordinates are columns and lines, so each call fills one line from column 0
    // to column 10.
    for (int line = 0; line < job.py; ++line) {
        ASSERT_EQ(VxDwText(job.handle, "L" + std::to_string(line), 0, line, 10, line + 1, "", 0,
                           kAlignLeft, 0, 0, 0, 0, 0, 0, 0, 0, kBackTransparent, 0, 0, 0),
                  1);
    }
    // "XYZ" is placed in the last three columns of the first line, and must survive at the right
    // edge.
    ASSERT_EQ(VxDwText(job.handle, "XYZ", job.px - 3, 0, job.px, 1, "", 0, kAlignLeft, 0, 0, 0, 0,
                       0, 0, 0, 0, kBackTransparent, 0, 0, 0),
              1);
    EXPECT_EQ(VxEndDoc(job.handle, 0), 1);
    VxEndPrn(job.handle, 0);
    const std::string page = test::pdfPageText(pdf, 1);
    EXPECT_NE(page.find("L0 "), std::string::npos);
    EXPECT_NE(page.find("XYZ"), std::string::npos);
    EXPECT_NE(page.find("L69"), std::string::npos);  // the last line is on the page
    EXPECT_EQ(test::pdfPageCount(pdf), 1);

    Job dense;
    // The last argument asks for 100 lines a page.
    ASSERT_EQ(VxPrTextInit(dense.handle, kDestPdf, dense.px, dense.py,
                           (dir.path() / "d.pdf").string(), "", "", 0, 0, 0, 0, 0, 100),
              1);
    EXPECT_EQ(dense.py, 100);  // the lines are made lower to fit
    VxEndPrn(dense.handle, 0);
}

TEST(ReportJob, TheHtmlDestinationPutsEveryPageBelowTheLast) {
    test::TempDir dir;
    const auto html = dir.path() / "report.html";
    Job job = open(kDestHtml, html.string());
    // The name contains HTML's special characters, which the title must show escaped.
    EXPECT_EQ(VxSetDocName(job.handle, "Estoque <1> & \"2\""), 1);
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(VxStartPg(job.handle, 0), 1);
        // The style F1 below shows these arguments as bold 12-point Arial in #FF0000. In the
        // output, markup characters are escaped and non-ASCII letters become numeric character
        // references.
        ASSERT_EQ(VxDwText(job.handle, "a <b> & \"c\" ção", 1440, 1440, 0, 0, "Arial", 12,
                           kAlignLeft, 1, 0, 0, 0, 0, 255, 0, 0, kBackTransparent, 0, 0, 0),
                  1);
        // The rectangle leaves no trace in the expected HTML, which holds only the text.
        ASSERT_EQ(VxDwRect(job.handle, 0, 0, 100, 100, 1, 0, 0, 0, kBackOpaque, 0, 0, 0), 1);
        ASSERT_EQ(VxEndPg(job.handle, 0), 1);
    }
    ASSERT_EQ(VxEndDoc(job.handle, 0), 1);
    VxEndPrn(job.handle, 0);
    // Both pages draw the same text with the same font, so they share one span and the single
    // style F1.
    const std::string paragraph =
        "><SPAN ID=\"F1\">a &lt;b&gt; &amp; &quot;c&quot; &#231;&#227;o</SPAN></SPAN>\r\n";
    // 1440 twips is one inch, or 96 pixels, so the first text sits at 96px. The second page starts
    // 1123 pixels lower, which puts its text at 1219px.
    EXPECT_EQ(test::readFile(html),
              "<HTML>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\"><!--\r\n"
              "#F1 { font: bold 12pt Arial; color: #FF0000; background-color:#FFFFFF; }\r\n"
              "--></STYLE>\r\n<TITLE>Estoque &lt;1&gt; &amp; &quot;2&quot;</TITLE>\r\n"
              "</HEAD>\r\n<P CLAss=hide>\r\n<BODY>\r\n"
              "<P><SPAN STYLE=\"position:absolute; top:96px; left:96px;\"" +
                  paragraph +
                  // A4 is 1123 pixels high.
                  "<P><SPAN STYLE=\"position:absolute; top:1219px; left:96px;\"" + paragraph +
                  "</BODY>\r\n</HTML>\r\n");
}

TEST(ReportJob, PicturesAreFittedKeepingTheirAspectRatio) {
    // A 2:1 picture in a 300 square becomes 300 by 150, centred vertically with a 75-pixel margin.
    EXPECT_EQ(fitKeepingAspect(QSizeF(200, 100), QRectF(0, 0, 300, 300)), QRectF(0, 75, 300, 150));
    // A 1:4 picture becomes 75 wide, centred at 10 + (300 - 75) / 2 = 122.5.
    EXPECT_EQ(fitKeepingAspect(QSizeF(100, 400), QRectF(10, 10, 300, 300)),
              QRectF(122.5, 10, 75, 300));
    // An empty picture yields an empty rectangle.
    EXPECT_EQ(fitKeepingAspect(QSizeF(0, 0), QRectF(5, 5, 10, 10)).size(), QSizeF(0, 0));

    // Drawn through a job and painted back from its spool: 200 x 100 pixels into a square.
    test::TempDir dir;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto file = dir.path() / "logo.png";
    ASSERT_TRUE(red.save(QString::fromStdString(file.string())));
    // The preview destination needs no file name.
    Job job = open(kDestPreview, "");
    ASSERT_EQ(VxStartPg(job.handle, 0), 1);
    // This is a 3000-twip square. The 2:1 picture fills it 3000 wide and 1500 high, starting 750
    // twips lower, which at 15 twips a pixel gives x 100, y 150 and 200 by 100 pixels.
    ASSERT_EQ(VxDwBMap(job.handle, file.string(), 1500, 1500, 4500, 4500), 1);
    ASSERT_EQ(VxEndDoc(job.handle, 0), 1);
    PreviewWindow* window = VxPreviewWindow(job.handle);
    ASSERT_NE(window, nullptr);
    QImage page(400, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.scale(1 / 15.0, 1 / 15.0);  // a pixel is 15 twips
        // paintPage replays the spooled page 0 in twips, so the 1/15 scale maps it onto the pixel
        // image.
        window->document().paintPage(painter, 0);
    }
    QRect found;
    // Builds the bounding box of all pure red pixels.
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) == qRgb(255, 0, 0)) {
                found = found.united(QRect(x, y, 1, 1));
            }
        }
    }
    EXPECT_EQ(found, QRect(100, 150, 200, 100));  // 3000 twips wide, half as high, centred
    window->close();
    VxEndPrn(job.handle, 0);
    processDeletes();
}

TEST(PreviewWindow, IsAliveCountsOnlyVisiblePreviewWindows) {
    // Flushes windows left over from earlier tests so that the count starts at 0.
    processDeletes();
    ASSERT_EQ(VxIsAlive(), 0);
    Job job = open(kDestPreview, "");
    drawPages(job, 2);
    EXPECT_EQ(VxIsAlive(), 0);  // opens when the document completes
    ASSERT_EQ(VxEndDoc(job.handle, 0), 1);
    PreviewWindow* window = VxPreviewWindow(job.handle);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isPreviewWindow(window));
    EXPECT_TRUE(window->isVisible());
    QWidget ordinary;
    ordinary.show();
    // A visible ordinary widget is not counted as a preview, and nullptr is simply answered false.
    EXPECT_FALSE(isPreviewWindow(&ordinary));
    EXPECT_FALSE(isPreviewWindow(nullptr));
    EXPECT_EQ(VxIsAlive(), 1);

    window->hide();
    EXPECT_EQ(VxIsAlive(), 0);  // a hidden preview is not waited for
    window->show();
    EXPECT_EQ(VxIsAlive(), 1);
    EXPECT_EQ(VxEndPrn(job.handle, 0), 1);  // the window outlives its job
    EXPECT_EQ(VxIsAlive(), 1);
    // The close command still reaches the preview through the released job's handle.
    EXPECT_EQ(VxPrnCmd(job.handle, kCommandClose), 1);
    EXPECT_EQ(VxIsAlive(), 0);
    processDeletes();
    // After deletion, the handle no longer finds a window and the close command fails.
    EXPECT_EQ(VxPreviewWindow(job.handle), nullptr);
    EXPECT_EQ(VxPrnCmd(job.handle, kCommandClose), 0);
}

TEST(PreviewWindow, SavesAndPrintsThePagesAsTheyWereDrawn) {
    test::TempDir dir;
    Job job = open(kDestPreview, "");
    EXPECT_EQ(VxSetDocName(job.handle, "Estoque"), 1);
    drawPages(job, 3);
    ASSERT_EQ(VxEndDoc(job.handle, 0), 1);
    // The window keeps its pages after the job is released, so saving and printing below still
    // work.
    VxEndPrn(job.handle, 0);
    PreviewWindow* window = VxPreviewWindow(job.handle);
    ASSERT_NE(window, nullptr);

    const auto saved = dir.path() / "saved.pdf";
    ASSERT_TRUE(window->saveAsPdf(QString::fromStdString(saved.string())));
    expectPagesAsDrawn(saved, 3);
    // Saving into a folder that does not exist answers false.
    EXPECT_FALSE(window->saveAsPdf(QString::fromStdString((dir.path() / "no/x.pdf").string())));

    const auto printed = dir.path() / "printed.pdf";
    // Printing to a PDF QPrinter lets the printed pages be read back and checked like the saved
    // ones.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed.string()));
    ASSERT_TRUE(window->printTo(printer));
    expectPagesAsDrawn(printed, 3);
    window->close();
    processDeletes();
}

TEST(PreviewWindow, ShowsThePageInSightInItsLanguage) {
    Job job = open(kDestPreview, "");
    EXPECT_EQ(VxSetDocName(job.handle, "Estoque"), 1);
    drawPages(job, 40);
    ASSERT_EQ(VxEndDoc(job.handle, 0), 1);
    VxEndPrn(job.handle, 0);
    PreviewWindow* window = VxPreviewWindow(job.handle);
    ASSERT_NE(window, nullptr);
    // A fixed size and processed events give the page view its layout before it scrolls.
    window->resize(800, 600);
    QApplication::processEvents();
    // showPage counts from zero while the label counts from one, so index 30 shows "Página 31 de
    // 40".
    window->pageView()->showPage(30);
    EXPECT_EQ(window->pageView()->currentPage(), 30);
    const auto label = [&] { return window->findChild<QToolBar*>()->findChild<QLabel*>()->text(); };
    EXPECT_EQ(label(), "Página 31 de 40");
    EXPECT_EQ(window->windowTitle(), "Estoque - Visualização de impressão");

    // Switching the language relabels the open window immediately.
    EXPECT_EQ(VxRVSetLanguage("en"), 1);
    EXPECT_EQ(label(), "Page 31 of 40");
    EXPECT_EQ(window->windowTitle(), "Estoque - Print preview");
    // An unknown language is refused, and "por" switches back to the Portuguese texts.
    EXPECT_EQ(VxRVSetLanguage("klingon"), 0);
    EXPECT_EQ(VxRVSetLanguage("por"), 1);
    EXPECT_EQ(label(), "Página 31 de 40");

    // Zooming keeps the page in sight.
    window->pageView()->zoomBy(2);
    // Doubling the zoom keeps index 30 as the current page, and so does fitting the width.
    EXPECT_EQ(window->pageView()->currentPage(), 30);
    window->pageView()->fitWidth();
    EXPECT_EQ(window->pageView()->currentPage(), 30);
    window->close();
    processDeletes();
}

}  // namespace
}  // namespace vx::platform::report
