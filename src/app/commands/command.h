// The shape every command of the executable shares: its name, one line on what it does, its
// usage, the options it takes and the function that runs it. Each command's file declares one;
// main.cpp parses the command line against them and dispatches.
#pragma once

#include <string_view>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace vx::app {

// The process exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command {
    QString name;                       // as typed after the program's name
    QString summary;                    // one line, for the list of commands
    QString usage;                      // what follows the name, for the command's own help
    QList<QCommandLineOption> options;  // the options it takes besides the global ones
    // Runs the command on the parsed command line and answers the exit code.
    int (*run)(const QCommandLineParser& parser) = nullptr;
};

// Prints "utilestduplica: COMMAND: TEXT" and where to read the command's usage on standard
// error; answers kExitUsage.
int usageError(std::string_view command, std::string_view text);

// Prints "utilestduplica: COMMAND: TEXT" on standard error; answers kExitFailure.
int failure(std::string_view command, std::string_view text);

}  // namespace vx::app
