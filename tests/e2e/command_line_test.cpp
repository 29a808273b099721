// The command line of the built program: the help lists every command, each command's help
// shows its own options only, and an option that is not the command's is a usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_runner.h"

namespace vx::test {
namespace {

struct CommandCase {
    std::string name;
    std::vector<std::string> options;
};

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
        for (const auto& arguments : {std::vector<std::string>{command.name, "--help"},
                                      std::vector<std::string>{"-h", command.name}}) {
            const ProgramResult help = runWith(arguments);
            ASSERT_EQ(help.exitCode, 0) << help.err;
            EXPECT_NE(help.out.find("Usage: utilestduplica [--settings FILE] " + command.name),
                      std::string::npos)
                << help.out;
            for (const CommandCase& other : commandCases()) {
                for (const std::string& option : other.options) {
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
    const std::vector<Case> cases = {
        {{"duplicate", "--products", "5"}, "--products does not belong to the duplicate command"},
        {{"--origin", "1", "demo-db"}, "--origin does not belong to the demo-db command"},
        {{"set-access-code", "--account", "default"},
         "--account does not belong to the set-access-code command"},
        {{"settings", "--seed", "1"}, "--seed does not belong to the settings command"},
        {{"--kind", "2"}, "--kind does not belong to the settings report"},
        {{"duplicate", "--no-such-option"}, "no-such-option"},
        {{"duplicate", "--origin"}, "origin"},
        {{"duplicate", "set-password"}, "one command at a time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ProgramResult result = runWith(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

}  // namespace
}  // namespace vx::test
