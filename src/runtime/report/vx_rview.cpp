/*
 * Wraps the report library's calls for one report handle in VXRView and adds two pieces of state.
 * m_pageOpen records whether a page has been started, so VXNewPage can end it before starting the
 * next one. m_attributes holds the text style that VXAttris stores for later VXDrawText calls. The
 * init and end calls clear the page flag. One process-wide view, sharedRView, backs the free
 * functions, and waitForReportViewer polls it while the viewer is alive.
 */
#include "runtime/report/vx_rview.h"

#include <QCoreApplication>

#include "platform/report/rptview.h"
#include "runtime/system/waits.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

// Combined with the alignment by VXDrawTextL, which otherwise draws exactly as VXDrawText does.
constexpr std::int32_t kWrapBit = 0x10;

// Lowers only ASCII A to Z, and every other byte, multi-byte text included, passes through
// unchanged, so the result does not depend on the locale.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

}  // namespace

std::int32_t VXRView::VXPrintInit(std::int32_t Dest, std::int32_t& px, std::int32_t& py,
                                  std::string_view IFile, std::string_view IForm,
                                  std::string_view PrName, std::int32_t nMode,
                                  std::int32_t nOrientation, std::int32_t nPSize,
                                  std::int32_t nPLen, std::int32_t nPWidth, std::int32_t nScale,
                                  std::int32_t Copies, std::int32_t DefSrc, std::int32_t Pquality,
                                  std::int32_t PColor, std::int32_t Duplex) {
    // The fifth argument is always 0. Whatever the result, no page counts as open afterwards, so
    // the next VXNewPage starts a page without ending one.
    const std::int32_t result =
        rpt::VxPrInit(m_handle, Dest, px, py, 0, IFile, IForm, PrName, nMode, nOrientation, nPSize,
                      nPLen, nPWidth, nScale, Copies, DefSrc, Pquality, PColor, Duplex);
    m_pageOpen = 0;
    return result;
}

std::int32_t VXRView::VXPrintTextInit(std::int32_t Dest, std::int32_t& px, std::int32_t& py,
                                      std::string_view IFile, std::string_view IForm,
                                      std::string_view PrName, std::int32_t nMode,
                                      std::int32_t nPLen, std::int32_t nPWidth, std::int32_t GridX,
                                      std::int32_t GridY, std::int32_t Lines) {
    const std::int32_t result = rpt::VxPrTextInit(m_handle, Dest, px, py, IFile, IForm, PrName,
                                                  nMode, nPLen, nPWidth, GridX, GridY, Lines);
    m_pageOpen = 0;
    return result;
}

std::int32_t VXRView::VXNewPage() {
    // An open page is ended first; if that fails, nothing is started and the flag stays set, so
    // the next call tries the end again.
    if (m_pageOpen != 0) {
        const std::int32_t ended = rpt::VxEndPg(m_handle, 0);
        if (ended == 0) {
            return 0;
        }
        m_pageOpen = 0;
    }
    const std::int32_t started = rpt::VxStartPg(m_handle, 0);
    // Marked open only when it is: a page that failed to start must not be ended next time.
    if (started != 0) {
        m_pageOpen = -1;
    }
    return started;
}

std::int32_t VXRView::VXEndPage() {
    // The flag is cleared before the call, so VXNewPage does not retry an end that fails here.
    m_pageOpen = 0;
    return rpt::VxEndPg(m_handle, 0);
}

std::int32_t VXRView::VXEndDocument() {
    m_pageOpen = 0;
    return rpt::VxEndDoc(m_handle, 0);
}

std::int32_t VXRView::VXEndPrinter() {
    m_pageOpen = 0;
    return rpt::VxEndPrn(m_handle, 0);
}

std::int32_t VXRView::VXAttris(std::string_view FName, std::int32_t FSize, std::int32_t FBold,
                               std::int32_t FItalic, std::int32_t FUnder, std::int32_t FStrike,
                               std::int32_t Pen, std::int32_t ForeR, std::int32_t ForeG,
                               std::int32_t ForeB, std::int32_t BackMode, std::int32_t BackR,
                               std::int32_t BackG, std::int32_t BackB) {
    // Only stored: nothing reaches the library until a draw call, and the answer is always -1.
    m_attributes = {
        std::string(FName), FSize, FBold, FItalic, FUnder, FStrike, Pen, ForeR, ForeG, ForeB,
        BackMode,           BackR, BackG, BackB};
    return -1;
}

