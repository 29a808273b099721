// The batch commands of the stock duplication: "duplicate" runs the duplication without a
// window, for automation and for operators at a terminal, and "set-access-code" stores the
// access code that both the batch command and the program's password window require.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vx::app {

struct DuplicateOptions {
    const QCommandLineOption origin{"origin", "duplicate: origin establishment.", "N"};
    const QCommandLineOption dest{"dest", "duplicate: destination establishment.", "N"};
    const QCommandLineOption depot{"depot", "duplicate: destination depot (0 means 1).", "N"};
};

// "duplicate --origin N --dest N --depot N": opens the database as the program does at start,
// asks for the access code, runs the duplication with progress on standard error and prints
// a summary. Answers the process exit code: 0 done, 1 failure, 2 usage.
int runDuplicate(const QCommandLineParser& parser, const DuplicateOptions& options);

// "set-access-code": reads the new access code twice (without echo) and stores it as a salted
// hash. Answers the process exit code.
int runSetAccessCode();

}  // namespace vx::app
