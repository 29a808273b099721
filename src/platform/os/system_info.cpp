/*
 * Reads the computer and user names, environment variables, the temporary folder and the
 * executable's location, through Windows calls or their POSIX counterparts. Each answers an empty
 * text or path, or a fallback, when the system cannot tell. Windows byte texts are turned into
 * UTF-8 through cp1252ToUtf8.
 */
#include "platform/os/system_info.h"

#include <cstdlib>
#include <system_error>

#include "platform/os/text_encoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace vx::platform::os {

std::string computerName() {
#ifdef _WIN32
    char buffer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof buffer;
    if (GetComputerNameA(buffer, &size) == 0) {
        return {};
    }
    return cp1252ToUtf8(std::string_view(buffer, size));
#else
    char buffer[256] = {};
    // One byte is held back, so the zeroed buffer still ends in NUL even when the name is cut.
    if (gethostname(buffer, sizeof buffer - 1) != 0) {
        return {};
    }
    std::string name(buffer);
    // Like the NetBIOS name: the host part only.
    return name.substr(0, name.find('.'));
#endif
}

std::string userName() {
#ifdef _WIN32
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    return GetUserNameA(buffer, &size) != 0 ? cp1252ToUtf8(buffer) : std::string();
#else
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr) {
        return entry->pw_name;
    }
    return environmentVariable("USER");
#endif
}

std::string environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value == nullptr ? std::string() : std::string(value);
}

std::filesystem::path temporaryFolder() {
    for (const char* name : {"TEMP", "TMP"}) {
        const std::string value = environmentVariable(name);
        // A value of spaces only counts as unset, so "   " moves on to TMP.
        if (value.find_first_not_of(' ') != std::string::npos) {
            return std::filesystem::path(value);
        }
    }
    std::error_code ec;
    std::filesystem::path system = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : system;
}

std::filesystem::path executablePath() {
#ifdef _WIN32
    wchar_t buffer[MAX_PATH] = {};
    // The count of characters copied is zero on failure, which gives an empty path.
    const DWORD size = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, size));
#else
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
#endif
}

std::filesystem::path executableFolder() {
    return executablePath().parent_path();
}

std::string executableName() {
    // The stem drops the folder and the last extension: "/opt/app/Tool.exe" gives "Tool".
    return executablePath().stem().string();
}

}  // namespace vx::platform::os
