// The demo-db command: its options, the report of what it replaced and the counts it loaded.
#include "app/commands/demo_db_command.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "app/demo_database.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/driver.h"

namespace vx::app {
namespace {

namespace dblib = platform::dblib;

// Used both as the command's name and as the label of every message it prints.
constexpr const char* kName = "demo-db";

// The help texts carry the limits and the default data-source name, so --help shows them.
struct Options {
    const QCommandLineOption products{
        "products", QString("Number of products, 0 to %1.").arg(kMaxDemoProducts), "N"};
    const QCommandLineOption seed{"seed", "Seed of the made-up data (default 1).", "S"};
    const QCommandLineOption dataSource{"datasource",
                                        QString("Data-source name (the default connection's, %1).")
                                            .arg(data::kDefaultDataSourceName),
                                        "NAME"};
};

// Built once on first use; demoDbCommand registers these very objects, and run reads the parsed
// values back through them.
const Options& options() {
    static const Options instance;
    return instance;
}

// Sixteen zero-padded hex digits plus the terminator: 255 prints as 00000000000000ff.
std::string hex(std::uint64_t value) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

// The elapsed time is printed with two decimals, as in "3.14 s".
void printCounts(const DemoDatabaseCounts& counts, std::chrono::duration<double> elapsed) {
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
}

// Replaces the tables of data source `name` with a demo database and reports it.
int createAndReport(const std::string& name, std::int64_t products, std::uint64_t seed) {
    try {
        // A data source that cannot be resolved throws DbFailure, which is caught below before
        // anything is replaced.
        dblib::DataSource source = dblib::resolveDataSource(name);
        // The program's own account signs in, as the default connection does.
        source.password = data::builtInDefaultPassword();
        // Timing starts after resolving, so it covers the creation and loading of the tables.
        const auto start = std::chrono::steady_clock::now();
        // The first callback reports progress per table; the second runs once the database is
        // reached.
        const DemoDatabaseCounts counts = createDemoDatabase(
            source, products, seed,
            [](const std::string& table, std::int64_t rows) {
                // Only the big tables take long enough to be worth a word.
                if (rows >= 100'000)
                    std::cerr << "  " << table << ": " << rows << " rows\n";
            },
            // Said once the database is reached: a run that cannot reach it replaces nothing.
            [&] {
                std::cout << "Replacing the suite's tables of "
                          << dblib::describeDataSource(name, source) << " with a demo database"
                          << std::endl;
            });
        printCounts(counts, std::chrono::steady_clock::now() - start);
        return kExitDone;
    } catch (const dblib::DbFailure& error) {
        return failure(kName, error.message() + " (" + error.detail() + ")");
    } catch (const std::exception& error) {
        return failure(kName, error.what());
    }
}

int run(const QCommandLineParser& parser) {
    const Options& option = options();
    bool ok = false;
    // An unset option gives empty text, and toLongLong then fails, so missing, non-numeric or
    // out-of-range values all give the same usage error.
    const qlonglong products = parser.value(option.products).toLongLong(&ok);
    if (!parser.isSet(option.products) || !ok || products < 0 || products > kMaxDemoProducts) {
        return usageError(kName, "needs --products N, a whole number from 0 to " +
                                     std::to_string(kMaxDemoProducts));
    }
    // Seed 1 when not given; any 64-bit unsigned value, 0 included, is accepted.
    std::uint64_t seed = 1;
    if (parser.isSet(option.seed)) {
        seed = parser.value(option.seed).toULongLong(&ok);
        if (!ok) {
            return usageError(
                kName, "--seed must be a whole number from 0 to " + std::to_string(UINT64_MAX));
        }
    }
    // The data-source name is taken as typed, without trimming.
    const std::string name = parser.isSet(option.dataSource)
                                 ? parser.value(option.dataSource).toStdString()
                                 : std::string(data::kDefaultDataSourceName);
    return createAndReport(name, products, seed);
}

}  // namespace

// Built once; its options are the same objects that run reads through options().
const Command& demoDbCommand() {
    static const Command command{kName,
                                 "Create or replace a demo database (drops the suite's tables).",
                                 "--products N [--seed S] [--datasource NAME]",
                                 {options().products, options().seed, options().dataSource},
                                 run};
    return command;
}

}  // namespace vx::app
