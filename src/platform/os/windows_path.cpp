/*
 * Maps Windows-style paths to paths on the machine the program runs on; on Windows the text is
 * only converted to a path. Elsewhere a drive letter, a UNC prefix, a leading separator or nothing
 * selects a base folder, and the remaining components are resolved one at a time, each matched
 * without regard to case against what is already on disk. Case folding covers ASCII and Latin-1
 * letters, and the same folding drives the comparison of file names. The drive root is shared
 * process-wide state: it is filled lazily and can be replaced at any time under a mutex.
 */
#include "platform/os/windows_path.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/os/text_encoding.h"

namespace vx::platform::os {
namespace {

// Guards g_driveRoot, which is empty until driveRoot fills it with the default or setDriveRoot
// sets it.
std::mutex g_rootMutex;
std::filesystem::path g_driveRoot;

// Tried in order: XDG_DATA_HOME, then HOME, then the system temporary folder; a variable that is
// set but empty counts as unset.
std::filesystem::path defaultDriveRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "utilestduplica" / "drives";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "utilestduplica" / "drives";
    }
    return std::filesystem::temp_directory_path() / "utilestduplica" / "drives";
}

bool isDriveSpec(std::string_view p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

// Both separators split, and empty components are dropped: "a\\\\b/" gives {"a", "b"}, and a
// leading separator leaves no trace.
std::vector<std::string> splitComponents(std::string_view p) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : p) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) {
                parts.push_back(current);
                current.clear();
            }
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) {
        parts.push_back(current);
    }
    return parts;
}

// The entry of `folder` named `name` under any case; `name` itself when none exists.
std::string resolveComponent(const std::filesystem::path& folder, const std::string& name) {
    // ".." is kept as written and not looked up, so the path is never shortened here.
    if (name == "..") {
        return name;
    }
    std::error_code ec;
    // An exact match avoids listing the folder.
    if (std::filesystem::exists(folder / name, ec)) {
        return name;
    }
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return name;
    }
    // When several entries differ only in case, the first one the directory listing returns wins.
    for (const auto& entry : it) {
        const std::string candidate = entry.path().filename().string();
        if (sameFileName(candidate, name)) {
            return candidate;
        }
    }
    return name;
}

}  // namespace

std::filesystem::path driveRoot() {
    std::lock_guard lock(g_rootMutex);
    if (g_driveRoot.empty()) {
        g_driveRoot = defaultDriveRoot();
    }
    return g_driveRoot;
}

void setDriveRoot(const std::filesystem::path& root) {
    std::lock_guard lock(g_rootMutex);
    g_driveRoot = root;
}

std::u32string foldedFileName(std::string_view name) {
    std::u32string out = utf8ToUtf32(name);
    for (char32_t& c : out) {
        // ASCII goes through tolower; the C locale's tolower changes only A to Z.
        if (c < 0x80) {
            c = static_cast<char32_t>(std::tolower(static_cast<int>(c)));
        } else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
            c += 0x20;  // Latin-1 capitals, the multiplication sign aside
        }
    }
    return out;
}

bool sameFileName(std::string_view a, std::string_view b) {
    return foldedFileName(a) == foldedFileName(b);
}

bool isAbsoluteWindowsPath(std::string_view windowsPath) {
    if (isDriveSpec(windowsPath)) {
        return true;
    }
    // Two leading separators of either kind mark a UNC path.
    if (windowsPath.size() >= 2 && (windowsPath[0] == '\\' || windowsPath[0] == '/') &&
        (windowsPath[1] == '\\' || windowsPath[1] == '/')) {
        return true;
    }
#ifdef _WIN32
    return false;
#else
    // Off Windows a single leading "/" is a native absolute path; on Windows a path such as "\x"
    // is not counted as absolute.
    return !windowsPath.empty() && windowsPath[0] == '/';
#endif
}

std::filesystem::path toNativePath(std::string_view windowsPath) {
#ifdef _WIN32
    return std::filesystem::u8path(windowsPath);
#else
    std::filesystem::path base;
    std::string_view rest = windowsPath;
    if (isDriveSpec(windowsPath)) {
        // The letter is lowered, so "C:\a" and "c:\a" both map to "<root>/c/a"; "C:a" is placed
        // under the drive folder as well.
        const char drive =
            static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])));
        base = driveRoot() / std::string(1, drive);
        rest = windowsPath.substr(2);
    } else if (windowsPath.size() >= 2 && (windowsPath[0] == '\\') && (windowsPath[1] == '\\')) {
        base = driveRoot() / "unc";
        rest = windowsPath.substr(2);
    } else if (!windowsPath.empty() && (windowsPath[0] == '/' || windowsPath[0] == '\\')) {
        base = "/";
        rest = windowsPath.substr(1);
    } else {
        std::error_code ec;
        // A relative path is taken from the current directory; if that cannot be read, the base is
        // empty and the result stays relative.
        base = std::filesystem::current_path(ec);
    }
    std::filesystem::path result = base;
    // Once a component does not exist, nothing below it can exist either, so the rest are kept as
    // written without listing folders.
    bool resolving = true;
    for (const std::string& part : splitComponents(rest)) {
        // "." is skipped, while ".." is appended literally and left for the file system to
        // interpret.
        if (part == ".") {
            continue;
        }
        std::string name = part;
        if (resolving) {
            name = resolveComponent(result, part);
            std::error_code ec;
            resolving = std::filesystem::exists(result / name, ec);
        }
        result /= name;
    }
    return result;
#endif
}

}  // namespace vx::platform::os
