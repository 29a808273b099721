/*
 * Finds the program's INI file, reads one key of section "VXFiles" with the caller's folder as the
 * default, and returns the value cut at its first NUL with a backslash added if it lacks one.
 */
#include "runtime/files/ini_path.h"

#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "runtime/text/text_util.h"

namespace vx::runtime {
namespace {

std::string withBackslash(std::string text) {
    // An empty text also gains one, so "" becomes "\".
    if (text.empty() || text.back() != '\\') {
        text.push_back('\\');
    }
    return text;
}

}  // namespace

std::string ReadIniPath(std::string_view folder, std::string_view key) {
    const std::string base = withBackslash(std::string(folder));
    const std::filesystem::path file =
        platform::os::hasProgramSettingsFileOverride()
            ? platform::os::programSettingsFile()
            : platform::os::toNativePath(base + trim(platform::os::executableName()) + ".INI");
    // The default is `base`, which already ends in "\", so a missing key gives the caller's folder
    // back unchanged; 2048 caps the length of the value read.
    std::string value = platform::os::readProfileString(file, "VXFiles", key, base, 2048);
    value = value.substr(0, value.find('\0'));
    // A stored value of "D:\Data" comes back as "D:\Data\"; one already ending in "\" is left
    // alone.
    return withBackslash(value);
}

}  // namespace vx::runtime
