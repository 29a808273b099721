/*
 * Implements FindFirstFile-style look-ups. findEntries splits a Windows pattern into a folder part
 * and a name pattern, then lists the folder. It drops ".", "..", hidden entries, and anything that
 * is not a regular file (or a folder, when asked). It tests each remaining name with wildcardMatch
 * and sorts the result by folded name. wildcardMatch folds both sides with foldedFileName and
 * hands the glob to matchFrom. findFirstFile takes the first entry of the sorted list.
 */
#include "platform/os/file_lookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/os/text_encoding.h"
#include "platform/os/windows_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vx::platform::os {
namespace {

// On a mismatch after a "*", the "*" takes one more character and matching resumes. For example,
// "a*c" against "abcbc" reaches the pattern's end at name index 3, backs up twice, and matches the
// final "c" at index 4, giving true.
bool matchFrom(const std::u32string& p, std::size_t pi, const std::u32string& n, std::size_t ni) {
    // Iterative glob with back-tracking to the last "*".
    std::size_t starP = std::u32string::npos;
    std::size_t starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "ab*" matches "ab".
    while (pi < p.size() && p[pi] == U'*') {
        ++pi;
    }
    return pi == p.size();
}

// On Windows the hidden or system attribute hides an entry, and an entry whose attributes cannot
// be read counts as visible; elsewhere only a leading dot hides it.
bool isHidden(const std::filesystem::directory_entry& entry) {
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(entry.path().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] == '.';
#endif
}

// Both separators count; the result is npos when the text has none.
std::size_t lastSeparator(std::string_view p) {
    const std::size_t pos = p.find_last_of("\\/");
    return pos;
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // These two patterns match every name, even one without a dot, before any folding is done.
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    const std::u32string n = foldedFileName(name);
    // Only a pattern holding a wildcard gets this treatment. "*." against "README" finds no dot in
    // the name, so the pattern becomes "*" and matches, while "a.txt" is refused.
    if (pattern.size() > 1 && pattern.back() == '.' &&
        pattern.find_first_of("*?") != pattern.npos) {
        // "*." and the like: names without an extension.
        if (n.find(U'.') != std::u32string::npos) {
            return false;
        }
        pattern.remove_suffix(1);
    }
    return matchFrom(foldedFileName(pattern), 0, n, 0);
}

std::vector<FoundEntry> findEntries(std::string_view windowsPattern, LookupKind kind) {
    std::vector<FoundEntry> found;
    std::string_view folderPart;
    std::string_view namePattern = windowsPattern;
    const std::size_t sep = lastSeparator(windowsPattern);
    if (sep != std::string_view::npos) {
        folderPart = windowsPattern.substr(0, sep + 1);
        namePattern = windowsPattern.substr(sep + 1);
    } else if (windowsPattern.size() >= 2 && windowsPattern[1] == ':') {
        folderPart = windowsPattern.substr(0, 2);
        namePattern = windowsPattern.substr(2);
    }
    // A pattern ending in a separator names no entries, so the list stays empty.
    if (namePattern.empty()) {
        return found;
    }
    std::filesystem::path folder =
        folderPart.empty() ? toNativePath(".") : toNativePath(folderPart);
    // A bare drive such as "C:" is listed at its root, "C:\".
    if (folderPart.size() == 2 && folderPart[1] == ':') {
        folder = toNativePath(std::string(folderPart) + "\\");
    }
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return found;
    }
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name == "." || name == ".." || isHidden(entry)) {
            continue;
        }
        std::error_code statEc;
        // Both tests share one error code, and a failing test gives false, so an entry that cannot
        // be examined is skipped.
        const bool isFolder = entry.is_directory(statEc);
        const bool isRegular = entry.is_regular_file(statEc);
        if (!isRegular && !(isFolder && kind == LookupKind::FilesAndFolders)) {
            continue;
        }
        if (wildcardMatch(namePattern, name)) {
            found.push_back({name, isFolder});
        }
    }
    // Windows answers in the order of its case-insensitive name index.
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return foldedFileName(a.name) < foldedFileName(b.name);
    });
    return found;
}

// The name-sorted order decides which match counts as first.
std::string findFirstFile(std::string_view windowsPattern) {
    const std::vector<FoundEntry> found = findEntries(windowsPattern, LookupKind::NormalFiles);
    return found.empty() ? std::string() : found.front().name;
}

}  // namespace vx::platform::os
