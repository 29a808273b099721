// The application object of the windowed program and its top-level error handler: a numbered
// error (VxError), a program end (ProgramEnd) or any other exception that reaches the event
// loop is shown to the operator (a program end was already explained) and ends the program
// there and then, with the databases closed; nothing goes on running under it, and nothing
// escapes through Qt's event delivery.
#pragma once

#include <exception>
#include <string>

#include <QApplication>

namespace vx::frame {

class ProgramApplication final : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    // Delivers the event; an exception out of its handling ends the program (endOnError).
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the operator is told of `error` ("" for a program end, which was explained already)
// and the exit code it ends the program with.
struct ErrorEnd {
    std::string message;
    int exitCode = 1;
};
ErrorEnd describeError(const std::exception_ptr& error);

// Shows describeError(`error`) in a message box, closes the local catalogue, the temporary
// work database and the data-access library, and ends the process with its exit code.
[[noreturn]] void endOnError(const std::exception_ptr& error);

}  // namespace vx::frame
