/*
 * Resolves the program's folder settings through the INI path reader, looked up from the
 * executable's folder, and applies the optional drive-root mapping from the program settings file;
 * main runs applyPathSettings before readProgramFolders.
 */
#include "core/program_folders.h"

#include "platform/os/profile.h"
#include "platform/os/system_info.h"
#include "platform/os/windows_path.h"
#include "runtime/files/ini_path.h"

namespace vx::core {

std::string programFolder() {
    return platform::os::executableFolder().string() + "\\";
}

ProgramFolders readProgramFolders() {
    const std::string folder = programFolder();
    ProgramFolders folders;
    folders.dataPath = runtime::ReadIniPath(folder, "DataPath");
    folders.menuPath = runtime::ReadIniPath(folder, "MenuPath");
    folders.graphPath = runtime::ReadIniPath(folder, "GraphPath");
    // The ChartPath value is read and dropped, since ProgramFolders has no field for it.
    runtime::ReadIniPath(folder, "ChartPath");
    folders.auxPath = runtime::ReadIniPath(folder, "AuxPath");
    return folders;
}

void applyPathSettings() {
    const std::string root = platform::os::readProfileString(platform::os::programSettingsFile(),
                                                             "Paths", "DriveRoot", "");
    if (!root.empty()) {
        platform::os::setDriveRoot(root);
    }
}

}  // namespace vx::core
