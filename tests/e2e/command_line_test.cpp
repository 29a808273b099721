// The command line of the built program: the help lists every command, each command's help
// shows its own options only, and an option that is not the command's is a usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "program_runner.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

// A command and the options that belong to it alone.
struct CommandCase {
    std::string name;
    std::vector<std::string> options;
};

// The list is built once and shared by every test. Each command here must exist in the program
// with exactly these options.
const std::vector<CommandCase>& commandCases() {
    static const std::vector<CommandCase> cases = {
        {"duplicate", {"--origin", "--dest", "--depot"}},
        {"set-access-code", {}},
        {"write-config",
         {"--kind", "--datasource", "--server", "--database", "--user", "--output"}},
        {"set-password", {"--account"}},
        {"demo-db", {"--products", "--seed", "--datasource"}},
        {"settings", {}},
    };
    return cases;
}

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

ProgramResult runWith(std::vector<std::string> arguments) {
    ProgramRun run;
    run.arguments = std::move(arguments);
    return runProgram(run);
}

// Each command's help line begins with a newline, two blanks, the name and two more blanks. No
// command's own option may appear in the top-level help, but all three global options must.
TEST(CommandLine, HelpListsEveryCommandAndTheGlobalOptions) {
    const ProgramResult help = runWith({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    for (const CommandCase& command : commandCases()) {
        // One line each: the name, then its summary.
        EXPECT_NE(help.out.find("\n  " + command.name + "  "), std::string::npos)
            << command.name << " in:\n"
            << help.out;
        for (const std::string& option : command.options)
            EXPECT_EQ(help.out.find(option), std::string::npos) << option << " in:\n" << help.out;
    }
    for (const char* global : {"--settings FILE", "-h, --help", "-v, --version"})
        EXPECT_NE(help.out.find(global), std::string::npos) << global << " in:\n" << help.out;
}

TEST(CommandLine, CommandHelpShowsItsOwnOptionsOnly) {
    for (const CommandCase& command : commandCases()) {
        SCOPED_TRACE(command.name);
        // Both forms are tried: the command followed by --help, and -h before the command.
        for (const auto& arguments : {std::vector<std::string>{command.name, "--help"},
                                      std::vector<std::string>{"-h", command.name}}) {
            const ProgramResult help = runWith(arguments);
            ASSERT_EQ(help.exitCode, 0) << help.err;
            EXPECT_NE(help.out.find("Usage: utilestduplica [--settings FILE] " + command.name),
                      std::string::npos)
                << help.out;
            for (const CommandCase& other : commandCases()) {
                for (const std::string& option : other.options) {
                    // An option counts as shown when it is followed by a blank. It must be shown
                    // exactly when it belongs to the command being helped, and absent for all
                    // other commands.
                    const bool shown = help.out.find(option + " ") != std::string::npos;
                    EXPECT_EQ(shown, has(command.options, option)) << option << " in:\n"
                                                                   << help.out;
                }
            }
        }
    }
}

TEST(CommandLine, OptionsThatAreNotTheCommandsAreUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    // An option is checked against the command even when it comes before it. --kind with no
    // command belongs to the windowed program. --products=6 and --products given separately count
    // as one option repeated, as do -h and --help.
    const std::vector<Case> cases = {
        {{"duplicate", "--products", "5"}, "--products does not belong to the duplicate command"},
        {{"--origin", "1", "demo-db"}, "--origin does not belong to the demo-db command"},
        {{"set-access-code", "--account", "default"},
         "--account does not belong to the set-access-code command"},
        {{"settings", "--seed", "1"}, "--seed does not belong to the settings command"},
        {{"--kind", "2"}, "--kind does not belong to the windowed program"},
        {{"duplicate", "--no-such-option"}, "no-such-option"},
        {{"duplicate", "--origin"}, "origin"},
        {{"duplicate", "set-password"}, "one command at a time"},
        {{"duplicate", "--origin", "1", "--origin", "3", "--dest", "2", "--depot", "1"},
         "--origin is given more than once"},
        {{"--settings", "a.ini", "--settings", "b.ini", "settings"},
         "--settings is given more than once"},
        {{"demo-db", "--products=6", "--products", "many"}, "--products is given more than once"},
        {{"-h", "--help"}, "--help is given more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ProgramResult result = runWith(c.arguments);
        // Every case ends with code 2, a message on stderr and nothing on stdout.
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

// A settings path that names no regular file (a folder here) ends every command with a clear
// usage error, never with an abort.
TEST(CommandLine, SettingsThatIsNoFileIsAUsageErrorOfEveryCommand) {
    TempDir folder;
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"settings"},
        {"duplicate", "--origin", "1", "--dest", "2", "--depot", "1"},
        {"set-access-code"},
        {"set-password", "--account", "default"},
        {"write-config", "--kind", "2", "--datasource", "D", "--user", "u", "--output",
         (folder.path() / "out.cfg").string()},
        {"demo-db", "--products", "1"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.empty() ? "windowed program" : command.front());
        ProgramRun run;
        run.arguments = {"--settings", folder.path().string()};
        run.arguments.insert(run.arguments.end(), command.begin(), command.end());
        // Two password lines are fed in so that no command waits at a prompt.
        run.input = "123456789\n123456789\n";
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.err.find("--settings"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(folder.path().string()), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    // The folder must still be empty afterwards, so no command wrote there, including
    // write-config's out.cfg.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}

}  // namespace
}  // namespace vx::test
