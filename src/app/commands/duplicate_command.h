// The "duplicate" command: the stock duplication without a window, for automation and for
// operators at a terminal.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "duplicate --origin N --dest N --depot N": opens the database as the program does at start,
// asks for the access code, runs the duplication with progress on standard error and prints
// a summary. Answers 0 done, 1 failure, 2 usage.
const Command& duplicateCommand();

}  // namespace vx::app
