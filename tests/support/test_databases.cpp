// Fresh databases of each backend for the tests, and direct checks through sqlite3 and libpq.
#include "support/test_databases.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/dblib/admin.h"
#include "sql/schema_scripts.h"

namespace vx::test {
namespace dblib = platform::dblib;

namespace {

// Reads a required server setting from the environment and throws when it is unset or empty,
// instead of returning "". A PostgreSQL or ODBC test therefore fails with a message naming the
// variable rather than reaching some default server.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error(std::string("the test PostgreSQL server is not set up (") + name +
                                 " is missing); run the tests through scripts/test");
    }
    return value;
}

// Builds a libpq keyword/value connection string for `database` on the test server, reading the
// environment again on each call. The connect_timeout of 10 seconds bounds how long an unreachable
// server can stall a test.
std::string pgConnInfo(const std::string& database) {
    return "host=" + env("VX_TEST_PG_HOST") + " port=" + env("VX_TEST_PG_PORT") +
           " user=" + env("VX_TEST_PG_USER") + " password=" + env("VX_TEST_PG_PASSWORD") +
           " dbname=" + database + " connect_timeout=10";
}

// Owns one libpq connection. Construction either leaves a connected handle or throws, the
// destructor finishes it, and copying is deleted so the handle is finished only once.
struct PgConn {
    explicit PgConn(const std::string& database) : conn(PQconnectdb(pgConnInfo(database).c_str())) {
        if (PQstatus(conn) != CONNECTION_OK) {
            // The error text belongs to the connection, so it is copied before PQfinish frees it.
            const std::string message = PQerrorMessage(conn);
            PQfinish(conn);
            throw std::runtime_error("cannot reach the test PostgreSQL server: " + message);
        }
    }
    ~PgConn() { PQfinish(conn); }
    PgConn(const PgConn&) = delete;
    PgConn& operator=(const PgConn&) = delete;

    // Executes `sql` with PQexec, which accepts several semicolon-separated statements in one
    // string and reports the last one's result. Any status other than command-ok or tuples-ok
    // throws with the SQL appended. Otherwise every row is copied out as strings before the result
    // is cleared.
    std::vector<std::vector<std::string>> run(const std::string& sql) const {
        PGresult* result = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error("PostgreSQL: " + message + " in: " + sql);
        }
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < PQnfields(result); ++c) {
                // A NULL cell becomes the literal "<null>", so a test can tell it apart from an
                // empty string.
                row.push_back(PQgetisnull(result, r, c) ? "<null>" : PQgetvalue(result, r, c));
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    PGconn* conn;
};

// The SQLite counterpart opens an existing file read-write only; without the create flag, a
// missing file is an error. The 5000 ms busy timeout makes a statement wait for a lock held by
// another connection, such as a LockHolder, before failing with SQLITE_BUSY.
struct SqliteConn {
    explicit SqliteConn(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when opening fails, so its message is
            // read and the handle closed before throwing.
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + file + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
    }
    ~SqliteConn() { sqlite3_close(db); }
    SqliteConn(const SqliteConn&) = delete;
    SqliteConn& operator=(const SqliteConn&) = delete;

    // Runs a script one statement at a time: sqlite3_prepare_v2 compiles the next statement and
    // advances `tail` past it. For "DELETE FROM A; SELECT x FROM B", both statements run, and rows
    // from every statement land in the single returned vector.
    std::vector<std::vector<std::string>> run(const std::string& sql) const {
        std::vector<std::vector<std::string>> rows;
        const char* tail = sql.c_str();
        while (*tail != '\0') {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK) {
                throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db) +
                                         " in: " + sql);
            }
            // Trailing whitespace or a comment prepares to a null statement, which ends the
            // script.
            if (stmt == nullptr)
                break;
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                    const unsigned char* text = sqlite3_column_text(stmt, c);
                    // NULL becomes "<null>"; any other value is read in SQLite's text form, for
                    // example a REAL 15.5 as "15.5".
                    row.push_back(sqlite3_column_type(stmt, c) == SQLITE_NULL
                                      ? "<null>"
                                      : reinterpret_cast<const char*>(text));
                }
                rows.push_back(std::move(row));
            }
            sqlite3_finalize(stmt);
            // The statement is finalized before this check, so an error such as a constraint
            // failure or busy timeout throws without leaving the statement open.
            if (rc != SQLITE_DONE) {
                throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db) +
                                         " in: " + sql);
            }
        }
        return rows;
    }

    sqlite3* db = nullptr;
};

// Combines the process id, the steady clock's tick count modulo 10^9 and a process-wide atomic
// counter, so parallel test processes and repeated calls in one process get different names, e.g.
// "vxt_4123_518273645_0". Only lowercase letters, digits and underscores occur, so PostgreSQL
// accepts the name unquoted.
std::string uniqueDatabaseName() {
    static std::atomic<int> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "vxt_" + std::to_string(getpid()) + "_" + std::to_string(now % 1000000000) + "_" +
           std::to_string(counter++);
}

}  // namespace

// The final return is reached only for a value outside the three enumerators.
std::string backendName(Backend backend) {
    switch (backend) {
        case Backend::Sqlite:
            return "sqlite";
        case Backend::Postgres:
            return "postgresql";
        case Backend::Odbc:
            return "odbc";
    }
    return "?";
}

std::vector<Backend> allBackends() {
    return {Backend::Sqlite, Backend::Postgres, Backend::Odbc};
}

std::string TestDatabase::serverUser() {
    return env("VX_TEST_PG_USER");
}
std::string TestDatabase::serverPassword() {
    return env("VX_TEST_PG_PASSWORD");
}

