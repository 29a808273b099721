// Folder settings from the program's INI file (section "VXFiles"): every folder comes back
// ending in "\", and a missing file, section or key gives the folder the caller passed.
#pragma once

#include <string>
#include <string_view>

namespace vx::runtime {

// Key `key` of section "VXFiles" of the INI file `folder` + executable name + ".INI" (or of the
// settings file the process was told to use instead), with `folder` as the default; the value
// is cut at its first NUL and ends in "\".
std::string ReadIniPath(std::string_view folder, std::string_view key);

}  // namespace vx::runtime
