/*
 * Wraps the platform's look-up and file helpers, turning every exception into 0, false or "".
 * FindFile is the core test: FileExists, FileFound, ReadFileText and PicturePath all rest on it.
 * KillFile uses folderOf to rebuild full paths from the bare names the look-up returns. The
 * graphics folder is one process-wide string, set by setPictureFolder and read by PicturePath.
 */
#include "runtime/files/file_functions.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/os/file_lookup.h"
#include "platform/os/regular_file.h"
#include "platform/os/text_encoding.h"
#include "platform/os/text_stream.h"
#include "platform/os/windows_path.h"
#include "runtime/files/temp_file_name.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

std::string g_pictureFolder;

}  // namespace

std::string folderOf(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string_view::npos) {
        // "D:pic.bmp" gives "D:\", and a bare "pic.bmp" gives "".
        return path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2)) + "\\"
                                                  : std::string();
    }
    // "C:\a\b.txt" gives "C:\a\", keeping the separator.
    return std::string(path.substr(0, sep + 1));
}

std::int16_t FileExists(std::string_view path) {
    return FindFile(path).empty() ? 0 : 1;
}

std::int16_t FileFound(std::string_view path) {
    return FileExists(path);
}

std::string FindFile(std::string_view pattern) {
    // A blank pattern answers "" without a look-up.
    if (trim(pattern).empty()) {
        return {};
    }
    try {
        return platform::os::findFirstFile(pattern);
    } catch (const std::exception&) {
        return {};
    }
}

bool KillFile(std::string_view pattern) {
    if (trim(pattern).empty()) {
        return false;
    }
    try {
        const auto matches =
            platform::os::findEntries(pattern, platform::os::LookupKind::NormalFiles);
        // No match means false. One failed deletion also makes the result false, but every
        // remaining match is still tried.
        bool allDeleted = !matches.empty();
        const std::string folder = folderOf(pattern);
        for (const auto& entry : matches) {
            std::error_code ec;
            // remove() answering false, as for a file already gone, counts as a failure as well.
            if (!fs::remove(platform::os::toNativePath(folder + entry.name), ec) || ec) {
                allDeleted = false;
            }
        }
        return allDeleted;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ReadFileText(std::string_view path) {
    if (FileExists(path) != 1) {
        return {};
    }
    const platform::os::FileBytes read =
        platform::os::readRegularFile(platform::os::toNativePath(path));
    // Anything short of a full read answers "" rather than part of the file.
    return read.outcome == platform::os::FileReadOutcome::Read
               ? platform::os::cp1252ToUtf8(read.bytes)
               : std::string();
}

std::string LoadFileText(std::string_view path) {
    const std::string trimmed = trim(path);
    return trimmed.empty() ? std::string() : ReadFileText(trimmed);
}

std::string SaveTextToFile(std::string_view text, std::string_view folder) {
    // An empty text creates no file at all.
    if (text.empty()) {
        return {};
    }
    const std::string path = TempFileName(folder);
    if (path.empty()) {
        return {};
    }
    const fs::path file = platform::os::toNativePath(path);
    platform::os::TextFileWriter writer;
    if (!writer.open(file, platform::os::TextEncoding::Ansi, false)) {
        return {};
    }
    const bool written = writer.write(text);
    if (!writer.close() || !written) {
        // A half-written file would pass for the text; leave nothing behind.
        std::error_code ec;
        fs::remove(file, ec);
        return {};
    }
    return path;
}

void setPictureFolder(std::string graphPath) {
    g_pictureFolder = std::move(graphPath);
}

const std::string& pictureFolder() {
    return g_pictureFolder;
}

std::string PicturePath(std::string_view name) {
    const std::string trimmed = trim(name);
    if (trimmed.empty()) {
        return {};
    }
    // The test runs on the untrimmed name, so leading blanks do not hide a drive or a path
    // starting with two backslashes.
    bool fullPath =
        name.find(":\\") != std::string_view::npos || name.find("\\\\") != std::string_view::npos;
#ifndef _WIN32
    fullPath = fullPath || trimmed.front() == '/';
#endif
    // A bare name is appended with no separator added, so this relies on the folder ending in "\".
    const std::string path = fullPath ? trimmed : g_pictureFolder + trimmed;
    return FileExists(path) == 1 ? path : std::string();
}

}  // namespace vx::runtime
