/*
 * Implements the exported report calls over one process-wide Library. It holds jobs by handle,
 * preview windows by the handle of the job that opened them, and the values VxPrnCfg last read.
 * The Init calls build a JobSetup from their arguments, falling back first on the configured
 * values and then on built-in defaults. ReportJob::create opens the destination, and the caller
 * gets back a new handle and the page extent. Later calls look the handle up and forward to the
 * job, turning points into twips and clamping colours. VxEndDoc records a preview window under its
 * job's handle, so VxPrnCmd and VxPreviewWindow still reach it after VxEndPrn has erased the job.
 */
#include "platform/report/rptview.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QPrinterInfo>

#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "platform/report/printer_codes.h"

namespace vx::platform::report {
namespace {

// 1440 / 10 gives 144 twips per character; 1440 / 6 gives 240 twips per line.
constexpr int kDefaultCellWidth = 144;   // ten characters to the inch
constexpr int kDefaultCellHeight = 240;  // six lines to the inch

// The values VxPrnCfg configured; 0 or blank where nothing was configured.
struct Configured {
    std::string printer;
    std::int32_t orientation = 0;
    // paperLength and paperWidth matter only together with paperSize, since choosePaper passes all
    // three to paperOfCode.
    std::int32_t paperSize = 0;
    std::int32_t paperLength = 0;
    std::int32_t paperWidth = 0;
    std::int32_t scale = 0;
    std::int32_t copies = 0;
    std::int32_t defaultSource = 0;
    std::int32_t printQuality = 0;
    std::int32_t colour = 0;
    std::int32_t duplex = 0;
};

// Each job opened takes nextHandle, which starts at 1, so 0, the handle written on failure, never
// names a job.
struct Library {
    std::int32_t nextHandle = 1;
    std::map<std::int32_t, std::unique_ptr<ReportJob>> jobs;
    // QPointer entries read null once their window is destroyed; VxPreviewWindow removes such
    // entries when it meets them.
    std::map<std::int32_t, QPointer<PreviewWindow>> previews;
    Configured configured;
};

Library& library() {
    // A function-local static is created on the first call and shared by every exported call.
    static Library instance;
    return instance;
}

ReportJob* jobOf(std::int32_t handle) {
    const auto found = library().jobs.find(handle);
    // An unknown handle gives nullptr, which each exported call turns into 0.
    return found == library().jobs.end() ? nullptr : found->second.get();
}

QString qtext(std::string_view text) {
    // Uses data and size, so the view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::int32_t answer(bool done) {
    return done ? 1 : 0;
}

// `value` unless it is 0, then the configured one.
std::int32_t orConfigured(std::int32_t value, std::int32_t configured) {
    // For example, nScale 0 with a configured scale of 150 gives 150. When both are 0 the result
    // is 0, which callers read as "use the built-in default".
    return value != 0 ? value : configured;
}

QColor colourOf(std::int32_t r, std::int32_t g, std::int32_t b) {
    // Out-of-range components are clamped rather than refused: -5 becomes 0 and 300 becomes 255.
    return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

// The printer named `name` (case ignored), else the configured one, else the system's
// default; "" when there is no such printer.
QString choosePrinter(std::string_view name) {
    QString wanted = qtext(name).trimmed();
    if (wanted.isEmpty()) {
        wanted = QString::fromStdString(library().configured.printer).trimmed();
    }
    if (wanted.isEmpty()) {
        // This may be "" when the system has no default printer; commonSetup then fails a printer
        // job.
        return QPrinterInfo::defaultPrinterName();
    }
    for (const QString& printer : QPrinterInfo::availablePrinterNames()) {
        // Returns the system's spelling of the name, not the caller's.
        if (printer.compare(wanted, Qt::CaseInsensitive) == 0) {
            return printer;
        }
    }
    // An unknown name does not fall back to the default printer. A printer job then fails, while
    // other jobs go on without a printer name.
    return {};
}

// The settings every job shares; false for an argument out of range.
bool commonSetup(JobSetup& setup, std::int32_t dest, std::string_view iFile,
                 std::string_view prName) {
    // Relies on the four destinations being the consecutive codes 0 to 3.
    if (dest < kDestPreview || dest > kDestHtml) {
        return false;
    }
    setup.dest = dest;
    setup.print.printerName = choosePrinter(prName);
    // Only printer jobs need a printer when they open.
    if (dest == kDestPrinter && setup.print.printerName.isEmpty()) {
        return false;
    }
    if (dest == kDestPdf || dest == kDestHtml) {
        const std::string file(iFile);
        // An empty name or one of only spaces is refused. Whether the file can be created is left
        // to the output inside ReportJob::create.
        if (file.find_first_not_of(' ') == std::string::npos) {
            return false;
        }
        setup.file = QString::fromStdString(os::toNativePath(file).string());
    }
    return true;
}

// The paper of a size code (0: the form by name, else the configured paper, else A4).
std::optional<QPageSize> choosePaper(std::int32_t code, std::int32_t length, std::int32_t width,
                                     std::string_view form) {
    if (code != 0) {
        // A non-zero code wins over the form name. An unknown code gives nothing instead of
        // falling back to A4, which fails the init.
        return paperOfCode(code, length, width);
    }
    if (!qtext(form).trimmed().isEmpty()) {
        // An unknown form name likewise gives nothing.
        return paperOfName(qtext(form));
    }
    const Configured& configured = library().configured;
    if (configured.paperSize != 0) {
        return paperOfCode(configured.paperSize, configured.paperLength, configured.paperWidth);
    }
    return QPageSize(QPageSize::A4);
}

// The handle is taken only after create succeeds, so a failed init does not use up a number. px
// and py are left unchanged on failure.
std::int32_t openJob(const JobSetup& setup, std::int32_t& handle, std::int32_t& px,
                     std::int32_t& py) {
    std::unique_ptr<ReportJob> job = ReportJob::create(setup);
    if (!job) {
        return 0;
    }
    const QSize extent = job->extent();
    px = extent.width();
    py = extent.height();
    handle = library().nextHandle++;
    library().jobs.emplace(handle, std::move(job));
    return 1;
}

std::int32_t readNumber(const std::filesystem::path& file, const char* key) {
    const std::string text = os::readProfileString(file, "Printer", key, "", 256);
    // strtol reads a missing key or non-numeric text as 0, meaning "not configured"; leading
    // digits count, so "2 tray" gives 2, and "-1" stays -1 for print quality.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

std::int32_t VxPrInit(std::int32_t& handle, std::int32_t dest, std::int32_t& px, std::int32_t& py,
                      std::int32_t /*reserved*/, std::string_view iFile, std::string_view iForm,
                      std::string_view prName, std::int32_t /*nMode*/, std::int32_t nOrientation,
                      std::int32_t nPSize, std::int32_t nPLen, std::int32_t nPWidth,
                      std::int32_t nScale, std::int32_t copies, std::int32_t defSrc,
                      std::int32_t pQuality, std::int32_t pColor, std::int32_t duplex) {
    // Zeroed first, so every failure below leaves handle 0.
    handle = 0;
    const Configured& configured = library().configured;
    JobSetup setup;
    if (!commonSetup(setup, dest, iFile, prName)) {
        return 0;
    }
    const std::int32_t orientation = orConfigured(nOrientation, configured.orientation);
    // After the fallback, 0 keeps the setup's portrait default, but any other unknown code fails
    // the whole init.
    if (orientation != 0) {
        const auto chosen = orientationOfCode(orientation);
        if (!chosen) {
            return 0;
        }
        setup.orientation = *chosen;
    }
    // Raw arguments go in because choosePaper applies its own fallback chain: code, then form,
    // then configured paper, then A4.
    const std::optional<QPageSize> paper = choosePaper(nPSize, nPLen, nPWidth, iForm);
    if (!paper) {
        return 0;
    }
    setup.paper = *paper;
    setup.scalePercent = orConfigured(nScale, configured.scale);
    // 0 becomes 100 before the range check, so a configured scale of 500 fails every job that
    // passes 0.
    if (setup.scalePercent == 0) {
        setup.scalePercent = 100;
    }
    if (setup.scalePercent < 10 || setup.scalePercent > 400) {
        return 0;
    }
    // A negative or zero count becomes one copy.
    setup.print.copies = std::max(1, orConfigured(copies, configured.copies));
    // Unlike orientation, unknown source, colour and duplex codes do not fail; they become empty
    // and makePrinter leaves the printer's own setting. A quality that gives no resolution becomes
    // 0, which makePrinter also skips.
    setup.print.paperSource = paperSourceOfCode(orConfigured(defSrc, configured.defaultSource));
    setup.print.resolution =
        resolutionOfQuality(orConfigured(pQuality, configured.printQuality)).value_or(0);
    setup.print.colourMode = colourModeOfCode(orConfigured(pColor, configured.colour));
    setup.print.duplex = duplexOfCode(orConfigured(duplex, configured.duplex));
    return openJob(setup, handle, px, py);
}

std::int32_t VxPrTextInit(std::int32_t& handle, std::int32_t dest, std::int32_t& px,
                          std::int32_t& py, std::string_view iFile, std::string_view iForm,
                          std::string_view prName, std::int32_t /*nMode*/, std::int32_t nPLen,
                          std::int32_t nPWidth, std::int32_t gridX, std::int32_t gridY,
                          std::int32_t lines) {
    handle = 0;
    JobSetup setup;
    // Text jobs take neither the configured orientation nor the scale, so they stay portrait at
    // 100 %.
    if (!commonSetup(setup, dest, iFile, prName) || gridX < 0 || gridY < 0 || lines < 0) {
        return 0;
    }
    // Any non-zero length or width makes a user size. paperOfCode then refuses one that is not
    // above 0 both ways, so nPLen 2970 with nPWidth 0 fails instead of falling back to the form.
    const bool userPaper = nPLen != 0 || nPWidth != 0;
    const std::optional<QPageSize> paper =
        choosePaper(userPaper ? kUserPaperSize : 0, nPLen, nPWidth, iForm);
    if (!paper) {
        return 0;
    }
    setup.paper = *paper;
    setup.cellWidth = gridX > 0 ? gridX : kDefaultCellWidth;
    setup.cellHeight = gridY > 0 ? gridY : kDefaultCellHeight;
    setup.lines = lines;
    const double height = pageSizeTwips(fullPageLayout(setup.paper, setup.orientation)).height();
    // Too many lines shrink the cell. A4 is about 16838 twips high; 80 lines of 240 need 19200, so
    // the cell becomes 16838 / 80 = 210 twips. max keeps it at least 1.
    if (lines > 0 && lines * setup.cellHeight > height) {
        setup.cellHeight = std::max(1, static_cast<int>(height / lines));
    }
    // A cell wider or taller than the paper would give no column or line, so the init fails.
    if (setup.cellWidth > pageSizeTwips(fullPageLayout(setup.paper, setup.orientation)).width() ||
        setup.cellHeight > height) {
        return 0;
    }
    return openJob(setup, handle, px, py);
}

std::int32_t VxStartPg(std::int32_t handle, std::int32_t /*reserved*/) {
    ReportJob* job = jobOf(handle);
    return answer(job != nullptr && job->startPage());
}

std::int32_t VxEndPg(std::int32_t handle, std::int32_t /*reserved*/) {
    ReportJob* job = jobOf(handle);
    return answer(job != nullptr && job->endPage());
}

std::int32_t VxEndDoc(std::int32_t handle, std::int32_t /*reserved*/) {
    ReportJob* job = jobOf(handle);
    // The job stays registered after this; only VxEndPrn releases it.
    if (job == nullptr || !job->endDocument()) {
        return 0;
    }
    // Non-null only for a preview job whose window still exists. Copying it into previews keeps it
    // reachable after VxEndPrn.
    if (PreviewWindow* window = job->preview()) {
        library().previews[handle] = window;
    }
    return 1;
}

std::int32_t VxEndPrn(std::int32_t handle, std::int32_t /*reserved*/) {
    // Erasing destroys the job and its output. An entry in previews for the same handle is not
    // touched.
    return answer(library().jobs.erase(handle) > 0);
}

std::int32_t VxDwText(std::int32_t handle, std::string_view text, std::int32_t left,
                      std::int32_t top, std::int32_t right, std::int32_t bottom,
                      std::string_view fName, std::int32_t fSize, std::int32_t align,
                      std::int32_t fBold, std::int32_t fItalic, std::int32_t fUnder,
                      std::int32_t fStrike, std::int32_t pen, std::int32_t foreR,
                      std::int32_t foreG, std::int32_t foreB, std::int32_t backMode,
                      std::int32_t backR, std::int32_t backG, std::int32_t backB) {
    ReportJob* job = jobOf(handle);
    if (job == nullptr) {
        return 0;
    }
    PageOperation operation;
    operation.kind = OperationKind::Text;
    operation.left = left;
    operation.top = top;
    operation.right = right;
    operation.bottom = bottom;
    operation.text = qtext(text);
    operation.font.family = qtext(fName).trimmed();
    // Points times 20 give twips: 12 points is 240. A negative size becomes 0, which draw replaces
    // with the job's default.
    operation.font.sizeTwips = std::max(0, fSize) * static_cast<int>(kTwipsPerPoint);
    operation.font.bold = fBold != 0;
    operation.font.italic = fItalic != 0;
    operation.font.underline = fUnder != 0;
    operation.font.strike = fStrike != 0;
    operation.align = align;
    // Pen widths convert the same way; 0 stays 0.
    operation.pen = std::max(0, pen) * static_cast<int>(kTwipsPerPoint);
    operation.fore = colourOf(foreR, foreG, foreB);
    // Any back mode other than kBackOpaque is drawn transparent.
    operation.opaque = backMode == kBackOpaque;
    operation.back = colourOf(backR, backG, backB);
    return answer(job->draw(std::move(operation)));
}

std::int32_t VxDwLine(std::int32_t handle, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, std::int32_t pen, std::int32_t r, std::int32_t g,
                      std::int32_t b) {
    ReportJob* job = jobOf(handle);
    if (job == nullptr) {
        return 0;
    }
    PageOperation operation;
    operation.kind = OperationKind::Line;
    operation.left = left;
    operation.top = top;
    operation.right = right;
    operation.bottom = bottom;
    operation.pen = std::max(0, pen) * static_cast<int>(kTwipsPerPoint);
    operation.fore = colourOf(r, g, b);
    return answer(job->draw(std::move(operation)));
}

std::int32_t VxDwRect(std::int32_t handle, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom, std::int32_t pen, std::int32_t foreR, std::int32_t foreG,
                      std::int32_t foreB, std::int32_t backMode, std::int32_t backR,
                      std::int32_t backG, std::int32_t backB) {
    ReportJob* job = jobOf(handle);
    if (job == nullptr) {
        return 0;
    }
    PageOperation operation;
    operation.kind = OperationKind::Rect;
    operation.left = left;
    operation.top = top;
    operation.right = right;
    operation.bottom = bottom;
    operation.pen = std::max(0, pen) * static_cast<int>(kTwipsPerPoint);
    operation.fore = colourOf(foreR, foreG, foreB);
    operation.opaque = backMode == kBackOpaque;
    operation.back = colourOf(backR, backG, backB);
    return answer(job->draw(std::move(operation)));
}

std::int32_t VxDwBMap(std::int32_t handle, std::string_view file, std::int32_t left,
                      std::int32_t top, std::int32_t right, std::int32_t bottom) {
    ReportJob* job = jobOf(handle);
    if (job == nullptr) {
        return 0;
    }
    const QString native = QString::fromStdString(os::toNativePath(std::string(file)).string());
    // The picture is loaded here only to check that it decodes; the operation carries the native
    // path in its text, not the image.
    if (QImage(native).isNull()) {
        return 0;
    }
    PageOperation operation;
    operation.kind = OperationKind::Bitmap;
    operation.left = left;
    operation.top = top;
    operation.right = right;
    operation.bottom = bottom;
    operation.text = native;
    return answer(job->draw(std::move(operation)));
}

std::int32_t VxSetDocName(std::int32_t handle, std::string_view name) {
    ReportJob* job = jobOf(handle);
    if (job == nullptr) {
        return 0;
    }
    job->setTitle(qtext(name));
    return 1;
}

std::int32_t VxSetDocFormat(std::int32_t handle, std::string_view format) {
    ReportJob* job = jobOf(handle);
    // A name Qt does not know leaves the job's paper unchanged.
    return answer(job != nullptr && job->setPaper(qtext(format)));
}

std::int32_t VxRVSetLanguage(std::string_view language) {
    // Trimmed and lowered, so " EN-us" matches English. An unmatched code returns 0 and leaves the
    // language as it was.
    const QString code = qtext(language).trimmed().toLower();
    if (code.startsWith(QStringLiteral("en"))) {
        setPreviewLanguage(PreviewLanguage::English);
        return 1;
    }
    if (code.startsWith(QStringLiteral("pt")) || code.startsWith(QStringLiteral("por"))) {
        setPreviewLanguage(PreviewLanguage::Portuguese);
        return 1;
    }
    return 0;
}

std::int32_t VxRptWndMaximize() {
    setPreviewsMaximized(true);
    return 1;
}

std::int32_t VxRptWndOnTop() {
    setPreviewsOnTop(true);
    return 1;
}

std::int32_t VxPrnCmd(std::int32_t handle, std::int32_t command) {
    // Looks in previews, not jobs, so the command works after VxEndPrn but not before VxEndDoc.
    PreviewWindow* window = VxPreviewWindow(handle);
    if (window == nullptr) {
        return 0;
    }
    switch (command) {
        case kCommandPrint:
            return answer(window->printToJobPrinter());
        case kCommandPrintDialog:
            return answer(window->printWithDialog());
        case kCommandSaveDialog:
            return answer(window->saveWithDialog());
        case kCommandClose:
            return answer(window->close());
        default:
            return 0;
    }
}

std::int32_t VxPrnCfg(std::string_view file) {
    Configured& configured = library().configured;
    // Cleared before the name is checked, so any failure leaves nothing configured.
    configured = Configured{};
    const std::string name(file);
    if (name.find_first_not_of(' ') == std::string::npos) {
        return 0;
    }
    // A bare name such as "print.ini" is looked for beside the executable; a slash or backslash
    // makes it a path converted to native form.
    const std::filesystem::path path = name.find_first_of("\\/") == std::string::npos
                                           ? os::executableFolder() / name
                                           : os::toNativePath(name);
    std::error_code error;
    // The error_code overload makes a missing or unreadable path answer 0 instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    configured.printer = os::readProfileString(path, "Printer", "Printer", "", 256);
    configured.orientation = readNumber(path, "Orientation");
    configured.paperSize = readNumber(path, "PaperSize");
    configured.paperLength = readNumber(path, "PaperLength");
    configured.paperWidth = readNumber(path, "PaperWidth");
    configured.scale = readNumber(path, "Scale");
    configured.copies = readNumber(path, "Copies");
    configured.defaultSource = readNumber(path, "DefaultSource");
    configured.printQuality = readNumber(path, "PrintQuality");
    configured.colour = readNumber(path, "Color");
    configured.duplex = readNumber(path, "Duplex");
    return 1;
}

std::int32_t VxIsAlive() {
    std::int32_t open = 0;
    // Counts over every window previewWindows() returns, not only those recorded in previews.
    for (const PreviewWindow* window : previewWindows()) {
        open += window->isVisible() ? 1 : 0;
    }
    return open;
}

PreviewWindow* VxPreviewWindow(std::int32_t handle) {
    auto& previews = library().previews;
    const auto found = previews.find(handle);
    if (found == previews.end()) {
        return nullptr;
    }
    // The window was destroyed, so its stale entry is removed now.
    if (found->second.isNull()) {
        previews.erase(found);
        return nullptr;
    }
    return found->second.data();
}

}  // namespace vx::platform::report
