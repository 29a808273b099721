// The terminal side of the batch and administration commands: secrets typed without echo (or
// piped in by automation) and whether the output goes to a person at a terminal.
#pragma once

#include <string>
#include <string_view>

namespace vx::app {

// Reads a secret. On a terminal, `prompt` goes to standard error and the typed line is read
// without echo; otherwise one line is read from standard input (a final "\r" dropped), so that
// automation can pipe it in. Answers false when the input ends before a line.
bool readSecret(std::string_view prompt, std::string& secret);

// True when standard input is a terminal.
bool inputIsTerminal();

// True when standard error is a terminal (progress bars instead of progress lines).
bool errorIsTerminal();

}  // namespace vx::app
