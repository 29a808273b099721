/*
 * Tests the report drawing calls, which find their target by name: the 600 x 400 pixel surface
 * "Folha" or the current printer "PRN". Most checks read pixels back from the canvas, where 1500
 * twips land at pixel 100 because a pixel is 15 twips. The tests cover aligned and wrapped text,
 * lines, boxes, filled rectangles, 3D frames and pictures. They then read printer settings from an
 * ini file and print two pages to a PDF. Last, they compare the HTML page writer's output byte for
 * byte, including how it escapes text and style names.
 */
#include "runtime/report/drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "platform/report/page_operation.h"
#include "runtime/report/draw_surface.h"
#include "runtime/report/html_page_file.h"
#include "runtime/report/printer_setup.h"
#include "support/pdf_reader.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

constexpr int kTwipsPerPixel = 15;

// The smallest rectangle holding the pixels of `image` inside `area` that are not white.
QRect inkIn(const QImage& image, const QRect& area) {
    QRect ink;
    // Both loops include the area's bottom and right edges. The first non-white pixel replaces the
    // null starting rectangle, because QRect::united ignores an empty operand.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
    }
    // If every pixel in the area is white, this stays a null QRect, which the missing-picture test
    // compares against QRect().
    return ink;
}

// Each test gets a fresh surface named "Folha". The drawing functions reach it only by that name,
// so it must live as long as the test.
class DrawingTest : public ::testing::Test {
protected:
    // 600 x 400 pixels is 9000 x 6000 twips. All the coordinates below fall inside it.
    DrawingTest() : m_surface("Folha") { m_surface.resize(600, 400); }

    const QImage& canvas() { return m_surface.canvas(); }

    DrawSurface m_surface;
};

TEST_F(DrawingTest, TextsAreAlignedInTheirRectangle) {
    // The surface was created as "Folha" but is found here as "folha", so the name lookup ignores
    // case. A non-empty result is the face actually chosen.
    ASSERT_FALSE(setDrawFont("folha", "Arial", 20, false, false, false, false).empty());
    setDrawForeColour("Folha", RGBColour(0, 0, 0));
    const double width = drawTextWidth("Folha", "MMMM");
    ASSERT_GT(width, 0);
    // The bound is below 400 twips so that font metrics differing by machine still pass.
    EXPECT_GT(drawTextHeight("Folha", "MMMM"), 300);  // 20 points are 400 twips of font

    // Left at 100 px, right-aligned in 400 px from 100 px, centred in 400 px from 100 px: each
    // on a line of its own, moved by the offsets.
    printText("Folha", "MMMM", 1500, 0, 6000, 0, 0, 0);
    // Right-aligned in a 6000-twip (400 px) width starting at 1500 twips (100 px), so the ink
    // should end near pixel 500.
    printText("Folha", "MMMM", 1500, 1500, 6000, 1, 0, 0);
    // Centred: 100 + 400 / 2 = 300 px, and the 150-twip offset adds 10 px, giving 310. The top is
    // 3000 twips (200 px) plus the 1500-twip offset (100 px), so 300 px.
    printText("Folha", "MMMM", 1500, 3000, 6000, 2, 150, 1500);
    // Each band is 90 pixels tall and starts where one text was drawn, so the three texts are
    // measured apart.
    const QRect left = inkIn(canvas(), QRect(0, 0, 600, 90));
    const QRect right = inkIn(canvas(), QRect(0, 100, 600, 90));
    const QRect centre = inkIn(canvas(), QRect(0, 300, 600, 90));
    EXPECT_NEAR(left.left(), 100, 4);
    EXPECT_NEAR(right.right(), 500, 4);
    EXPECT_NEAR((centre.left() + centre.right()) / 2.0, 310, 4);  // centre + 10 px offset
    EXPECT_NEAR(centre.top(), right.top() + 200, 2);              // 1500 twips lower, + offset
    // An unknown surface name gives an empty face.
    EXPECT_EQ(setDrawFont("Nenhuma", "Arial", 10, false, false, false, false), "");
}

