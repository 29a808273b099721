// The start of the windowed program (the start-up module VX_DISP_MOD): Main reads the program's
// settings, starts the data-access library, opens the local catalogue, shows the main window
// and displays the stock duplication window, then runs the main window's event loop until the
// last work window has closed or the main window was closed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_folders.h"

namespace vx::frame {

// The program-wide settings Main reads at start.
struct StartUpSettings {
    core::ProgramFolders folders;  // DataPath, MenuPath, GraphPath, AuxPath
    std::string VXUserName;        // LOGNAME, or "GUEST"
    std::string VXProgramName;     // "UUTILESTDUPLICA"
    // SM_CXBORDER, SM_CXFRAME, SM_CYBORDER, SM_CYFRAME, SM_CYCAPTION, SM_CYSIZE, SM_CXDLGFRAME,
    // SM_CYDLGFRAME, and the screen's twips per pixel across and down.
    std::array<std::int16_t, 10> VXMetrics{};
};

// The settings of the running program (empty before Main).
const StartUpSettings& startUpSettings();

// The user name from the value of LOGNAME: trimmed; "GUEST" when blank.
std::string userNameFrom(std::string_view logname);

// The ten values of VXMetrics, read now.
std::array<std::int16_t, 10> readMetrics();

// Main: the start-up steps and the event loop; answers the process's exit code. Expects the
// application object (ProgramApplication) and the message-box presenter to be in place. A
// numbered error of the start (1055, 1060, ...) is shown and ends the program (endOnError).
int Main();

}  // namespace vx::frame
