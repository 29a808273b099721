// The report library that the runtime's report viewer drives, in place of the closed RPTVIEW.DLL:
// print jobs whose pages go to the preview window, a printer, a PDF file or an HTML file, drawn
// page by page (no job holds more than its open page in memory), and the preview windows that
// outlive their jobs.
//
// A job: VxPrInit (or VxPrTextInit), then per page VxStartPg, drawing calls, VxEndPg; then
// VxEndDoc, which completes the document (a preview job opens its window), and VxEndPrn, which
// releases the job. A job released before VxEndDoc is abandoned: its printer drops it and its
// file is left as it was. Every call answers non-zero on success and 0 on failure (an unknown
// handle, a call out of order, a destination that cannot be opened, a bad argument).
//
// Units. A graphic job (VxPrInit) measures in twips (1/1440 inch) from the paper's top-left
// corner; a text job (VxPrTextInit) in character cells (column, line) from that corner. Font
// sizes are points; pen widths are points (a line of 0 is the thinnest the device draws; a text
// or rectangle gets a border only for a pen above 0). Colours are red, green and blue components
// from 0 to 255. Back mode 1 is transparent, 2 opaque (the rectangle is filled with the back
// colour first).
//
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/report/page_operation.h"
#include "platform/report/preview_window.h"
#include "platform/report/printer_codes.h"
#include "platform/report/report_job.h"

