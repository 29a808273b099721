// The settings report.
#include "app/commands/settings_command.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "core/program_folders.h"
#include "platform/os/profile.h"
#include "platform/os/windows_path.h"

namespace vx::app {
namespace {

// A section named, for example, "DataSource Sales" is listed as "Sales": the text after this
// prefix, trailing blank included, is the data source's name.
constexpr const char* kDataSourcePrefix = "DataSource ";

// The data sources the settings file names, with their driver, one a line.
void printDataSources(const std::filesystem::path& settings) {
    namespace os = platform::os;
    std::cout << "Data sources:";
    bool any = false;
    // rfind with position 0 only looks for the prefix at the very start, so this is a starts-with
    // test on each section name.
    for (const std::string& section : os::readProfileSectionNames(settings)) {
        if (section.rfind(kDataSourcePrefix, 0) == 0) {
            // A section with no Driver key reads as the empty default and is shown as "odbc DSN".
            const std::string driver = os::readProfileString(settings, section, "Driver", "");
            std::cout << "\n  " << section.substr(std::char_traits<char>::length(kDataSourcePrefix))
                      << " (" << (driver.empty() ? "odbc DSN" : driver) << ")";
            any = true;
        }
    }
    // Each listed source began its own line, so only a closing newline is added; with none the
    // heading ends as "Data sources: none configured".
    std::cout << (any ? "\n" : " none configured\n");
}

int run(const QCommandLineParser&) {
    namespace os = platform::os;
    std::cout << "Utilitario duplicador de Estoque " << VX_VERSION << '\n';
    const std::filesystem::path settings = os::programSettingsFile();
    // The error_code overload makes a missing or unreadable settings path show "(not found)"
    // instead of throwing.
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(settings, ec);
    std::cout << "Settings file: " << settings.string() << (found ? "" : " (not found)") << '\n'
              << "Drive root:    " << os::driveRoot().string() << '\n';

    const core::ProgramFolders folders = core::readProgramFolders();
    std::cout << "DataPath:      " << folders.dataPath << '\n'
              << "MenuPath:      " << folders.menuPath << '\n'
              << "GraphPath:     " << folders.graphPath << '\n'
              << "AuxPath:       " << folders.auxPath << '\n';
    printDataSources(settings);
    return kExitDone;
}

}  // namespace

const Command& settingsCommand() {
    static const Command command{
        "settings", "Report the version and the settings the program resolved.", "", {}, run};
    return command;
}

}  // namespace vx::app
