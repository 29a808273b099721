// The storing of the access code.
#include "app/commands/set_access_code_command.h"

#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/terminal.h"
#include "data/secrets/access_code.h"

namespace vx::app {
namespace {

constexpr const char* kName = "set-access-code";

int run(const QCommandLineParser&) {
    std::string code;
    std::string repeatedCode;
    // Either read failing stops the run before the two entries are compared, so a half-typed pair
    // never reaches setAccessCode and nothing is stored.
    if (!readSecret("Novo código de acesso: ", code) ||
        !readSecret("Repita o código: ", repeatedCode)) {
        return failure(kName, "the access code was not given twice; nothing stored");
    }
    if (code != repeatedCode) {
        return failure(kName, "the two codes differ; nothing stored");
    }
    // The std::invalid_argument handler must come before the std::exception one, since it derives
    // from it: a refused code answers the usage exit, and any other exception answers a failure.
    try {
        data::setAccessCode(code);
    } catch (const std::invalid_argument& error) {
        return usageError(kName, error.what());
    } catch (const std::exception& error) {
        return failure(kName, error.what());
    }
    std::cout << "Access code stored.\n";
    return kExitDone;
}

}  // namespace

const Command& setAccessCodeCommand() {
    static const Command command{
        kName, "Store the access code (typed twice, without echo).", "", {}, run};
    return command;
}

}  // namespace vx::app
