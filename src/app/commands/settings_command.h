// The "settings" command: the program's version and the settings it resolved, the report the
// program also gives when run without a command.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "settings": prints the version, the settings file, the drive root of Windows paths, the
// folders of section "VXFiles" and the data sources the settings file names. Answers 0.
const Command& settingsCommand();

}  // namespace vx::app
