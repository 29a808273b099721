// Real databases for the tests: a fresh SQLite file, a fresh database on the throwaway
// PostgreSQL server that scripts/test starts, or that same database reached through the
// psqlODBC driver. Checks read the database with the engine's own client library, not through
// the code under test.
//
// The PostgreSQL server is found through VX_TEST_PG_HOST, VX_TEST_PG_PORT, VX_TEST_PG_USER,
// VX_TEST_PG_PASSWORD and VX_TEST_PG_DATABASE; a PostgreSQL or ODBC backend without them fails
// its test with a message saying so (they are never skipped).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dblib/data_source.h"
#include "support/test_support.h"

namespace vx::test {

enum class Backend { Sqlite, Postgres, Odbc };

// "sqlite", "postgresql", "odbc" (also usable as a test-name suffix).
std::string backendName(Backend backend);

// Every backend, for value-parameterised suites.
std::vector<Backend> allBackends();

// Names the instances of a suite parameterised by backend after their backend.
struct BackendParamName {
    std::string operator()(const ::testing::TestParamInfo<Backend>& param) const {
        return backendName(param.param);
    }
};

// A fresh, empty database of one backend, dropped at the end of the scope.
class TestDatabase {
public:
    // Creates the database; with `withSchema` the program's schema script is run on it.
    explicit TestDatabase(Backend backend, bool withSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return m_backend; }

    // What the library needs to reach the database (with the password of the test server).
    const platform::dblib::DataSource& source() const { return m_source; }

    // The source without user and password, as a settings section would give it; the test
    // passes the password through the library's settings.
    platform::dblib::DataSource sourceWithoutAccount() const;

    // Registers the database under the data-source name `name` (see registerDataSource).
    void registerAs(const std::string& name) const;

    // Runs statements in the database's own dialect on a separate connection, autocommit.
    void exec(const std::string& sql) const;

    // Runs a query on a separate connection; every cell as text, NULL as "<null>".
    std::vector<std::vector<std::string>> query(const std::string& sql) const;

    // The single value of a one-row, one-column query.
    std::string scalar(const std::string& sql) const;

    // The PostgreSQL database's name ("" for SQLite).
    std::string databaseName() const;

    // The user name and password of the test server (PostgreSQL and ODBC backends).
    static std::string serverUser();
    static std::string serverPassword();

private:
    Backend m_backend;
    platform::dblib::DataSource m_source;
    std::unique_ptr<TempDir> m_dir;  // sqlite
    std::string m_databaseName;      // postgresql, odbc
};

// A second connection that holds a row lock: it begins a transaction and runs `sql` (an UPDATE
// of the row, say) on it, and keeps the transaction open until release() or the end of the
// scope. On SQLite any write transaction locks the whole database.
class LockHolder {
public:
    LockHolder(const TestDatabase& database, const std::string& sql);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Commits the transaction, letting the lock go (once; later calls do nothing).
    void release();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vx::test
