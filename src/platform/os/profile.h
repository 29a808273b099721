// Reading of INI ("profile") files with the semantics of GetPrivateProfileStringA, on which the
// program's folder settings rely: section and key names match without regard to case, the
// default answers for a missing file, section or key, and the value fits a caller's buffer.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::os {

// The value of `key` in `section` of the INI file at `file` (a native path), decoded to UTF-8
// (see decodeTextFile). Blanks around the value are removed, and so is one pair of matching
// quotes around it. A missing file, section or key gives `defaultValue` without its trailing
// blanks. The answer is cut to `bufferSize` - 1 characters, as the buffer of the Windows call
// cuts it; a value may hold a NUL, which the caller cuts at.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize = 2048);

// The names of the sections of the INI file at `file`, in file order; none for a missing file.
std::vector<std::string> readProfileSectionNames(const std::filesystem::path& file);

// The program's settings file: the INI file named after the executable in the executable's
// folder (found without regard to case), unless another one was set for this process.
std::filesystem::path programSettingsFile();
void setProgramSettingsFile(const std::filesystem::path& file);
bool hasProgramSettingsFileOverride();

}  // namespace vx::platform::os
