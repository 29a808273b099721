// Entry point of utilestduplica. Until the windows exist, it reports its version and the
// settings it resolved: the settings file, the drive root of Windows paths, the folders of
// section "VXFiles" and the data sources the settings file names.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "frame/core/program_folders.h"
#include "platform/os/profile.h"
#include "platform/os/windows_path.h"

namespace {

constexpr const char* kDataSourcePrefix = "DataSource ";

void printSettings() {
    namespace os = vx::platform::os;
    const std::filesystem::path settings = os::programSettingsFile();
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(settings, ec);
    std::cout << "Settings file: " << settings.string() << (found ? "" : " (not found)") << '\n'
              << "Drive root:    " << os::driveRoot().string() << '\n';

    const vx::frame::ProgramFolders folders = vx::frame::readProgramFolders();
    std::cout << "DataPath:      " << folders.dataPath << '\n'
              << "MenuPath:      " << folders.menuPath << '\n'
              << "GraphPath:     " << folders.graphPath << '\n'
              << "AuxPath:       " << folders.auxPath << '\n'
              << "Data sources:";
    bool any = false;
    for (const std::string& section : os::readProfileSectionNames(settings)) {
        if (section.rfind(kDataSourcePrefix, 0) == 0) {
            const std::string driver = os::readProfileString(settings, section, "Driver", "");
            std::cout << "\n  " << section.substr(std::char_traits<char>::length(kDataSourcePrefix))
                      << " (" << (driver.empty() ? "odbc DSN" : driver) << ")";
            any = true;
        }
    }
    std::cout << (any ? "\n" : " none configured\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("utilestduplica");
    QCoreApplication::setApplicationVersion(VX_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Utilitario duplicador de Estoque");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settingsOption(
        "settings", "Use FILE as the settings file instead of the one beside the program.", "FILE");
    parser.addOption(settingsOption);
    parser.process(app);

    if (parser.isSet(settingsOption)) {
        vx::platform::os::setProgramSettingsFile(
            std::filesystem::absolute(parser.value(settingsOption).toStdString()));
    }
    vx::frame::applyPathSettings();

    std::cout << "Utilitario duplicador de Estoque " << VX_VERSION << '\n';
    printSettings();
    return 0;
}
