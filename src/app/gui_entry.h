// The windowed program: what utilestduplica is when no command is given.
#pragma once

namespace vx::app {

// Runs the windowed program (the application object, the message boxes as dialogs, then the
// start-up Main) and answers the exit code. Without a display it says so on standard error
// and answers 1.
int runWindowedProgram(int& argc, char** argv);

}  // namespace vx::app
