// The "set-password" command: stores one of the built-in database passwords enciphered in the
// settings file, for administrators.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "set-password --account NAME": reads the password twice without echo and stores it
// enciphered. Answers 0 stored, 1 failure, 2 usage.
const Command& setPasswordCommand();

}  // namespace vx::app
