// Entry point of utilestduplica. Without a command, until the windows exist, it reports its
// version and the settings it resolved: the settings file, the drive root of Windows paths,
// the folders of section "VXFiles" and the data sources the settings file names. The command
// "demo-db" creates or replaces a demo database.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/demo_database.h"
#include "data/default_connection.h"
#include "frame/core/program_folders.h"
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
        "datasource", "demo-db: data-source name (the default connection's).", "NAME"};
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
        const vx::platform::dblib::DataSource source = vx::platform::dblib::resolveDataSource(name);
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
    const DemoOptions demoOptions;
    parser.addOptions({demoOptions.products, demoOptions.seed, demoOptions.dataSource});
    parser.addPositionalArgument(
        "command", "demo-db: create or replace a demo database (drops the suite's tables).",
        "[command]");
    parser.process(app);

    if (parser.isSet(settingsOption)) {
        vx::platform::os::setProgramSettingsFile(
            std::filesystem::absolute(parser.value(settingsOption).toStdString()));
    }
    vx::frame::applyPathSettings();
    vx::data::registerDefaultDataSource(vx::frame::readProgramFolders().dataPath);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        if (parser.isSet(demoOptions.products) || parser.isSet(demoOptions.seed) ||
            parser.isSet(demoOptions.dataSource)) {
            std::cerr << "utilestduplica: --products, --seed and --datasource belong to the "
                         "demo-db command\n";
            return kExitUsage;
        }
        std::cout << "Utilitario duplicador de Estoque " << VX_VERSION << '\n';
        printSettings();
        return 0;
    }
    if (arguments.size() == 1 && arguments.front() == "demo-db") {
        return runDemoDatabase(parser, demoOptions);
    }
    std::cerr << "utilestduplica: unknown command '" << arguments.join(' ').toStdString()
              << "'; see --help\n";
    return kExitUsage;
}
