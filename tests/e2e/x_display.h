// A real X server of a test's own (Xvfb, on a display number it picks itself) and the X tools
// that drive programs on it as an operator would, through the server: xdotool for keys, mouse
// and window look-ups, xprop for window types, xclip for the selections.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vx::test {

class XDisplay {
public:
    // Starts Xvfb (1280 x 900, 24 bits, 96 DPI). ready() tells whether it runs; error() why not.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    // ":N".
    const std::string& name() const { return m_name; }

    // The environment of a program shown on this display (no other Qt platform).
    QProcessEnvironment environment() const;

    // Runs an X tool on the display and answers its standard output; `exitCode` receives its
    // exit code.
    std::string tool(const QString& program, const QStringList& arguments,
                     int* exitCode = nullptr) const;

private:
    QProcess m_server;
    bool m_ready = false;
    std::string m_error;
    std::string m_name;
};

// The X tools the end-to-end window tests need and that are missing ("" when none is).
std::string missingXTools();

// Polls `condition` every 50 ms until it holds or `timeout` has passed; answers whether it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace vx::test
