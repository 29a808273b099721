// The help texts of the command line, in the manner of git and cargo: the program's help lists
// the commands with one line each and the global options; a command's help shows its usage and
// its own options only.
#pragma once

#include <QList>

#include "app/commands/command.h"

namespace vx::app {

// Prints the program's help on standard output: its usage, `commands` with their summaries and
// the `globalOptions`.
void printProgramHelp(const QList<const Command*>& commands,
                      const QList<QCommandLineOption>& globalOptions);

// Prints `command`'s help on standard output: its summary, its usage and its options.
void printCommandHelp(const Command& command);

}  // namespace vx::app
