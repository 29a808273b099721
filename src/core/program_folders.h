// The folder settings that the program reads at start from section "VXFiles" of its INI file,
// and the port's own path settings of section "Paths" of the same file.
#pragma once

#include <string>

namespace vx::core {

struct ProgramFolders {
    std::string dataPath;   // the local catalogue database's folder
    std::string menuPath;   // stored; nothing reads it
    std::string graphPath;  // toolbar and button pictures
    std::string auxPath;    // stored; nothing reads it
};

// The program's folder as the INI look-ups take it, ending in "\".
std::string programFolder();

// Reads "DataPath", "MenuPath", "GraphPath", "ChartPath" (discarded) and "AuxPath", in that
// order; each missing one is the program's folder.
ProgramFolders readProgramFolders();

// Applies key DriveRoot of section [Paths], when present, to the Windows-path mapping.
void applyPathSettings();

}  // namespace vx::core
