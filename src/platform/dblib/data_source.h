// Resolution of a data-source name into what a driver needs to connect, the way an ODBC
// manager would: first a section [DataSource NAME] of the program's settings file, then a
// built-in registration, otherwise the name is an ODBC DSN.
//
// Settings file keys:
//   Driver=sqlite      Database=<file path>
//   Driver=postgresql  Host=, Port=, Database=, User= (all optional; libpq's defaults apply)
//   Driver=odbc        DSN= or ConnectionString=
//   LockTimeoutMs=     how long a row lock is waited for before failing with 1222 (1000)
#pragma once

#include <map>
#include <string>

namespace vx::platform::dblib {

enum class DriverKind { Sqlite, PostgreSql, Odbc };

struct DataSource {
    DriverKind driver = DriverKind::Odbc;
    std::string database;  // sqlite file, or database name
    std::string host;      // postgresql
    std::string port;      // postgresql
    std::string user;
    std::string password;          // only ever given by the program, never read from a file
    std::string dsn;               // odbc
    std::string connectionString;  // odbc: used as given, instead of DSN=
    int lockTimeoutMs = 1000;
    bool createMissing = false;  // sqlite: create the file when missing (demo databases only)
};

// Registers a data source under `name`, used when the settings file has no section for it.
void registerDataSource(const std::string& name, const DataSource& source);

// Forgets the registrations (tests).
void clearRegisteredDataSources();

// The data source `name` stands for.
DataSource resolveDataSource(const std::string& name);

// The connection data "KEY=value;KEY=value;" as upper-cased keys and their values; empty
// entries are skipped.
std::map<std::string, std::string> parseConnectionData(const std::string& text);

// Where data source `name` points, for the operator: its driver and file, or its database and
// server (as "NAME (PostgreSQL database suite on db1:5432)"); never the password, nor a
// connection string, which may hold one.
std::string describeDataSource(const std::string& name, const DataSource& source);

// `source` with the program's own settings applied over it: DATABASE= and SERVER= of the
// connection data (SERVER may be "host,port" or "host:port"), then user and password when
// given.
DataSource applyOverrides(DataSource source, const std::string& connectionData,
                          const std::string& user, const std::string& password);

}  // namespace vx::platform::dblib