// SQLite gets a file inside its own TempDir. Both other backends get a new database created on the
// shared server. ODBC reaches that same PostgreSQL database through a driver connection string.
TestDatabase::TestDatabase(Backend backend, bool withSchema) : m_backend(backend) {
    if (backend == Backend::Sqlite) {
        m_dir = std::make_unique<TempDir>();
        m_source.driver = dblib::DriverKind::Sqlite;
        m_source.database = (m_dir->path() / "test.db").string();
        sqlite3* db = nullptr;
        // Opening and closing creates the empty file, which SqliteConn needs because it never
        // creates one.
        sqlite3_open(m_source.database.c_str(), &db);
        sqlite3_close(db);
    } else {
        m_databaseName = uniqueDatabaseName();
        // The temporary PgConn connects to the VX_TEST_PG_DATABASE database, since the new one
        // does not exist yet, and closes at the end of this statement.
        PgConn(env("VX_TEST_PG_DATABASE")).run("CREATE DATABASE " + m_databaseName);
        if (backend == Backend::Postgres) {
            m_source.driver = dblib::DriverKind::PostgreSql;
            m_source.host = env("VX_TEST_PG_HOST");
            m_source.port = env("VX_TEST_PG_PORT");
            m_source.database = m_databaseName;
        } else {
            m_source.driver = dblib::DriverKind::Odbc;
            m_source.connectionString =
                "Driver={PostgreSQL Unicode};Servername=" + env("VX_TEST_PG_HOST") +
                ";Port=" + env("VX_TEST_PG_PORT") + ";Database=" + m_databaseName +
                ";CommLog=0;Debug=0;";
        }
        m_source.user = serverUser();
        m_source.password = serverPassword();
    }
    // The schema goes through exec, that is, the engine's own client library rather than dblib.
    // ODBC takes the PostgreSQL dialect because its database is PostgreSQL.
    if (withSchema) {
        exec(std::string(sql::schemaScript(
            backend == Backend::Sqlite ? dblib::Dialect::Sqlite : dblib::Dialect::PostgreSql)));
    }
}

std::string TestDatabase::databaseName() const {
    return m_databaseName;
}

// Only the PostgreSQL and ODBC backends set m_databaseName; the SQLite file goes when m_dir
// removes its folder. WITH (FORCE) ends sessions still connected to the database, which would
// otherwise make the drop fail. Errors are swallowed so the destructor never throws.
TestDatabase::~TestDatabase() {
    if (!m_databaseName.empty()) {
        try {
            PgConn(env("VX_TEST_PG_DATABASE"))
                .run("DROP DATABASE IF EXISTS " + m_databaseName + " WITH (FORCE)");
        } catch (const std::exception&) {
            // A database left behind dies with the throwaway server.
        }
    }
}

dblib::DataSource TestDatabase::sourceWithoutAccount() const {
    dblib::DataSource source = m_source;
    source.user.clear();
    source.password.clear();
    return source;
}

void TestDatabase::registerAs(const std::string& name) const {
    dblib::registerDataSource(name, m_source);
}

void TestDatabase::exec(const std::string& sql) const {
    query(sql);
}

// Each call opens a fresh connection and closes it afterwards. Statements therefore autocommit and
// see whatever other connections have committed. The ODBC backend is read through libpq as well.
std::vector<std::vector<std::string>> TestDatabase::query(const std::string& sql) const {
    if (m_backend == Backend::Sqlite)
        return SqliteConn(m_source.database).run(sql);
    return PgConn(m_databaseName).run(sql);
}

// "SELECT COUNT(*) FROM MKAR" yields {{"0"}} and so returns "0"; no rows, two rows or two columns
// throw.
std::string TestDatabase::scalar(const std::string& sql) const {
    const auto rows = query(sql);
    if (rows.size() != 1 || rows[0].size() != 1) {
        throw std::runtime_error("expected one value from: " + sql);
    }
    return rows[0][0];
}

// The constructor sets exactly one of the two pointers, and release() empties both.
struct LockHolder::Impl {
    std::unique_ptr<SqliteConn> sqlite;
    std::unique_ptr<PgConn> pg;
};

// On SQLite, BEGIN IMMEDIATE takes the database's write lock before `sql` runs. On PostgreSQL,
// `sql` takes row locks inside the open transaction. Either lock lasts until release().
LockHolder::LockHolder(const TestDatabase& database, const std::string& sql)
    : m_impl(std::make_unique<Impl>()) {
    if (database.backend() == Backend::Sqlite) {
        m_impl->sqlite = std::make_unique<SqliteConn>(database.source().database);
        m_impl->sqlite->run("BEGIN IMMEDIATE");
        m_impl->sqlite->run(sql);
    } else {
        m_impl->pg = std::make_unique<PgConn>(database.databaseName());
        m_impl->pg->run("BEGIN");
        m_impl->pg->run(sql);
    }
}

// If COMMIT throws, the Impl is still destroyed with the LockHolder, which closes the connection.
LockHolder::~LockHolder() {
    try {
        release();
    } catch (const std::exception&) {
        // The connection closes with the scope; its transaction ends with it.
    }
}

// Commits on whichever connection exists, then drops both. Once both pointers are null, later
// calls, including the destructor's, do nothing. If a COMMIT throws, the resets are skipped.
void LockHolder::release() {
    if (m_impl->sqlite)
        m_impl->sqlite->run("COMMIT");
    if (m_impl->pg)
        m_impl->pg->run("COMMIT");
    m_impl->sqlite.reset();
    m_impl->pg.reset();
}

}  // namespace vx::test
