/*
 * Implements a folder object that keeps its path twice: m_source ends in "\" and is used to build
 * child paths and look-up patterns, and m_path lacks it and is used for existence tests and
 * std::filesystem calls. entryExists and VxDirFile catch look-up exceptions and treat them as
 * nothing found. Most operations check for a blank Source, then call Exists, which sets its own
 * code, and then act on the native form of the path. The listing methods build new VXFile and
 * VxDir objects from m_source plus each entry name.
 */
#include "runtime/files/vx_dir.h"

#include <filesystem>
#include <system_error>

#include "platform/os/file_lookup.h"
#include "platform/os/windows_path.h"
#include "runtime/files/temp_file_name.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Removes at most one separator, so a path ending in two keeps one; entryExists expects its
// argument in this form.
std::string withoutTrailingSeparator(std::string_view path) {
    if (!path.empty() && isSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

// The last component of `path`: after its last separator, or after a drive's ":".
std::string_view lastComponent(std::string_view path) {
    std::size_t start = path.find_last_of("\\/");
    if (start == std::string_view::npos) {
        // With no separator, a ":" as the second character marks a drive: "C:" gives "" and "C:x"
        // gives "x", and any other path is its own last component. For "C:\a\b" the result is "b",
        // and for "C:\" it is "".
        start = (path.size() >= 2 && path[1] == ':') ? 1 : std::string_view::npos;
    }
    return start == std::string_view::npos ? path : path.substr(start + 1);
}

}  // namespace

// Only a trailing "\" is recognised: "C:\a\" stays as Source and gives the path "C:\a", while
// "C:\a" gets "\" appended for Source.
void VxDir::setSource(std::string_view path) {
    if (path.empty()) {
        m_source.clear();
        m_path.clear();
    } else if (path.back() == '\\') {
        m_source = path;
        m_path = path.substr(0, path.size() - 1);
    } else {
        m_path = path;
        m_source = m_path + "\\";
    }
}

bool VxDir::entryExists(std::string_view path) {
    try {
        if (!platform::os::findEntries(path, platform::os::LookupKind::FilesAndFolders).empty()) {
            return true;
        }
        const std::string_view last = lastComponent(path);
        if (last.empty() || last == "." || last == "..") {
            // A drive, the root, "." or "..": no look-up names them, but they are folders all the
            // same.
            std::error_code ec;
            // The "\" is appended so that "C:" is asked about as "C:\"; the error_code overload
            // turns a failure into false.
            return fs::is_directory(platform::os::toNativePath(std::string(path) + "\\"), ec);
        }
    } catch (const std::exception&) {
        // A look-up that fails finds nothing.
    }
    return false;
}

std::int16_t VxDir::Exists() {
    if (trim(m_path).empty()) {
        m_errCode = kBlankSource;
        return 0;
    }
    const bool found = entryExists(m_path);
    m_errCode = found ? kSuccess : kNotFound;
    return found ? 1 : 0;
}

std::string VxDir::VxDirFile(std::string_view path, std::int16_t attributes) {
    if (trim(path).empty()) {
        m_errCode = kBlankSource;
        return {};
    }
    // Only the bit 16 is examined; without it, folders are left out of the look-up.
    const auto kind = (attributes & kFolderAttribute) != 0
                          ? platform::os::LookupKind::FilesAndFolders
                          : platform::os::LookupKind::NormalFiles;
    std::string found;
    try {
        const auto entries = platform::os::findEntries(path, kind);
        if (!entries.empty()) {
            found = entries.front().name;
        }
    } catch (const std::exception&) {
        found.clear();
    }
    m_errCode = found.empty() ? kNotFound : kSuccess;
    return found;
}

void VxDir::Create() {
    m_errCode = kSuccess;
    if (trim(m_source).empty()) {
        m_errCode = kBlankSource;
        return;
    }
    // Each separator that is not the first character and does not follow another separator ends a
    // level: "C:\a\b\" gives "C:\", "C:\a\" and "C:\a\b\", while "\\srv\sh\" skips the leading
    // pair and gives "\\srv\" and then "\\srv\sh\".
    for (std::size_t i = 0; i < m_source.size(); ++i) {
        if (!isSeparator(m_source[i]) || i == 0 || isSeparator(m_source[i - 1])) {
            continue;
        }
        const std::string level = m_source.substr(0, i + 1);
        // The level is tested without its separator, so "C:\" is asked about as "C:", which
        // entryExists sends on to its folder test.
        if (entryExists(withoutTrailingSeparator(level))) {
            m_errCode = kExistsOrRefused;
            continue;
        }
        std::error_code ec;
        const bool created = fs::create_directory(platform::os::toNativePath(level), ec);
        // A level that cannot be made is reported, and the next one is still tried, so that a
        // share whose server name cannot be examined still gets its missing levels.
        m_errCode = (created && !ec) ? kSuccess : kExistsOrRefused;
    }
}

void VxDir::Delete() {
    m_errCode = kSuccess;
    if (trim(m_source).empty()) {
        m_errCode = kBlankSource;
        return;
    }
    // Exists also counts files and sets its own code, so the code is set again here.
    if (Exists() != 1) {
        m_errCode = kNotFound;
        return;
    }
    const fs::path folder = platform::os::toNativePath(m_path);
    std::error_code ec;
    // The folder test keeps a file at this path from being removed. std::filesystem::remove
    // deletes only an empty folder, so a folder that has content gives code 4.
    const bool removed = fs::is_directory(folder, ec) && fs::remove(folder, ec);
    m_errCode = (removed && !ec) ? kSuccess : kDeleteFailed;
}

void VxDir::Rename(std::string_view newPath) {
    if (trim(m_source).empty()) {
        m_errCode = kBlankSource;
        return;
    }
    const std::string target = withoutTrailingSeparator(newPath);
    if (trim(target).empty()) {
        m_errCode = kUnknownError;
        return;
    }
    // Hidden entries escape the look-up, but renaming onto them would replace them.
    if (Exists() != 1 || entryExists(target) || isPathTaken(target)) {
        m_errCode = kExistsOrRefused;
        return;
    }
    std::error_code ec;
    fs::rename(platform::os::toNativePath(m_path), platform::os::toNativePath(target), ec);
    // Source still names the old path afterwards, so a later Exists reports 0 until setSource is
    // called.
    m_errCode = ec ? kUnknownError : kSuccess;
}

std::string VxDir::GetAbsoluteName() {
    return Exists() == 1 ? m_path : std::string();
}

std::string VxDir::GetName() {
    return Exists() == 1 ? std::string(lastComponent(m_path)) : std::string();
}

bool VxDir::checkFolder() {
    if (trim(m_source).empty()) {
        m_errCode = kBlankSource;
        return false;
    }
    if (Exists() != 1) {
        m_errCode = kNotFound;
        return false;
    }
    m_errCode = kSuccess;
    return true;
}

std::vector<VXFile> VxDir::GetFiles(std::string_view filter) {
    std::vector<VXFile> files;
    if (!checkFolder()) {
        return files;
    }
    // An empty filter lists everything, and a filter without "*" is taken as an extension: "txt"
    // becomes "*.txt" and "a?c" becomes "*.a?c", while "a*" stays as it is.
    std::string pattern(filter);
    if (pattern.empty()) {
        pattern = "*";
    } else if (pattern.find('*') == std::string::npos) {
        pattern = "*." + pattern;
    }
    for (const auto& entry :
         platform::os::findEntries(m_source + pattern, platform::os::LookupKind::NormalFiles)) {
        VXFile file;
        file.setSource(m_source + entry.name);
        file.setName(entry.name);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<VxDir> VxDir::GetDirectories(std::string_view filter) {
    std::vector<VxDir> folders;
    if (!checkFolder()) {
        return folders;
    }
    // Unlike GetFiles, this uses the filter as written, with no extension form. The look-up
    // returns files as well, so only the entries marked as folders are kept.
    const std::string pattern = filter.empty() ? std::string("*") : std::string(filter);
    for (const auto& entry :
         platform::os::findEntries(m_source + pattern, platform::os::LookupKind::FilesAndFolders)) {
        if (entry.isFolder) {
            VxDir folder;
            folder.setSource(m_source + entry.name);
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

}  // namespace vx::runtime
