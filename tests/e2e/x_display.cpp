// The X server of the end-to-end window tests and its tools.
#include "x_display.h"

#include <QStandardPaths>
#include <QThread>

namespace vx::test {
namespace {
// Each limit is in milliseconds. kStartMs bounds two separate waits, the process start and then
// the display number, so a failing start can take up to about twice it.
constexpr int kStartMs = 30'000;
constexpr int kToolMs = 30'000;
}  // namespace

XDisplay::XDisplay() {
    // -displayfd: the server picks a free display and writes its number once it accepts
    // clients.
    m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-dpi", "96",
                            "-nolisten", "tcp", "-noreset"});
    // On this path and on the next failure m_ready stays false and m_name stays empty, so error()
    // is the only thing that explains the failure.
    if (!m_server.waitForStarted(kStartMs)) {
        m_error = "Xvfb does not start: " + m_server.errorString().toStdString();
        return;
    }
    QByteArray number;
    const bool written = waitUntil(
        [&] {
            // Each poll blocks up to 50 ms for output and appends it, because the number may
            // arrive in several pieces. If no newline has arrived, waitUntil then sleeps another
            // 50 ms.
            m_server.waitForReadyRead(50);
            number += m_server.readAllStandardOutput();
            // Stopping as soon as the server leaves Running lets a crashed server fail quickly
            // instead of using up the whole timeout.
            return number.contains('\n') || m_server.state() != QProcess::Running;
        },
        std::chrono::milliseconds(kStartMs));
    // A server that exited without a newline ends the wait successfully but still fails here, and
    // its standard error becomes the message.
    if (!written || !number.contains('\n')) {
        m_error = "Xvfb gave no display number: " + m_server.readAllStandardError().toStdString();
        return;
    }
    // Example: an output of "99\n" trims to "99", which gives the name ":99".
    m_name = ":" + number.trimmed().toStdString();
    m_ready = true;
}

// The server gets 5 s to exit cleanly after the terminate request. Only then is it killed, with no
// limit on the final wait.
XDisplay::~XDisplay() {
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QProcessEnvironment XDisplay::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing both variables keeps an inherited platform or compositor setting from steering the
    // program away from the DISPLAY set below.
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", QString::fromStdString(m_name));
    return environment;
}

std::string XDisplay::tool(const QString& program, const QStringList& arguments,
                           int* exitCode) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // The result of the wait is not checked, so a tool that overruns kToolMs still returns
    // whatever output had been read by then.
    process.waitForFinished(kToolMs);
    if (exitCode != nullptr) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return process.readAllStandardOutput().toStdString();
}

std::string missingXTools() {
    std::string missing;
    // Example: with only xclip missing the answer is "xclip". With xdotool and xclip missing it is
    // "xdotool, xclip".
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xclip"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    return missing;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the deadline, so with a zero timeout it still runs exactly
    // once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QThread::msleep(50);
    }
    return true;
}

}  // namespace vx::test
