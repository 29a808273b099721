// The demo database: the suite's tables created afresh and filled with a made-up catalogue,
// establishments, depots and stock, the same for the same seed, for trying the program and
// for benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dblib/data_source.h"

namespace vx::app {

// What a demo database holds.
struct DemoDatabaseCounts {
    std::int64_t products = 0;             // MPRO rows
    std::int64_t establishments = 0;       // DEST rows
    std::int64_t depots = 0;               // MDEP rows
    std::int64_t inactiveDepots = 0;       // MDEP rows with mdepAtivo 1
    std::int64_t stockRows = 0;            // MEST rows
    std::int64_t originProducts = 0;       // products stocked at establishment 1
    std::int64_t destinationProducts = 0;  // products already in establishment 2, depot 1
    std::uint64_t digest = 0;              // of every value written, to compare two runs
};

// Reports the rows written so far into `table`: 0 at its start, then every 100 000 rows and
// once more with its total unless that was just reported.
using DemoProgress = std::function<void(const std::string& table, std::int64_t rows)>;

// The most products a demo database holds (codes stay within 15 characters and in order).
inline constexpr std::int64_t kMaxDemoProducts = 99'999'999;

// Drops the suite's tables of `source` (SQLite, whose file is created when missing, or
// PostgreSQL) and creates them anew with
// `productCount` products (0 to kMaxDemoProducts), establishments 1 to 5 with three active
// depots (1 to 3) and an inactive one (4) each, stock for about a third of the products in the
// depots of establishment 1 (active and inactive), a tenth of those also in depot 1 of
// establishment 2, the "P-VRPL01" parameter and one user. Everything follows from `seed`.
// Throws std::invalid_argument for a count out of range, std::runtime_error for a database
// without a schema script (SQL Server), and DbFailure for database failures.
// `connected`, when given, is called once the database is reached, before anything is dropped.
DemoDatabaseCounts createDemoDatabase(const platform::dblib::DataSource& source,
                                      std::int64_t productCount, std::uint64_t seed,
                                      const DemoProgress& progress = {},
                                      const std::function<void()>& connected = {});

}  // namespace vx::app
