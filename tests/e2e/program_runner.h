// Runs the built utilestduplica as its users do: a separate process with arguments, text on
// standard input and extra environment variables, and hands back its exit code and output.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>

namespace vx::test {

struct ProgramResult {
    int exitCode = -1;      // -1 when the program crashed or was killed
    bool finished = false;  // false when it was still running at the time limit (it is killed)
    std::string out;
    std::string err;
};

struct ProgramRun {
    std::vector<std::string> arguments;
    std::string input;  // written to standard input, which is then closed
    std::vector<std::pair<std::string, std::string>> environment;  // added to the test's own
    std::chrono::milliseconds timeout{120'000};
};

// The path of the program under test.
std::string programPath();

// Runs the program to its end (or the time limit).
ProgramResult runProgram(const ProgramRun& run);

// Starts the program without waiting; the caller owns the process (standard input is written
// and closed).
void startProgram(QProcess& process, const ProgramRun& run);

}  // namespace vx::test
