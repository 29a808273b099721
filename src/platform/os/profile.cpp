// INI ("profile") files read and written the way the Windows profile calls treat them; writes
// run under the file's lock and go through a temporary file and a rename, so that neither a
// crash nor a second writer ever leaves half a settings file or loses an entry.
#include "platform/os/profile.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/os/file_lock.h"
#include "platform/os/regular_file.h"
#include "platform/os/system_info.h"
#include "platform/os/text_encoding.h"
#include "platform/os/windows_path.h"

namespace vx::platform::os {
namespace {

std::string_view trimBlanks(std::string_view s) {
    const char* blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::filesystem::path g_settingsOverride;

// The decoded text of `file`; `found` is false for what cannot be read as a settings file (a
// missing or unreadable file, a folder, a device), which reads as a missing one.
std::string readDecoded(const std::filesystem::path& file, bool& found) {
    FileBytes read = readRegularFile(file);
    found = read.outcome == FileReadOutcome::Read;
    return found ? decodeTextFile(read.bytes) : std::string();
}

enum class FileEncoding { Utf8, Utf8WithMark, Utf16le, Ansi };

FileEncoding detectEncoding(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        return FileEncoding::Utf16le;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return FileEncoding::Utf8WithMark;
    }
    return isValidUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Ansi;
}

std::string encodeAs(const std::string& text, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf16le:
            return "\xFF\xFE" + utf8ToUtf16le(text);
        case FileEncoding::Utf8WithMark:
            return "\xEF\xBB\xBF" + text;
        case FileEncoding::Ansi: {
            std::string ansi = utf8ToCp1252(text);
            // A character the code page lacks would be lost: the file becomes UTF-8 instead.
            return cp1252ToUtf8(ansi) == text ? ansi : text;
        }
        case FileEncoding::Utf8:
            break;
    }
    return text;
}

struct ProfileLine {
    std::string text;
    std::string ending;  // "\r\n", "\n", or "" for a last line without one
};

std::vector<ProfileLine> splitLines(std::string_view text) {
    std::vector<ProfileLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos) {
            lines.push_back({std::string(text.substr(pos)), ""});
            break;
        }
        const bool crlf = newline > pos && text[newline - 1] == '\r';
        const std::size_t end = crlf ? newline - 1 : newline;
        lines.push_back({std::string(text.substr(pos, end - pos)), crlf ? "\r\n" : "\n"});
        pos = newline + 1;
    }
    return lines;
}

// The name of the section a line opens, if it opens one.
std::optional<std::string_view> sectionOf(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = text.find(']');
    return trimBlanks(
        text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1));
}

// The key a line sets, if it sets one.
std::optional<std::string_view> keyOf(std::string_view line) {
    const std::string_view text = trimBlanks(line);
    const std::size_t eq = text.find('=');
    if (text.empty() || text.front() == ';' || text.front() == '[' ||
        eq == std::string_view::npos) {
        return std::nullopt;
    }
    return trimBlanks(text.substr(0, eq));
}

// The value as written: quoted when the reader would otherwise strip blanks or quotes from it.
std::string valueText(std::string_view value) {
    const bool blanksAround = !value.empty() && trimBlanks(value).size() != value.size();
    const bool quotesAround = value.size() >= 2 &&
                              (value.front() == '"' || value.front() == '\'') &&
                              value.back() == value.front();
    return blanksAround || quotesAround ? "\"" + std::string(value) + "\"" : std::string(value);
}

void checkName(std::string_view text, std::string_view what, std::string_view forbidden) {
    if (trimBlanks(text).empty()) {
        throw std::invalid_argument("The settings " + std::string(what) + " name is empty");
    }
    if (text.find_first_of(forbidden) != std::string_view::npos) {
        throw std::invalid_argument("The settings " + std::string(what) + " name \"" +
                                    std::string(text) + "\" holds a character it cannot hold");
    }
}

[[noreturn]] void failWrite(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("Cannot write the settings file \"" + file.string() + "\": " + reason);
}

std::string cutToBuffer(std::string value, std::size_t bufferSize) {
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    if (utf8Length(value) <= limit) {
        return value;
    }
    std::u32string chars = utf8ToUtf32(value);
    chars.resize(limit);
    return utf32ToUtf8(chars);
}

// Refuses a section, key or value that would not read back as the entry written.
void checkEntry(std::string_view section, std::string_view key, std::string_view value) {
    checkName(section, "section", std::string_view("]\r\n\0", 4));
    checkName(key, "key", std::string_view("=\r\n\0", 4));
    const std::string_view wantedKey = trimBlanks(key);
    if (wantedKey.front() == ';' || wantedKey.front() == '[') {
        throw std::invalid_argument("The settings key name \"" + std::string(key) +
                                    "\" would read as a comment or a section");
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("A settings value cannot hold a line break or NUL");
    }
}

// The file to replace: `file` itself, or the file a link named `file` leads to, so that a link
// to the settings file stays a link.
std::filesystem::path linkTarget(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error)) {
        return file;
    }
    std::filesystem::path target = std::filesystem::canonical(file, error);
    if (error) {
        failWrite(file, "the link leads nowhere");
    }
    return target;
}

// Refuses to write where something that is no settings file stands (a folder, a device).
void checkWritable(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        failWrite(file, "it is not a regular file");
    }
}

