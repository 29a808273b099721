// Entry point of utilestduplica. Without a command it is the windowed program. The commands:
// "settings" reports the version and the settings it resolved (the settings file, the drive
// root of Windows paths, the folders of section "VXFiles" and the data sources the settings
// file names), "demo-db" creates or replaces a demo database, "duplicate" runs the stock
// duplication without a window, "set-access-code", "write-config" and "set-password" are for
// administrators. The commands need no display.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/admin_commands.h"
#include "app/demo_database.h"
#include "app/duplicate_command.h"
#include "app/gui_entry.h"
#include "core/program_folders.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/driver.h"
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

    const vx::core::ProgramFolders folders = vx::core::readProgramFolders();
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

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Where a data source points, for the operator; never the password or a connection string,
// which may hold one.
std::string describeSource(const std::string& name, const vx::platform::dblib::DataSource& source) {
    using vx::platform::dblib::DriverKind;
    switch (source.driver) {
        case DriverKind::Sqlite:
            return name + " (SQLite file " + source.database + ")";
        case DriverKind::PostgreSql:
            return name + " (PostgreSQL database " + source.database +
                   (source.host.empty() ? "" : " on " + source.host) +
                   (source.port.empty() ? "" : ":" + source.port) + ")";
        case DriverKind::Odbc:
            return name +
                   (source.dsn.empty() ? " (ODBC connection)" : " (ODBC DSN " + source.dsn + ")");
    }
    return name;
}

std::string hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

struct DemoOptions {
    const QCommandLineOption products{"products", "demo-db: number of products.", "N"};
    const QCommandLineOption seed{"seed", "demo-db: seed of the made-up data (1).", "S"};
    const QCommandLineOption dataSource{
        "datasource", "demo-db, write-config: data-source name (the default connection's).",
        "NAME"};
};

