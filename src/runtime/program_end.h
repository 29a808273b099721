// Thrown where the program must end after the operator was already told why (the classic
// "End" statement): the entry point catches it, shows nothing more, and exits with the code.
#pragma once

#include <exception>

namespace vx::runtime {

class ProgramEnd : public std::exception {
public:
    explicit ProgramEnd(int exitCode = 1) : m_exitCode(exitCode) {}
    int exitCode() const { return m_exitCode; }
    const char* what() const noexcept override { return "program ended"; }

private:
    int m_exitCode;
};

}  // namespace vx::runtime