std::int32_t VXRView::VXDrawText(std::string_view sTxt, std::int32_t left, std::int32_t top,
                                 std::int32_t right, std::int32_t bottom, std::int32_t Align) {
    // Every draw uses the attributes last stored by VXAttris.
    const VXRViewAttributes& a = m_attributes;
    return rpt::VxDwText(m_handle, sTxt, left, top, right, bottom, a.FName, a.FSize, Align, a.FBold,
                         a.FItalic, a.FUnder, a.FStrike, a.Pen, a.ForeR, a.ForeG, a.ForeB,
                         a.BackMode, a.BackR, a.BackG, a.BackB);
}

std::int32_t VXRView::VXDrawTextL(std::string_view sTxt, std::int32_t left, std::int32_t top,
                                  std::int32_t right, std::int32_t bottom, std::int32_t Align) {
    // Align 2, for instance, becomes 2 | 0x10 = 18.
    return VXDrawText(sTxt, left, top, right, bottom, Align | kWrapBit);
}

std::int32_t VXRView::VxDrawLine(std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom, std::int32_t pen, std::int32_t r,
                                 std::int32_t g, std::int32_t b) {
    return rpt::VxDwLine(m_handle, left, top, right, bottom, pen, r, g, b);
}

std::int32_t VXRView::VxDrawRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                 std::int32_t bottom, std::int32_t pen, std::int32_t foreR,
                                 std::int32_t foreG, std::int32_t foreB, std::int32_t BackMode,
                                 std::int32_t backR, std::int32_t backG, std::int32_t backB) {
    return rpt::VxDwRect(m_handle, left, top, right, bottom, pen, foreR, foreG, foreB, BackMode,
                         backR, backG, backB);
}

std::int32_t VXRView::VxDrawBitmap(std::string_view file, std::int32_t left, std::int32_t top,
                                   std::int32_t right, std::int32_t bottom) {
    return rpt::VxDwBMap(m_handle, file, left, top, right, bottom);
}

std::int32_t VXRView::VXSetDocName(std::string_view DName) {
    return rpt::VxSetDocName(m_handle, DName);
}

std::int32_t VXRView::VXSetDocFormat(std::string_view DFormat) {
    return rpt::VxSetDocFormat(m_handle, DFormat);
}

std::int32_t VXRView::SetLang(std::string_view sLang) {
    // The language is lower-cased before it reaches the library, so "EN" and "en" are passed
    // alike.
    return rpt::VxRVSetLanguage(lowerCase(sLang));
}

std::int32_t VXRView::VXPrintMax() {
    return rpt::VxRptWndMaximize();
}

std::int32_t VXRView::VXPrintOnTop() {
    return rpt::VxRptWndOnTop();
}

std::int32_t VXRView::VXPrintCmd(std::int32_t Pcmd) {
    return rpt::VxPrnCmd(m_handle, Pcmd);
}

std::int32_t VXRView::VxSetFrm1() {
    // The file name is fixed, whatever the caller's own set-up file.
    return rpt::VxPrnCfg("VXPRN.INI");
}

std::int32_t VXRView::IsAlive() {
    return rpt::VxIsAlive();
}

VXRView& sharedRView() {
    // A function-local static: one view for the process, used by every free function below.
    static VXRView view;
    return view;
}

void waitForReportViewer(std::int32_t milliseconds) {
    // Waits at least once before polling, handles the program's pending events after each wait,
    // and stops once IsAlive gives zero or less.
    do {
        WaitMilliseconds(milliseconds);
        QCoreApplication::processEvents();
    } while (sharedRView().IsAlive() > 0);
}

std::int32_t setReportDocumentName(std::string_view DName) {
    return sharedRView().VXSetDocName(DName);
}

std::int32_t setReportDocumentFormat(std::string_view DFormat) {
    return sharedRView().VXSetDocFormat(DFormat);
}

std::int32_t setReportLanguage(std::string_view sLang) {
    return sharedRView().SetLang(sLang);
}

std::int32_t setReportForm() {
    return sharedRView().VxSetFrm1();
}

}  // namespace vx::runtime