TEST_F(DrawingTest, TheFontReadsBackTheFaceChosen) {
    const std::string face = setDrawFont("Folha", "Arial", 12, true, true, true, true);
    QFont asked("Arial");
    // The face returned is the family Qt resolves for "Arial". On a machine without Arial that
    // family may differ from the name asked.
    EXPECT_EQ(face, QFontInfo(asked).family().toStdString());
    const DrawState state = drawState("Folha");
    // The stored state keeps the name asked for, not the resolved family.
    EXPECT_EQ(state.fontName, "Arial");
    EXPECT_DOUBLE_EQ(state.fontSize, 12);
    EXPECT_TRUE(state.bold && state.italic && state.underline && state.strike);
    // A 60-character face name is cut, so the result holds at most 31 characters.
    EXPECT_LE(setDrawFont("Folha", std::string(60, 'x'), 12, false, false, false, false).size(),
              31u);
}

TEST(WrapLines, EveryLineMovesTheTextOn) {
    // Every character 100 twips wide: a rectangle of 415 twips holds four.
    const auto measure = [](std::string_view text) {
        // Width is counted in UTF-16 units of the decoded text, not UTF-8 bytes. So "ação"
        // measures 400 twips, not 600.
        return 100.0 * QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).size();
    };
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    // Lines break at blanks, and CR LF, CR and LF each end a line. A word wider than the rectangle
    // is cut after the last character that fits. When not even one character fits, each character,
    // blanks included, goes on its own line. Example: "ab cd" is 500 twips and fits in 715, but
    // "ab cd ef" is 800 and does not.
    const std::vector<Case> cases = {
        {"abc def ghi", 415, {"abc", "def", "ghi"}},
        {"ab cd ef", 715, {"ab cd", "ef"}},
        {"ab\r\ncd\ref\ngh", 1000, {"ab", "cd", "ef", "gh"}},
        {"abcdefghij", 415, {"abcd", "efgh", "ij"}},  // a word that fits nowhere is cut
        {"abc", 50, {"a", "b", "c"}},                 // not one character fits
        {"ab cd", 10, {"a", "b", " ", "c", "d"}},     // the blank too, one at a time
        {"ação", 215, {"aç", "ão"}},
        {"", 415, {}},
    };
    for (const Case& c : cases) {
        // The streamed text and width name the failing case.
        EXPECT_EQ(wrapLines(c.text, c.width, measure), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(DrawingTest, WrappedTextNarrowerThanOneCharacterEndsAndPrintsWhatFits) {
    setDrawFont("Folha", "Arial", 10, false, false, false, false);
    const double lineHeight = drawTextHeight("Folha", "x");
    // Three lines fit in the height; a rectangle 10 twips wide holds no character at all.
    const std::int32_t printed =
        printWrapped("Folha", "palavras demais", 1500, 150, 10, static_cast<int>(lineHeight * 3.5));
    // At 10 twips wide every line holds one character, so the 15 characters would need 15 lines.
    // Only three fit in 3.5 line heights, and the count actually printed is returned.
    EXPECT_EQ(printed, 3);
    // The whole phrase fits on one line of a 6000-twip width.
    EXPECT_EQ(printWrapped("Folha", "um dois tres", 1500, 3000, 6000, 3000), 1);
    // An unknown surface prints nothing and returns 0.
    EXPECT_EQ(printWrapped("Nenhuma", "texto", 0, 0, 1000, 1000), 0);
}

TEST_F(DrawingTest, LinesAndBoxesRestoreFillAndWidth) {
    const DrawState before = drawState("Folha");
    drawLineBox("Folha", 150, 150, 1500, 150, kLineFlag, 1, kFillSolid, RGBColour(0, 255, 0),
                RGBColour(255, 0, 0));
    // The line runs from (150,150) to (1500,150) twips, pixels 10 to 100 on row 10. Row 40 stays
    // white.
    EXPECT_EQ(canvas().pixel(50, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas().pixel(50, 40), qRgb(255, 255, 255));
    // Drawing a line or box must restore the surface's fill style and line width afterwards.
    EXPECT_EQ(drawState("Folha"), before);

    // An empty box with a transparent fill, one with a solid fill, a filled box.
    drawLineBox("Folha", 1500, 1500, 3000, 3000, kBoxFlag, 1, kFillTransparent, 0,
                RGBColour(0, 0, 255));
    drawLineBox("Folha", 3750, 1500, 5250, 3000, kBoxFlag, 2, kFillSolid, RGBColour(0, 255, 0),
                RGBColour(0, 0, 255));
    drawLineBox("Folha", 6000, 1500, 7500, 3000, kFilledBoxFlag, 1, kFillTransparent, 0,
                RGBColour(255, 0, 0));
    // The first box spans pixels 100..200. Its left edge takes the line colour, and its
    // transparent fill leaves the inside white.
    EXPECT_EQ(canvas().pixel(100, 150), qRgb(0, 0, 255));  // edge
    EXPECT_EQ(canvas().pixel(150, 150), qRgb(255, 255, 255));
    // The second box spans pixels 250..350 and is filled solid with the fill colour, green.
    EXPECT_EQ(canvas().pixel(300, 150), qRgb(0, 255, 0));
    // The third box spans pixels 400..500. The filled-box flag paints it in the line colour, red,
    // even though the fill style passed is transparent.
    EXPECT_EQ(canvas().pixel(450, 150), qRgb(255, 0, 0));
    EXPECT_EQ(drawState("Folha"), before);
}

TEST_F(DrawingTest, RectanglesAndThreeDimensionalFrames) {
    fillRectangle("Folha", 150, 150, 1500, 1500, RGBColour(10, 20, 30));
    // The rectangle covers pixels 10 up to 100, so pixel 110 is outside it.
    EXPECT_EQ(canvas().pixel(50, 50), qRgb(10, 20, 30));
    EXPECT_EQ(canvas().pixel(110, 50), qRgb(255, 255, 255));

    drawFrame3D("Folha", 3000, 150, 4500, 1500, true);        // pixels 200..299 x 10..99
    // A sunken frame draws its outer top and left edges dark grey and its outer bottom and right
    // edges white.
    EXPECT_EQ(canvas().pixel(250, 10), qRgb(128, 128, 128));  // top
    EXPECT_EQ(canvas().pixel(200, 50), qRgb(128, 128, 128));  // left
    EXPECT_EQ(canvas().pixel(250, 99), qRgb(255, 255, 255));  // bottom
    EXPECT_EQ(canvas().pixel(299, 50), qRgb(255, 255, 255));  // right
    // Just inside the white bottom and right edges runs a light grey line.
    EXPECT_EQ(canvas().pixel(250, 98), qRgb(192, 192, 192));
    EXPECT_EQ(canvas().pixel(298, 50), qRgb(192, 192, 192));

    // Clearing back to white keeps the sunken frame's pixels out of the raised frame's checks.
    m_surface.clear();
    fillRectangle("Folha", 3000, 150, 4500, 1500, RGBColour(0, 0, 0));
    drawFrame3D("Folha", 3000, 150, 4500, 1500, false);
    // A raised frame swaps the colours: white on the top and left, dark grey on the bottom and
    // right, with the light grey line inside the top and left.
    EXPECT_EQ(canvas().pixel(250, 10), qRgb(255, 255, 255));
    EXPECT_EQ(canvas().pixel(200, 50), qRgb(255, 255, 255));
    EXPECT_EQ(canvas().pixel(250, 99), qRgb(128, 128, 128));
    EXPECT_EQ(canvas().pixel(299, 50), qRgb(128, 128, 128));
    EXPECT_EQ(canvas().pixel(250, 11), qRgb(192, 192, 192));
    EXPECT_EQ(canvas().pixel(201, 50), qRgb(192, 192, 192));
    // Only the edges are drawn, so the black fill inside survives.
    EXPECT_EQ(canvas().pixel(250, 50), qRgb(0, 0, 0));
}

TEST_F(DrawingTest, PicturesAreScaledOrFittedKeepingTheirAspectRatio) {
    test::TempDir dir;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    const auto file = dir.path() / "logo.bmp";
    ASSERT_TRUE(red.save(QString::fromStdString(file.string())));

    drawPicture("Folha", file.string(), 0, 0, 1500, 1500);  // stretched into 100 x 100 px
    // The picture holder keeps the bitmap at its own size of 200 x 100 pixels, whatever size it
    // was drawn at.
    EXPECT_EQ(VX_BMPSRC().size(), QSize(200, 100));
    // Coordinates 0..1500 twips are 0..100 pixels, so the picture is stretched into a square
    // without keeping its aspect ratio.
    EXPECT_EQ(inkIn(canvas(), QRect(0, 0, 150, 150)), QRect(0, 0, 100, 100));

    drawPictureFitted("Folha", file.string(), 3000, 0, 3000, 3000);  // 200 x 200 px box
    // A 2:1 picture fitted into a 200 x 200 box keeps its ratio at 200 x 100 and is centred
    // vertically: top at 50, left at 3000 twips = 200 px.
    EXPECT_EQ(inkIn(canvas(), QRect(150, 0, 450, 400)), QRect(200, 50, 200, 100));

    drawPicture("Folha", (dir.path() / "none.bmp").string(), 0, 3000, 1500, 1500);
    EXPECT_TRUE(VX_BMPSRC().isNull());  // the holder is cleared
    // A missing file draws nothing in its area.
    EXPECT_EQ(inkIn(canvas(), QRect(0, 200, 150, 150)), QRect());
}

TEST(PrinterSetup, TheIniFileFollowsItsNamingRules) {
    const std::filesystem::path folder = platform::os::executableFolder();
    // An empty name gives the program's settings file. A bare name is placed beside the
    // executable. A full path is kept as given.
    EXPECT_EQ(printerSetupFile(""), platform::os::programSettingsFile());
    EXPECT_EQ(printerSetupFile("VXPRN.INI"), folder / "VXPRN.INI");
    EXPECT_EQ(printerSetupFile("/tmp/x/prn.ini"), std::filesystem::path("/tmp/x/prn.ini"));
}

TEST(PrinterSetup, APaperSize256AppliesWidthAndLength) {
    test::TempDir dir;
    const auto ini = dir.write("prn.ini",
                               "[Relatorio]\r\nPrinter=Nenhuma impressora\r\nPaperSize=256\r\n"
                               "PaperWidth=1000\r\nPaperLength=1500\r\nCopies=2\r\nColor=1\r\n"
                               "Scale=abc\r\n");
    const auto pdf = dir.path() / "prn.pdf";
    // The printer is set to PDF output before the setup is read. Since the ini names a printer
    // that does not exist, the PDF output stays in force.
    QPrinter& printer = currentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));

    PrinterSetupValues defaults;
    defaults.Orientation = 1;
    defaults.Duplex = 3;
    // The section "relatorio" matches "[Relatorio]", so section names are compared without regard
    // to case.
    const PrinterSetupValues read = printerSetup(ini.string(), "relatorio", defaults);
    EXPECT_EQ(read.Printer, "Nenhuma impressora");
    EXPECT_EQ(read.PaperSize, 256);
    EXPECT_EQ(read.PaperWidth, 1000);
    EXPECT_EQ(read.PaperLength, 1500);
    EXPECT_EQ(read.Copies, 2);
    // A non-numeric value reads as 0, not as the default passed in.
    EXPECT_EQ(read.Scale, 0);        // not a number
    EXPECT_EQ(read.Orientation, 1);  // missing: the value passed in
    EXPECT_EQ(read.Duplex, 3);

    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    // A paper size of 256 takes its dimensions from PaperWidth and PaperLength, in tenths of a
    // millimetre: 1000 x 1500 becomes 100 x 150 mm.
    EXPECT_NEAR(paper.width(), 100, 0.5);
    EXPECT_NEAR(paper.height(), 150, 0.5);
    EXPECT_EQ(printer.copyCount(), 2);
    // With Color=1 the printer is set to grey scale.
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);  // no such printer: kept

    // "PRN" names the current printer as a drawing target.
    setDrawFont("PRN", "Arial", 12, false, false, false, false);
    printText("PRN", "Impresso no papel do usuario", 1440, 1440, 0, 0, 0, 0);
    EXPECT_TRUE(printerNewPage());
    printText("PRN", "Segunda folha", 1440, 1440, 0, 0, 0, 0);
    EXPECT_TRUE(printerEndDoc());
    // A second end finds no document open and returns false.
    EXPECT_FALSE(printerEndDoc());
    ASSERT_EQ(test::pdfPageCount(pdf), 2);
    // The PDF page sizes are 100 x 150 mm expressed in points.
    EXPECT_DOUBLE_EQ(test::pdfPageSize(pdf, 1).width, 283);
    EXPECT_DOUBLE_EQ(test::pdfPageSize(pdf, 1).height, 425);
    EXPECT_NE(test::pdfPageText(pdf, 1).find("Impresso no papel do usuario"), std::string::npos);
    EXPECT_NE(test::pdfPageText(pdf, 2).find("Segunda folha"), std::string::npos);
}

