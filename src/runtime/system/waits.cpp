/*
 * Waits that keep the thread's events running. WaitForEvent polls an event, and WaitMilliseconds
 * waits once. ShellAndWait starts a program with QProcess and waits on an event that its finished
 * or failed-to-start signal sets.
 */
#include "runtime/system/waits.h"

#include <QProcess>
#include <QString>

#include "platform/os/windows_path.h"
#include "runtime/vx_error.h"

namespace vx::runtime {

void WaitForEvent(platform::events::WaitableEvent& event) {
    // There is no timeout; it returns only once the event is set.
    while (!platform::events::waitForEventOrInput(&event, 1)) {
    }
}

void WaitMilliseconds(std::int32_t milliseconds) {
    platform::events::waitForEventOrInput(nullptr, milliseconds);
}

void ShellAndWait(std::string_view program, std::string_view arguments) {
    const std::string name(program);
    // A name holding a slash or backslash becomes a native path; a bare name is passed unchanged.
    const bool isPath = name.find_first_of("\\/") != std::string::npos;
    const QString executable =
        QString::fromStdString(isPath ? platform::os::toNativePath(name).string() : name);

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    platform::events::WaitableEvent finished;
    QObject::connect(&process, &QProcess::finished, [&finished] { finished.set(); });
    QObject::connect(&process, &QProcess::errorOccurred, [&finished](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            finished.set();
        }
    });
    process.start(executable,
                  QProcess::splitCommand(QString::fromStdString(std::string(arguments))));
    // This waits without a time limit. A start failure throws here, before the event wait begins.
    if (!process.waitForStarted(-1)) {
        throw VxError(53, "File not found: " + name);
    }
    WaitForEvent(finished);
}

}  // namespace vx::runtime
