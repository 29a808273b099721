// Facts about the machine and the process that the program reads from the system: the computer
// name, environment variables, the temporary folder, where the executable lives, and the
// regional number and date separators.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx::platform::os {

// The machine's name as GetComputerNameA gives it; "" when the system cannot tell.
std::string computerName();

// The name of the user who runs the process; "" when the system cannot tell.
std::string userName();

// The value of an environment variable, "" when it is not set.
std::string environmentVariable(std::string_view name);

// The temporary folder: "TEMP", then "TMP" when that is blank, then the system's own.
std::filesystem::path temporaryFolder();

// The running executable's full path, its folder, and its name without extension.
std::filesystem::path executablePath();
std::filesystem::path executableFolder();
std::string executableName();

}  // namespace vx::platform::os
