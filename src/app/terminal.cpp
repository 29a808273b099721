// Secrets typed without echo, and terminal tests, over POSIX termios.
#include "app/terminal.h"

#include <iostream>

#include <termios.h>
#include <unistd.h>

namespace vx::app {

namespace {

// Turns the echo off for its lifetime; gives the terminal back as it was even when reading
// fails.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            quiet.c_lflag |= ECHONL;
            m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios m_saved{};
    bool m_active = false;
};

}  // namespace

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool errorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool readSecret(std::string_view prompt, std::string& secret) {
    secret.clear();
    if (!inputIsTerminal()) {
        if (!std::getline(std::cin, secret))
            return false;
        if (!secret.empty() && secret.back() == '\r')
            secret.pop_back();
        return true;
    }
    std::cerr << prompt << std::flush;
    const EchoOff echoOff;
    return static_cast<bool>(std::getline(std::cin, secret));
}

}  // namespace vx::app
