// The report viewer object VXRView: one shared instance through which the runtime drives the
// report library (platform/report/rptview.h) — print jobs, pages, texts with the attributes set
// by VXAttris, lines, rectangles, pictures, the preview windows — and the wait for those windows
// that the program's end makes. Every member passes the library's result back unchanged
// (non-zero success, 0 failure).
//
// A multi-page report:
//   VXRView& view = sharedRView();
//   view.VXPrintInit(dest, px, py, file, "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
//   view.VXSetDocName("title");
//   per page: view.VXNewPage(); view.VXAttris(...); view.VXDrawText(...); ...
//   view.VXEndPage(); view.VXEndDocument(); view.VXEndPrinter();
// with dest 0 (the preview window, which opens at VXEndDocument and outlives the job),
// 1 (a printer), 2 (a PDF file) or 3 (an HTML file), `file` naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::runtime {

// The text attributes VXAttris stores and every text drawn after uses.
struct VXRViewAttributes {
    std::string FName;
    std::int32_t FSize = 0;
    std::int32_t FBold = 0;
    std::int32_t FItalic = 0;
    std::int32_t FUnder = 0;
    std::int32_t FStrike = 0;
    std::int32_t Pen = 0;
    std::int32_t ForeR = 0;
    std::int32_t ForeG = 0;
    std::int32_t ForeB = 0;
    std::int32_t BackMode = 0;
    std::int32_t BackR = 0;
    std::int32_t BackG = 0;
    std::int32_t BackB = 0;
};

class VXRView {
public:
    VXRView() = default;
    VXRView(const VXRView&) = delete;
    VXRView& operator=(const VXRView&) = delete;

    // The handle of the job the library opened last.
    std::int32_t Handle() const { return m_handle; }
    void setHandle(std::int32_t handle) { m_handle = handle; }

    // -1 while a page is open, else 0.
    std::int16_t PageOpen() const { return m_pageOpen; }

    const VXRViewAttributes& Attributes() const { return m_attributes; }

    // Opens a graphic job (VxPrInit); clears the page-open flag. `px` and `py` receive the
    // page's size in twips.
    std::int32_t VXPrintInit(std::int32_t Dest, std::int32_t& px, std::int32_t& py,
                             std::string_view IFile, std::string_view IForm,
                             std::string_view PrName, std::int32_t nMode, std::int32_t nOrientation,
                             std::int32_t nPSize, std::int32_t nPLen, std::int32_t nPWidth,
                             std::int32_t nScale, std::int32_t Copies, std::int32_t DefSrc,
                             std::int32_t Pquality, std::int32_t PColor, std::int32_t Duplex);

    // Opens a text job (VxPrTextInit); clears the page-open flag. `px` and `py` receive the
    // page's columns and lines.
    std::int32_t VXPrintTextInit(std::int32_t Dest, std::int32_t& px, std::int32_t& py,
                                 std::string_view IFile, std::string_view IForm,
                                 std::string_view PrName, std::int32_t nMode, std::int32_t nPLen,
                                 std::int32_t nPWidth, std::int32_t GridX, std::int32_t GridY,
                                 std::int32_t Lines);

    // Ends the open page first, if any (0 when that fails), then starts a page. The page-open
    // flag is set when the page started.
    std::int32_t VXNewPage();
    // Each clears the page-open flag.
    std::int32_t VXEndPage();
    std::int32_t VXEndDocument();
    std::int32_t VXEndPrinter();

    // Stores the text attributes; calls nothing; answers -1.
    std::int32_t VXAttris(std::string_view FName, std::int32_t FSize, std::int32_t FBold,
                          std::int32_t FItalic, std::int32_t FUnder, std::int32_t FStrike,
                          std::int32_t Pen, std::int32_t ForeR, std::int32_t ForeG,
                          std::int32_t ForeB, std::int32_t BackMode, std::int32_t BackR,
                          std::int32_t BackG, std::int32_t BackB);

    // A text in its rectangle with the stored attributes; VXDrawTextL wraps it (bit 0x10 of
    // Align).
    std::int32_t VXDrawText(std::string_view sTxt, std::int32_t left, std::int32_t top,
                            std::int32_t right, std::int32_t bottom, std::int32_t Align);
    std::int32_t VXDrawTextL(std::string_view sTxt, std::int32_t left, std::int32_t top,
                             std::int32_t right, std::int32_t bottom, std::int32_t Align);

    std::int32_t VxDrawLine(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom, std::int32_t pen, std::int32_t r, std::int32_t g,
                            std::int32_t b);
    std::int32_t VxDrawRect(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom, std::int32_t pen, std::int32_t foreR,
                            std::int32_t foreG, std::int32_t foreB, std::int32_t BackMode,
                            std::int32_t backR, std::int32_t backG, std::int32_t backB);
    std::int32_t VxDrawBitmap(std::string_view file, std::int32_t left, std::int32_t top,
                              std::int32_t right, std::int32_t bottom);

    std::int32_t VXSetDocName(std::string_view DName);
    std::int32_t VXSetDocFormat(std::string_view DFormat);
    // The preview windows' language, passed lower-cased.
    std::int32_t SetLang(std::string_view sLang);
    std::int32_t VXPrintMax();
    std::int32_t VXPrintOnTop();
    std::int32_t VXPrintCmd(std::int32_t Pcmd);
    // The library's configured printer values from "VXPRN.INI" beside the program.
    std::int32_t VxSetFrm1();
    // Non-zero while a preview window is open and visible.
    std::int32_t IsAlive();

private:
    std::int32_t m_handle = 0;
    std::int16_t m_pageOpen = 0;
    VXRViewAttributes m_attributes;
};

// The one shared instance.
VXRView& sharedRView();

// The wait of the program's end for the report viewer: waits up to `milliseconds`
// (WaitMilliseconds, which returns early on input), lets pending events run, asks IsAlive, and
// repeats while a preview window is open. The first wait always happens. The caller hides its
// other windows first and leaves the previews (platform::report::isPreviewWindow) on screen.
void waitForReportViewer(std::int32_t milliseconds = 800);

// The module that sets the document's name, format and language on the shared VXRView, and
// the one that loads the library's configured printer values.
std::int32_t setReportDocumentName(std::string_view DName);
std::int32_t setReportDocumentFormat(std::string_view DFormat);
std::int32_t setReportLanguage(std::string_view sLang);
std::int32_t setReportForm();

}  // namespace vx::runtime
