// Runs the built utilestduplica as a separate process for the whole-program tests.
#include "program_runner.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vx::test {

// The path is the VX_PROGRAM_PATH macro, fixed when the tests are built.
std::string programPath() {
    return VX_PROGRAM_PATH;
}

void startProgram(QProcess& process, const ProgramRun& run) {
    QStringList arguments;
    for (const std::string& argument : run.arguments)
        arguments << QString::fromStdString(argument);
    // Starting from the test's own environment means the run's pairs are added on top of it, and a
    // name already set takes the run's value.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : run.environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(programPath()), arguments);
    process.waitForStarted();
    // Closing the write channel right after the input gives the program end of input, so a read
    // past the last line fails instead of waiting.
    if (!run.input.empty())
        process.write(run.input.data(), static_cast<qint64>(run.input.size()));
    process.closeWriteChannel();
}

ProgramResult runProgram(const ProgramRun& run) {
    QProcess process;
    startProgram(process, run);
    ProgramResult result;
    result.finished = process.waitForFinished(static_cast<int>(run.timeout.count()));
    // A run past its time limit is killed and reaped, so its output can still be read.
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    // Only a normal exit within the limit reports the program's code; a kill or crash gives -1.
    result.exitCode =
        process.exitStatus() == QProcess::NormalExit && result.finished ? process.exitCode() : -1;
    return result;
}

}  // namespace vx::test
