/*
 * Implements a file object whose m_source is a path or a pattern and whose m_name holds the name
 * that the latest VxDirFile look-up found. Most methods run the look-up on Source again, store its
 * result in Name, and then act on foundPath(), which is Source's folder plus Name, so a pattern
 * with "*" or "?" resolves to its first match. Outcomes go to m_errCode, except that Create and
 * Copy throw VxError when the file system refuses.
 */
#include "runtime/files/vx_file.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/os/file_lookup.h"
#include "platform/os/windows_path.h"
#include "runtime/files/file_functions.h"
#include "runtime/files/temp_file_name.h"
#include "runtime/numbers/random.h"
#include "runtime/text/text_util.h"
#include "runtime/vx_error.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryNameDraws = 51;
constexpr int kFileAccessError = 75;

// Gives messages such as "Path/File access error: C:\x (cannot be opened for writing)".
VxError fileAccessError(std::string_view path, const std::string& reason) {
    return VxError(kFileAccessError,
                   "Path/File access error: " + std::string(path) + " (" + reason + ")");
}

DateTime localDateTime(fs::file_time_type stamp) {
    // The file-clock stamp goes through system_clock to a time_t of whole seconds and then to
    // local fields. tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1 are added.
    const auto system = std::chrono::file_clock::to_sys(stamp);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return makeDateTimeFromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

std::string VXFile::ErrDescription() const {
    switch (m_errCode) {
        case kBlankSource:
            return "Invalid File Instance";
        case kNotFound:
            return "File Does Not Exists";
        case kUnknownError:
            return "Unknown Error";
        case kSystemError:
            return "System Error";
        default:
            return {};
    }
}

std::string VXFile::VxDirFile(std::string_view path) {
    if (trim(path).empty()) {
        m_errCode = kBlankSource;
        return {};
    }
    std::string found;
    try {
        found = platform::os::findFirstFile(path);
    } catch (const std::exception&) {
        found.clear();
    }
    m_errCode = found.empty() ? kNotFound : kFound;
    return found;
}

std::int16_t VXFile::Exists() {
    m_name = VxDirFile(m_source);
    return m_name.empty() ? 0 : 1;
}

void VXFile::Create() {
    const fs::path file = platform::os::toNativePath(m_source);
    // Append mode creates a missing file but leaves an existing file's content untouched, and the
    // stream closes when out goes out of scope. The code is left unchanged.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out.is_open()) {
        throw fileAccessError(m_source, "cannot be opened for writing");
    }
}

void VXFile::Delete() {
    m_name = VxDirFile(m_source);
    if (m_name.empty()) {
        return;
    }
    // Every normal file that matches Source is removed, so "C:\t\*.tmp" deletes all the matches in
    // that folder. The error from each removal is dropped, and the code stays as the look-up set
    // it.
    const std::string folder = folderOf(m_source);
    for (const auto& entry :
         platform::os::findEntries(m_source, platform::os::LookupKind::NormalFiles)) {
        std::error_code ec;
        fs::remove(platform::os::toNativePath(folder + entry.name), ec);
    }
}

void VXFile::Copy(std::string_view destination) {
    if (Exists() != 1) {
        m_errCode = kNotFound;
        return;
    }
    std::error_code ec;
    // The copy reads foundPath, so a pattern Source copies its first match.
    fs::copy_file(platform::os::toNativePath(foundPath()), platform::os::toNativePath(destination),
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
        throw fileAccessError(destination, ec.message());
    }
}

void VXFile::Rename(std::string_view newPath) {
    m_name = VxDirFile(m_source);
    if (m_name.empty()) {
        return;
    }
    if (trim(newPath).empty()) {
        m_errCode = kUnknownError;
        return;
    }
    // Hidden entries and folders escape the look-up, but renaming onto them would replace them.
    if (!VxDirFile(newPath).empty() || isPathTaken(newPath)) {
        m_errCode = kTargetExists;
        return;
    }
    std::error_code ec;
    fs::rename(platform::os::toNativePath(foundPath()), platform::os::toNativePath(newPath), ec);
    m_errCode = ec ? kUnknownError : kFound;
}

std::string VXFile::GetName() {
    m_name = VxDirFile(m_source);
    return m_name;
}

std::string VXFile::GetAbsoluteName() {
    // Returns Source as written, so a pattern stays a pattern even when it matched.
    return VxDirFile(m_source).empty() ? std::string() : m_source;
}

std::string VXFile::GetPath() {
    return folderOf(GetAbsoluteName());
}

std::optional<std::int32_t> VXFile::GetLength() {
    m_name = VxDirFile(m_source);
    if (m_name.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(platform::os::toNativePath(foundPath()), ec);
    if (ec) {
        // The file can vanish between the look-up and this call; that case gives code 2.
        m_errCode = kNotFound;
        return std::nullopt;
    }
    constexpr auto kMax = static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max());
    // A file of 5,000,000,000 bytes reports 2147483647.
    return static_cast<std::int32_t>(size < kMax ? size : kMax);
}

std::optional<DateTime> VXFile::GetLastModified() {
    m_name = VxDirFile(m_source);
    if (m_name.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const fs::file_time_type stamp =
        fs::last_write_time(platform::os::toNativePath(foundPath()), ec);
    if (ec) {
        m_errCode = kNotFound;
        return std::nullopt;
    }
    return localDateTime(stamp);
}

void VXFile::SetExt(std::string_view extension) {
    std::size_t nameStart = m_source.rfind('\\');
    if (nameStart == std::string::npos) {
        nameStart = m_source.rfind('/');
    }
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The first "." of the last component starts the extension: "C:\d\a.b.txt" with "csv" gives
    // "C:\d\a.csv", and Name is left alone. Only the appending branch changes Name: "C:\d\a" gives
    // "C:\d\a.csv", and ".csv" is added to Name.
    const std::size_t dot = m_source.find('.', nameStart);
    const std::string newExtension = "." + std::string(extension);
    if (dot != std::string::npos) {
        m_source = m_source.substr(0, dot) + newExtension;
    } else {
        m_source += newExtension;
        m_name += newExtension;
    }
}

std::string VXFile::RandomName(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + RandomFiveDigits() + std::string(suffix);
}

void VXFile::GetTemporaryName(std::string_view prefix, std::string_view suffix,
                              std::string_view folder) {
    const std::string base =
        trim(folder).empty() ? defaultTempFolder() : withTrailingSeparator(folder);
    for (int draw = 0; draw < kTemporaryNameDraws; ++draw) {
        const std::string name = RandomName(prefix, suffix);
        // Each draw is tested with isPathTaken instead of the look-up, and the first free one
        // becomes Source and Name.
        if (!isPathTaken(base + name)) {
            m_source = base + name;
            m_name = name;
            m_errCode = kFound;
            return;
        }
    }
    // Every draw is taken: keep Source rather than point it at somebody else's file.
    m_errCode = kUnknownError;
}

// Valid only after a look-up has refreshed Name: a Source of "C:\d\*.txt" with the Name "a.txt"
// gives Source's folder followed by "a.txt".
std::string VXFile::foundPath() const {
    return folderOf(m_source) + m_name;
}

}  // namespace vx::runtime
