// The "set-access-code" command: stores the access code that the duplicate command and the
// program's password window require.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "set-access-code": reads the new access code twice (without echo) and stores it as a salted
// hash. Answers 0 stored, 1 failure, 2 when the code is not nine digits.
const Command& setAccessCodeCommand();

}  // namespace vx::app