int runDemoDatabase(const QCommandLineParser& parser, const DemoOptions& options) {
    bool ok = false;
    const qlonglong products = parser.value(options.products).toLongLong(&ok);
    if (!parser.isSet(options.products) || !ok || products < 0 ||
        products > vx::app::kMaxDemoProducts) {
        std::cerr << "utilestduplica: demo-db needs --products N, a whole number from 0 to "
                  << vx::app::kMaxDemoProducts << '\n';
        return kExitUsage;
    }
    std::uint64_t seed = 1;
    if (parser.isSet(options.seed)) {
        seed = parser.value(options.seed).toULongLong(&ok);
        if (!ok) {
            std::cerr << "utilestduplica: --seed must be a whole number from 0 to " << UINT64_MAX
                      << '\n';
            return kExitUsage;
        }
    }
    const std::string name = parser.isSet(options.dataSource)
                                 ? parser.value(options.dataSource).toStdString()
                                 : std::string(vx::data::kDefaultDataSourceName);
    try {
        vx::platform::dblib::DataSource source = vx::platform::dblib::resolveDataSource(name);
        // The program's own account signs in, as the default connection does.
        source.password = vx::data::builtInDefaultPassword();
        std::cout << "Replacing the suite's tables of " << describeSource(name, source)
                  << " with a demo database" << std::endl;
        const auto start = std::chrono::steady_clock::now();
        const vx::app::DemoDatabaseCounts counts = vx::app::createDemoDatabase(
            source, products, seed, [](const std::string& table, std::int64_t rows) {
                // Only the big tables take long enough to be worth a word.
                if (rows >= 100'000)
                    std::cerr << "  " << table << ": " << rows << " rows\n";
            });
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s", elapsed.count());
        std::cout << "Products:       " << counts.products << '\n'
                  << "Establishments: " << counts.establishments << '\n'
                  << "Depots:         " << counts.depots << " (" << counts.inactiveDepots
                  << " inactive)\n"
                  << "Stock rows:     " << counts.stockRows << '\n'
                  << "Stocked at 1:   " << counts.originProducts << " products, "
                  << counts.destinationProducts << " also in establishment 2 depot 1\n"
                  << "Checksum:       " << hex(counts.digest) << '\n'
                  << "Time:           " << seconds << '\n';
        return 0;
    } catch (const vx::platform::dblib::DbFailure& failure) {
        std::cerr << "utilestduplica: demo-db: " << failure.message() << " (" << failure.detail()
                  << ")\n";
    } catch (const std::exception& failure) {
        std::cerr << "utilestduplica: demo-db: " << failure.what() << '\n';
    }
    return kExitFailure;
}

// The options each command accepts, by their first name.
const std::map<QString, std::vector<QString>>& commandOptions() {
    static const std::map<QString, std::vector<QString>> options = {
        {"", {}},
        {"settings", {}},
        {"demo-db", {"products", "seed", "datasource"}},
        {"duplicate", {"origin", "dest", "depot"}},
        {"set-access-code", {}},
        {"write-config", {"kind", "datasource", "server", "database", "user", "output"}},
        {"set-password", {"account"}},
    };
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The windowed program makes an application object of its own.
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("utilestduplica");
    QCoreApplication::setApplicationVersion(VX_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Utilitario duplicador de Estoque");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption settingsOption(
        "settings", "Use FILE as the settings file instead of the one beside the program.", "FILE");
    parser.addOption(settingsOption);
    const DemoOptions demoOptions;
    parser.addOptions({demoOptions.products, demoOptions.seed, demoOptions.dataSource});
    const vx::app::DuplicateOptions duplicateOptions;
    parser.addOptions({duplicateOptions.origin, duplicateOptions.dest, duplicateOptions.depot});
    const vx::app::AdminOptions adminOptions;
    parser.addOptions({adminOptions.kind, adminOptions.server, adminOptions.database,
                       adminOptions.user, adminOptions.output, adminOptions.account});
    parser.addPositionalArgument(
        "command",
        "none: the windowed program.\n"
        "settings: report the version and the settings resolved.\n"
        "demo-db: create or replace a demo database (drops the suite's tables).\n"
        "duplicate: copy the origin's stock into the destination depot.\n"
        "set-access-code: store the access code (read without echo).\n"
        "write-config: write the connection-configuration file (password read without echo).\n"
        "set-password: store a built-in database password (read without echo).",
        "[command]");
    parser.process(*app);

    if (parser.isSet(settingsOption)) {
        vx::platform::os::setProgramSettingsFile(
            std::filesystem::absolute(parser.value(settingsOption).toStdString()));
    }
    vx::core::applyPathSettings();
    vx::data::registerDefaultDataSource(vx::core::readProgramFolders().dataPath);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() > 1) {
        std::cerr << "utilestduplica: one command at a time; see --help\n";
        return kExitUsage;
    }
    const QString command = arguments.isEmpty() ? QString() : arguments.front();
    const auto accepted = commandOptions().find(command);
    if (accepted == commandOptions().end()) {
        std::cerr << "utilestduplica: unknown command '" << command.toStdString()
                  << "'; see --help\n";
        return kExitUsage;
    }
    for (const QString& name : parser.optionNames()) {
        const QString first = name == "h" || name == "help" || name == "v" || name == "version"
                                  ? QString("settings")
                                  : name;
        if (first != "settings" && std::find(accepted->second.begin(), accepted->second.end(),
                                             first) == accepted->second.end()) {
            std::cerr << "utilestduplica: --" << first.toStdString() << " does not belong to "
                      << (command.isEmpty() ? std::string("the windowed program")
                                            : "the " + command.toStdString() + " command")
                      << "; see --help\n";
            return kExitUsage;
        }
    }

    if (command.isEmpty()) {
        app.reset();
        return vx::app::runWindowedProgram(argc, argv);
    }
    if (command == "settings") {
        std::cout << "Utilitario duplicador de Estoque " << VX_VERSION << '\n';
        printSettings();
        return 0;
    }
    if (command == "demo-db")
        return runDemoDatabase(parser, demoOptions);
    if (command == "duplicate")
        return vx::app::runDuplicate(parser, duplicateOptions);
    if (command == "set-access-code")
        return vx::app::runSetAccessCode();
    if (command == "write-config")
        return vx::app::runWriteConfig(parser, adminOptions, demoOptions.dataSource);
    return vx::app::runSetPassword(parser, adminOptions);
}
