// The set-password command.
#include "app/commands/set_password_command.h"

#include <exception>
#include <iostream>
#include <string>

#include "app/terminal.h"
#include "data/secrets/secret_settings.h"
#include "platform/os/profile.h"

namespace vx::app {
namespace {

constexpr const char* kName = "set-password";

const QCommandLineOption& accountOption() {
    static const QCommandLineOption option{
        "account", "Built-in account: sqlserver, postgresql or default.", "NAME"};
    return option;
}

int run(const QCommandLineParser& parser) {
    // The value-initialised account is only used once accountFromName has answered true for the
    // option's text.
    data::BuiltInAccount account{};
    // A missing --account and a name accountFromName rejects both give the same usage error,
    // before any password is asked for.
    if (!parser.isSet(accountOption()) ||
        !data::accountFromName(parser.value(accountOption()).toStdString(), account)) {
        return usageError(kName, "needs --account sqlserver, postgresql or default");
    }
    std::string password;
    std::string again;
    // The second entry only confirms the first; if standard input ends before either is read,
    // nothing is compared or stored.
    if (!readSecret("New password: ", password) || !readSecret("Repeat it: ", again)) {
        return failure(kName, "the password was not given twice (standard input ended)");
    }
    if (password != again) {
        return failure(kName, "the two passwords differ; nothing was stored");
    }
    // This test comes after the comparison, so two empty entries match and are refused here rather
    // than stored as an empty password.
    if (password.empty()) {
        return failure(kName, "the password is empty; nothing was stored");
    }
    try {
        // Any exception from storing ends the run as a failure, with its text followed by ";
        // nothing was stored".
        data::storeBuiltInPassword(account, password);
    } catch (const std::exception& error) {
        return failure(kName, std::string(error.what()) + "; nothing was stored");
    }
    // The file named is the one programSettingsFile answers, the same path the settings command
    // reports.
    std::cout << "Stored the password of account " << data::accountName(account) << " in "
              << platform::os::programSettingsFile().string() << '\n';
    return kExitDone;
}

}  // namespace

const Command& setPasswordCommand() {
    static const Command command{kName,
                                 "Store a built-in database password (typed without echo).",
                                 "--account sqlserver|postgresql|default",
                                 {accountOption()},
                                 run};
    return command;
}

}  // namespace vx::app
