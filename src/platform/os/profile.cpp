#include "platform/os/profile.h"

#include <fstream>
#include <iterator>
#include <sstream>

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

std::string readDecoded(const std::filesystem::path& file, bool& found) {
    std::ifstream in(file, std::ios::binary);
    found = static_cast<bool>(in);
    if (!found) {
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeTextFile(bytes);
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
        if (text.front() == '[') {
            if (inSection) {
                break;  // only the first section of that name counts, as on Windows
            }
            const std::size_t close = text.find(']');
            const std::string_view name = trimBlanks(
                text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1));
            inSection = equalsIgnoringCase(name, wantedSection);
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

std::vector<std::string> readProfileSectionNames(const std::filesystem::path& file) {
    bool found = false;
    std::istringstream lines(readDecoded(file, found));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view text = trimBlanks(line);
        if (!text.empty() && text.front() == '[') {
            const std::size_t close = text.find(']');
            names.emplace_back(trimBlanks(
                text.substr(1, close == std::string_view::npos ? text.size() - 1 : close - 1)));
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
