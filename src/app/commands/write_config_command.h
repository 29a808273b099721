// The "write-config" command: writes a connection-configuration record with its password
// enciphered, for administrators.
#pragma once

#include "app/commands/command.h"

namespace vx::app {

// "write-config --kind K --datasource NAME [--server HOST] [--database DB] --user USER
// [--output FILE]": reads the password without echo (kinds other than 2 and 3) and writes the
// record whole or not at all. Answers 0 done, 1 failure, 2 usage.
const Command& writeConfigCommand();

}  // namespace vx::app
