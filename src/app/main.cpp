// Entry point of utilestduplica: parses the command line against the commands and dispatches.
// Without a command it is the windowed program; every command runs without a display. Each
// command's name, options and run function live in its own file under commands/.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/commands/command.h"
#include "app/commands/demo_db_command.h"
#include "app/commands/duplicate_command.h"
#include "app/commands/set_access_code_command.h"
#include "app/commands/set_password_command.h"
#include "app/commands/settings_command.h"
#include "app/commands/write_config_command.h"
#include "app/gui_entry.h"
#include "app/help.h"
#include "core/program_folders.h"
#include "data/statements/default_connection.h"
#include "platform/os/profile.h"

namespace {

using vx::app::Command;
using vx::app::kExitUsage;

// The commands, in the order the help lists them.
const QList<const Command*>& commands() {
    static const QList<const Command*> list = {
        &vx::app::duplicateCommand(),   &vx::app::setAccessCodeCommand(),
        &vx::app::writeConfigCommand(), &vx::app::setPasswordCommand(),
        &vx::app::demoDbCommand(),      &vx::app::settingsCommand(),
    };
    return list;
}

// The options every command takes.
struct GlobalOptions {
    const QCommandLineOption settings{
        "settings", "Read FILE instead of the settings file beside the program.", "FILE"};
    const QCommandLineOption help{{"h", "help"}, "Show this help; after a command, its own."};
    const QCommandLineOption version{{"v", "version"}, "Show the version."};

    QList<QCommandLineOption> all() const { return {settings, help, version}; }
};

// Reports a command line the program cannot run, with the help to read: `command`'s, or the
// program's when it is nullptr.
int usageError(const std::string& text, const Command* command = nullptr) {
    std::cerr << "utilestduplica: " << text << "; see 'utilestduplica "
              << (command != nullptr ? command->name.toStdString() + " " : std::string())
              << "--help'\n";
    return kExitUsage;
}

// The command named `name`; nullptr when there is none.
const Command* findCommand(const QString& name) {
    for (const Command* command : commands()) {
        if (command->name == name)
            return command;
    }
    return nullptr;
}

// True when the option typed as `typedName` is a global one or one of `command`'s (none for
// the bare program).
bool belongs(const QString& typedName, const Command* command, const GlobalOptions& global) {
    QList<QCommandLineOption> accepted = global.all();
    if (command != nullptr)
        accepted += command->options;
    for (const QCommandLineOption& option : accepted) {
        if (option.names().contains(typedName))
            return true;
    }
    return false;
}

// A parser that knows every command's options, so that options may stand before or after the
// command; whether they belong to it is checked afterwards. Commands that share an option's
// name give it the same kind (with or without a value), so it is added once.
void addEveryOption(QCommandLineParser& parser, const GlobalOptions& global) {
    parser.addOptions(global.all());
    QStringList added;
    for (const Command* command : commands()) {
        for (const QCommandLineOption& option : command->options) {
            if (!added.contains(option.names().constFirst()))
                parser.addOption(option);
            added << option.names();
        }
    }
}

// The option that the command line gives more than once, "" when none: a second value would
// silently win over the first.
QString repeatedOption(const QCommandLineParser& parser, const GlobalOptions& global) {
    QList<QCommandLineOption> accepted = global.all();
    for (const Command* command : commands())
        accepted += command->options;
    const QStringList typed = parser.optionNames();
    for (const QCommandLineOption& option : accepted) {
        const auto given = std::count_if(typed.begin(), typed.end(), [&](const QString& name) {
            return option.names().contains(name);
        });
        if (given > 1)
            return option.names().constLast();
    }
    return {};
}

// The settings file named by --settings, absolute; a usage error when it names something that
// is no file (a folder, a device), which no command could read or write.
int useSettingsFile(const QString& name) {
    const std::filesystem::path file = std::filesystem::absolute(name.toStdString());
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return usageError("--settings must name a settings file; " + file.string() +
                          " is not a regular file");
    vx::platform::os::setProgramSettingsFile(file);
    return vx::app::kExitDone;
}

// Parses the command line and runs the command it names; answers the exit code, or nothing
// when it names no command (the windowed program, which main starts).
std::optional<int> run(const QStringList& commandLine) {
    const GlobalOptions global;
    QCommandLineParser parser;
    addEveryOption(parser, global);
    if (!parser.parse(commandLine)) {
        QString error = parser.errorText();
        if (error.endsWith('.'))
            error.chop(1);
        return usageError(error.toStdString());
    }
    if (const QString repeated = repeatedOption(parser, global); !repeated.isEmpty())
        return usageError("--" + repeated.toStdString() + " is given more than once");
    if (parser.isSet(global.version)) {
        std::cout << "utilestduplica " << VX_VERSION << '\n';
        return 0;
    }

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() > 1)
        return usageError("one command at a time");
    const Command* command = arguments.isEmpty() ? nullptr : findCommand(arguments.front());
    if (!arguments.isEmpty() && command == nullptr)
        return usageError("unknown command '" + arguments.front().toStdString() + "'");
    if (parser.isSet(global.help)) {
        if (command != nullptr)
            vx::app::printCommandHelp(*command);
        else
            vx::app::printProgramHelp(commands(), global.all());
        return 0;
    }
    for (const QString& name : parser.optionNames()) {
        if (!belongs(name, command, global)) {
            return usageError(
                "--" + name.toStdString() + " does not belong to " +
                    (command == nullptr ? std::string("the windowed program")
                                        : "the " + command->name.toStdString() + " command"),
                command);
        }
    }

    if (parser.isSet(global.settings)) {
        if (const int refused = useSettingsFile(parser.value(global.settings));
            refused != vx::app::kExitDone)
            return refused;
    }
    vx::core::applyPathSettings();
    vx::data::registerDefaultDataSource(vx::core::readProgramFolders().dataPath);
    if (command == nullptr)
        return std::nullopt;
    return command->run(parser);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The commands need no display: a core application serves them. The windowed program
    // makes an application object of its own.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("utilestduplica");
    QCoreApplication::setApplicationVersion(VX_VERSION);
    // Whatever a command lets escape ends it with its message, never with an abort.
    try {
        if (const std::optional<int> code = run(QCoreApplication::arguments()))
            return *code;
    } catch (const std::exception& error) {
        std::cerr << "utilestduplica: " << error.what() << '\n';
        return vx::app::kExitFailure;
    }
    app.reset();
    return vx::app::runWindowedProgram(argc, argv);
}