TEST(HtmlPage, IsWrittenExactlyWithItsTextsEscaped) {
    test::TempDir dir;
    // Fields in order: id, face, size, bold, italic, underline, strike, text colour, background
    // colour.
    rpt::HtmlFont title{"T1", "Arial", 14, true, false, true, false, 0x000080, 0xFFFFFF};
    rpt::HtmlFont body{"T2", "Courier New", 9.5, false, true, false, true, 0x000000, 0xFFFFC0};
    // Opening the page creates a new file in the given folder and returns its name, which
    // htmlPageFileName also reports.
    const std::string name =
        htmlPageOpen("Estoque <A> & \"B\"", {title, body}, dir.path().string());
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name, htmlPageFileName());
    EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.path());
    EXPECT_TRUE(htmlPageText("Relatório de estoque", 10, 20, 0, "T1", 0));
    // The top written is y plus the fourth argument: 40 + 1000 = 1040. The last argument, 2,
    // becomes a 2 px solid border.
    EXPECT_TRUE(htmlPageText("<script>alert(1)</script> & \"x\"", 10, 40, 1000, "T2", 2));
    EXPECT_TRUE(htmlPageClose());
    // Once the page is closed, a second close and any further text both fail.
    EXPECT_FALSE(htmlPageClose());
    EXPECT_FALSE(htmlPageText("after", 0, 0, 0, "T1", 0));
    // The file is compared exactly, CR LF endings included. Markup characters are escaped, and "ó"
    // is written as a numeric character reference.
    EXPECT_EQ(
        test::readFile(name),
        "<HTML>\r\n"
        "<BODY BGCOLOR=\"#FFFFFF\">\r\n"
        "<HEAD>\r\n"
        "<STYLE TYPE=\"text/css\"><!--\r\n"
        "#T1 { font: bold underline 14pt Arial; color: #000080; background-color:#FFFFFF; }\r\n"
        "#T2 { font: italic strike 9.5pt Courier New; color: #000000; "
        "background-color:#FFFFC0; }\r\n"
        "--></STYLE>\r\n"
        "<TITLE>Estoque &lt;A&gt; &amp; &quot;B&quot;</TITLE>\r\n"
        "</HEAD>\r\n"
        "<P CLAss=hide>\r\n"
        "<BODY>\r\n"
        "<P><SPAN STYLE=\"position:absolute; top:20px; left:10px;\"><SPAN ID=\"T1\">"
        "Relat&#243;rio de estoque</SPAN></SPAN>\r\n"
        "<P><SPAN STYLE=\"position:absolute; top:1040px; left:10px; border:2px solid;\">"
        "<SPAN ID=\"T2\">&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;"
        "</SPAN></SPAN>\r\n"
        "</BODY>\r\n"
        "</HTML>\r\n");
}

TEST(HtmlPage, NeverWritesOverAFileThatExists) {
    test::TempDir dir;
    const auto taken = dir.write("taken.htm", "someone else's");
    // An existing file is refused: the call returns an empty name, leaves the contents untouched,
    // and opens no page.
    EXPECT_EQ(htmlPageOpenFile(taken.string(), "x", {}), "");
    EXPECT_EQ(test::readFile(taken), "someone else's");
    EXPECT_FALSE(htmlPageText("x", 0, 0, 0, "T1", 0));

    // A style rule cannot be ended early by a font's name or id.
    const auto fresh = dir.path() / "fresh.htm";
    // The fields not given take their defaults, so the rule below shows black text. Braces,
    // semicolons and the characters < / > are dropped from both the id and the face.
    rpt::HtmlFont hostile{"A}</STYLE>", "x;}</STYLE><script>", 10};
    ASSERT_EQ(htmlPageOpenFile(fresh.string(), "t", {hostile}), fresh.string());
    EXPECT_TRUE(htmlPageClose());
    EXPECT_NE(test::readFile(fresh).find("#ASTYLE { font: 10pt xSTYLEscript; color: #000000;"),
              std::string::npos);
}

}  // namespace
}  // namespace vx::runtime