// The bytes of `file`; none when it does not exist.
std::string existingBytes(const std::filesystem::path& file) {
    FileBytes read = readRegularFile(file);
    switch (read.outcome) {
        case FileReadOutcome::Read:
            return std::move(read.bytes);
        case FileReadOutcome::Missing:
            return {};
        case FileReadOutcome::NotRegular:
            failWrite(file, "it is not a regular file");
        case FileReadOutcome::TooLarge:
        case FileReadOutcome::Failed:
            break;
    }
    failWrite(file, "it cannot be read (" + read.error + ")");
}

// Sets `key` of `section` to `value` in `lines`: replaces the key's first line in the first
// section of that name, or adds the key after the section's last entry, or adds the section at
// the end of the file. New lines end as the file's first line does.
void setEntry(std::vector<ProfileLine>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
    const std::string newline =
        lines.empty() || lines.front().ending.empty() ? "\r\n" : lines.front().ending;
    const std::string entry = std::string(key) + "=" + valueText(value);

    std::size_t start = 0;
    while (start < lines.size()) {
        const std::optional<std::string_view> name = sectionOf(lines[start].text);
        if (name && equalsIgnoringCase(*name, section)) {
            break;
        }
        ++start;
    }
    if (start == lines.size()) {
        if (!lines.empty() && lines.back().ending.empty()) {
            lines.back().ending = newline;
        }
        lines.push_back({"[" + std::string(section) + "]", newline});
        lines.push_back({entry, newline});
        return;
    }
    std::size_t end = start + 1;
    while (end < lines.size() && !sectionOf(lines[end].text)) {
        ++end;
    }
    std::size_t insertAt = start + 1;
    for (std::size_t i = start + 1; i < end; ++i) {
        const std::optional<std::string_view> name = keyOf(lines[i].text);
        if (name && equalsIgnoringCase(*name, key)) {
            lines[i].text = std::string(*name) + "=" + valueText(value);
            return;
        }
        if (!trimBlanks(lines[i].text).empty()) {
            insertAt = i + 1;
        }
    }
    // After the section's last line, before the blank lines that part it from the next.
    if (lines[insertAt - 1].ending.empty()) {
        lines[insertAt - 1].ending = newline;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), {entry, newline});
}

// Sets the entry in `target` (no link), whose lock the caller holds.
void writeLocked(const std::filesystem::path& target, std::string_view section,
                 std::string_view key, std::string_view value, FileAccess access) {
    const std::string bytes = existingBytes(target);
    std::vector<ProfileLine> lines = splitLines(decodeTextFile(bytes));
    setEntry(lines, trimBlanks(section), trimBlanks(key), value);
    std::string text;
    for (const ProfileLine& line : lines) {
        text += line.text + line.ending;
    }
    replaceFileAtomically(target, encodeAs(text, detectEncoding(bytes)), access);
}

}  // namespace

std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
    std::string fallback(defaultValue);
    fallback.erase(fallback.find_last_not_of(' ') + 1);
    fallback = cutToBuffer(fallback, bufferSize);

    bool found = false;
    std::istringstream lines(readDecoded(file, found));
    if (!found) {
        return fallback;
    }
    const std::string_view wantedSection = trimBlanks(section);
    const std::string_view wantedKey = trimBlanks(key);
    bool inSection = false;
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view text = trimBlanks(line);
        if (text.empty() || text.front() == ';') {
            continue;
        }
        if (const std::optional<std::string_view> name = sectionOf(text)) {
            if (inSection) {
                break;  // only the first section of that name counts, as on Windows
            }
            inSection = equalsIgnoringCase(*name, wantedSection);
            continue;
        }
        if (!inSection) {
            continue;
        }
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos ||
            !equalsIgnoringCase(trimBlanks(text.substr(0, eq)), wantedKey)) {
            continue;
        }
        std::string_view value = trimBlanks(text.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return cutToBuffer(std::string(value), bufferSize);
    }
    return fallback;
}

void writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value, FileAccess access) {
    checkEntry(section, key, value);
    const std::filesystem::path target = linkTarget(file);
    checkWritable(target);
    const FileLock lock(target);
    writeLocked(target, section, key, value, access);
}

std::string readOrStoreProfileString(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key,
                                     const std::function<bool(std::string_view)>& serves,
                                     const std::function<std::string()>& makeUp,
                                     FileAccess access) {
    std::string value = readProfileString(file, section, key, "");
    if (serves(value)) {
        return value;
    }
    const std::filesystem::path target = linkTarget(file);
    checkWritable(target);
    const FileLock lock(target);
    // Another writer may have stored one while this one waited for the lock.
    value = readProfileString(target, section, key, "");
    if (serves(value)) {
        return value;
    }
    value = makeUp();
    checkEntry(section, key, value);
    writeLocked(target, section, key, value, access);
    return value;
}

std::vector<std::string> readProfileSectionNames(const std::filesystem::path& file) {
    bool found = false;
    std::istringstream lines(readDecoded(file, found));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
        if (const std::optional<std::string_view> name = sectionOf(line)) {
            names.emplace_back(*name);
        }
    }
    return names;
}

std::filesystem::path programSettingsFile() {
    if (!g_settingsOverride.empty()) {
        return g_settingsOverride;
    }
    const std::filesystem::path folder = executableFolder();
    return toNativePath((folder / (executableName() + ".INI")).string());
}

void setProgramSettingsFile(const std::filesystem::path& file) {
    g_settingsOverride = file;
}

bool hasProgramSettingsFileOverride() {
    return !g_settingsOverride.empty();
}

}  // namespace vx::platform::os
