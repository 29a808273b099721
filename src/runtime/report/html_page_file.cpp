/*
 * Keeps at most one HTML page open per process, in a shared state holding the open QFile and the
 * name of the last file made. Opening first closes any page still open, then creates the file
 * exclusively and writes its opening. htmlPageText appends paragraphs and htmlPageClose writes the
 * closing and drops the file. The name survives closing, so htmlPageFileName still answers it,
 * while a failed open clears it.
 */
#include "runtime/report/html_page_file.h"

#include <memory>

#include <QFile>

#include "platform/os/windows_path.h"
#include "runtime/files/temp_file_name.h"

namespace vx::runtime {
namespace {

namespace rpt = platform::report;

// Names drawn before giving up when each one drawn is taken by the time it is created.
constexpr int kCreateAttempts = 11;

// `file` is null whenever no page is open, and every write goes through it, so text sent without
// an open page fails instead of reaching a closed file.
struct PageFile {
    std::unique_ptr<QFile> file;
    std::string name;
};

// A function-local static: created on first use and shared by every call in the process.
PageFile& page() {
    static PageFile state;
    return state;
}

// True only for a complete write: a short write counts as a failure, as does having no open page.
bool write(const std::string& text) {
    QFile* file = page().file.get();
    return file != nullptr && file->write(text.data(), static_cast<qint64>(text.size())) ==
                                  static_cast<qint64>(text.size());
}

// Creates `native` exclusively and writes the opening; the page's file on success.
bool create(const std::string& native, std::string_view title,
            const std::vector<rpt::HtmlFont>& fonts) {
    auto file = std::make_unique<QFile>(QString::fromStdString(native));
    // NewOnly makes the open fail when the file already exists, so a name taken since it was drawn
    // is never truncated.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return false;
    }
    page().file = std::move(file);
    page().name = native;
    // A failed opening removes the half-written file and leaves no page open, so no later
    // paragraph goes into it.
    if (!write(rpt::htmlOpening(title, fonts))) {
        page().file.reset();
        QFile::remove(QString::fromStdString(native));
        return false;
    }
    return true;
}

}  // namespace

std::string htmlPageOpen(std::string_view title, const std::vector<rpt::HtmlFont>& fonts,
                         std::string_view folder) {
    htmlPageClose();
    // Each failure that leaves a file at the drawn name means someone else took it, so a fresh
    // name is drawn, up to kCreateAttempts times.
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        const std::string name = TempFileName(folder);
        // An empty name ends the attempts.
        if (name.empty()) {
            break;
        }
        const std::string native = platform::os::toNativePath(name).string();
        if (create(native, title, fonts)) {
            return page().name;
        }
        if (!QFile::exists(QString::fromStdString(native))) {
            break;  // not a name taken meanwhile: another draw would fail the same way
        }
    }
    // Cleared so that htmlPageFileName gives "" after a failed open rather than the earlier page's
    // name.
    page().name.clear();
    return {};
}

std::string htmlPageOpenFile(std::string_view file, std::string_view title,
                             const std::vector<rpt::HtmlFont>& fonts) {
    htmlPageClose();
    if (create(std::string(file), title, fonts)) {
        return page().name;
    }
    page().name.clear();
    return {};
}

bool htmlPageText(std::string_view text, std::int32_t left, std::int32_t top, std::int32_t yOffset,
                  std::string_view fontId, std::int32_t border) {
    return write(rpt::htmlParagraph(text, left, top, yOffset, fontId, border));
}

bool htmlPageClose() {
    if (!page().file) {
        return false;
    }
    const bool written = write(rpt::htmlClosing());
    page().file->close();
    // Both the closing's write and the device's error after close are checked, so a failure in
    // either makes the call answer false.
    const bool closed = page().file->error() == QFileDevice::NoError;
    page().file.reset();
    return written && closed;
}

const std::string& htmlPageFileName() {
    return page().name;
}

}  // namespace vx::runtime