namespace vx::platform::report {

inline constexpr std::int32_t kBackTransparent = 1;
inline constexpr std::int32_t kBackOpaque = 2;

// Commands of VxPrnCmd on a preview job's window (after VxEndDoc, even after VxEndPrn, while the
// window is open).
inline constexpr std::int32_t kCommandPrint = 1;        // print on the job's printer, no dialog
inline constexpr std::int32_t kCommandPrintDialog = 2;  // ask for a printer, then print
inline constexpr std::int32_t kCommandSaveDialog = 3;   // ask for a file, then save as PDF
inline constexpr std::int32_t kCommandClose = 4;        // close the window

// Opens a graphic job and writes its handle to `handle` (0 on failure) and the page's width and
// height in twips to `px` and `py`.
//   dest: kDestPreview, kDestPrinter, kDestPdf or kDestHtml (report_job.h).
//   reserved: not used (0).
//   iFile: the PDF or HTML file of those destinations (replaced when the document completes).
//   iForm: a paper by name ("A4", "Letter", "Legal", ...) used when nPSize is 0.
//   prName: the printer (matched without regard to case); blank the configured one
//     (VxPrnCfg), else the system's default. A printer job fails when there is none; a preview
//     job keeps it for printing from its window.
//   nMode: not used. nOrientation: 1 portrait, 2 landscape. nPSize: a paper size code (1 Letter,
//     5 Legal, 8 A3, 9 A4, 11 A5, ...; 256 a user size of nPWidth by nPLen tenths of a
//     millimetre). nScale: percent (10 to 400) at which the drawing is put on the paper.
//     copies: copies printed. defSrc: paper source code. pQuality: dots per inch, or -1 to -4
//     (draft to high). pColor: 1 monochrome, 2 colour. duplex: 1 simplex, 2 long side, 3 short
//     side.
//   A number of 0 takes the configured value (VxPrnCfg), else portrait, A4, 100 %, one copy and
//   the printer's own settings.
std::int32_t VxPrInit(std::int32_t& handle, std::int32_t dest, std::int32_t& px, std::int32_t& py,
                      std::int32_t reserved, std::string_view iFile, std::string_view iForm,
                      std::string_view prName, std::int32_t nMode, std::int32_t nOrientation,
                      std::int32_t nPSize, std::int32_t nPLen, std::int32_t nPWidth,
                      std::int32_t nScale, std::int32_t copies, std::int32_t defSrc,
                      std::int32_t pQuality, std::int32_t pColor, std::int32_t duplex);

// Opens a text job (portrait) and writes its handle and the page's columns and lines to `px`
// and `py`. nPLen, nPWidth: the paper in tenths of a millimetre (0: iForm's paper, else the
// configured one, else A4). gridX, gridY: a cell's width and height in twips (0: 144 and 240,
// ten characters to the inch and six lines to the inch). lines: lines per page (0: as many as
// the paper holds; more than the paper holds at gridY make the lines lower). Texts are drawn in
// "Courier New" filling the cell's height unless the call names a font and size. The other
// arguments are VxPrInit's.
std::int32_t VxPrTextInit(std::int32_t& handle, std::int32_t dest, std::int32_t& px,
                          std::int32_t& py, std::string_view iFile, std::string_view iForm,
                          std::string_view prName, std::int32_t nMode, std::int32_t nPLen,
                          std::int32_t nPWidth, std::int32_t gridX, std::int32_t gridY,
                          std::int32_t lines);

// Starts a page (none may be open), ends the open page, completes the document, releases the
// job. `reserved` is not used.
std::int32_t VxStartPg(std::int32_t handle, std::int32_t reserved);
std::int32_t VxEndPg(std::int32_t handle, std::int32_t reserved);
std::int32_t VxEndDoc(std::int32_t handle, std::int32_t reserved);
std::int32_t VxEndPrn(std::int32_t handle, std::int32_t reserved);

// A text in the rectangle from (left, top) to (right, bottom), aligned by `align` (kAlignLeft,
// kAlignRight or kAlignCentre, plus kAlignWrap to wrap it inside the rectangle), clipped to it.
// A rectangle of no width places a one-line text at (left, top). fName blank: "Arial" ("Courier
// New" in a text job); fSize 0: 10 points (the cell in a text job). Non-zero fBold, fItalic,
// fUnder, fStrike set those styles. pen > 0 draws a border of that width around the rectangle.
std::int32_t VxDwText(std::int32_t handle, std::string_view text, std::int32_t left,
                      std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::string_view fName, std::int32_t fSize, std::int32_t align,
                      std::int32_t fBold, std::int32_t fItalic, std::int32_t fUnder,
                      std::int32_t fStrike, std::int32_t pen, std::int32_t foreR,
                      std::int32_t foreG, std::int32_t foreB, std::int32_t backMode,
                      std::int32_t backR, std::int32_t backG, std::int32_t backB);

// A line from (left, top) to (right, bottom).
std::int32_t VxDwLine(std::int32_t handle, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, std::int32_t pen, std::int32_t r, std::int32_t g,
                      std::int32_t b);

// A rectangle: a border of `pen` in the fore colour (none for 0), filled with the back colour
// when backMode is kBackOpaque.
std::int32_t VxDwRect(std::int32_t handle, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, std::int32_t pen, std::int32_t foreR, std::int32_t foreG,
                      std::int32_t foreB, std::int32_t backMode, std::int32_t backR,
                      std::int32_t backG, std::int32_t backB);

// The picture in `file` fitted into the rectangle keeping its aspect ratio, centred; a
// rectangle of no width or height places it at its own size. 0 when the file holds no picture.
std::int32_t VxDwBMap(std::int32_t handle, std::string_view file, std::int32_t left,
                      std::int32_t top, std::int32_t right, std::int32_t bottom);

// The document's name: the PDF's title, the HTML page's title, the print job's name and the
// preview window's caption.
std::int32_t VxSetDocName(std::int32_t handle, std::string_view name);

// The paper, by name ("A4", "Letter", ...), of the pages started from now on; 0 for a name that
// is not a known paper.
std::int32_t VxSetDocFormat(std::int32_t handle, std::string_view format);

// The language of the preview windows: "pt..." or "por..." Portuguese (the default), "en..."
// English; 0 for any other.
std::int32_t VxRVSetLanguage(std::string_view language);

// Preview windows open maximized / stay on top from now on (the open ones too). Answer 1.
std::int32_t VxRptWndMaximize();
std::int32_t VxRptWndOnTop();

// One of the kCommand... commands on the preview window of job `handle`; 0 when that window is
// not open, the command is unknown, or it failed or was cancelled.
std::int32_t VxPrnCmd(std::int32_t handle, std::int32_t command);

// Reads the configured values that later jobs take for their zero arguments from section
// "Printer" of the INI file `file` (beside the program when the name has no folder): keys
// "Printer", "Orientation", "PaperSize", "PaperLength", "PaperWidth", "Scale", "Copies",
// "DefaultSource", "PrintQuality", "Color", "Duplex" with VxPrInit's meanings. 0 when the file
// does not exist (the configured values are then cleared).
std::int32_t VxPrnCfg(std::string_view file);

// The number of preview windows open and visible; a hidden preview does not count.
std::int32_t VxIsAlive();

// The preview window of job `handle` once its document completed, while it is open; else
// nullptr.
PreviewWindow* VxPreviewWindow(std::int32_t handle);

}  // namespace vx::platform::report
