// The SQLite driver: the embedded database the program uses when no server is configured.
// The file runs in WAL mode with every commit made durable; the program's implicit transaction
// is an SQLite write transaction, taken with BEGIN IMMEDIATE by the first statement that writes
// or locks rows, so a lock held elsewhere shows up at once as a busy answer (1222 once the busy
// timeout has passed) instead of a deadlock later in the transaction.
#include "platform/dblib/drivers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "platform/dblib/bulk_rows.h"
#include "platform/os/windows_path.h"

namespace vx::platform::dblib {

namespace {

// Rows written by bulkInsert between two commits: keeps the WAL small on very large loads.
constexpr int kBulkRowsPerCommit = 50000;

// Rows read per page of a held read when the program did not ask for a fetch size.
constexpr int kDefaultFetchSize = 100;

std::int32_t nativeCodeOf(int code, std::string_view message) {
    switch (code) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return native::kDuplicateKey;
        case SQLITE_CONSTRAINT_UNIQUE:
            return native::kDuplicateIndex;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return native::kForeignKey;
        case SQLITE_CONSTRAINT_NOTNULL:
            return native::kNotNull;
        default:
            break;
    }
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return native::kLockTimeout;
        case SQLITE_MISMATCH:
            return native::kConversion;
        case SQLITE_ERROR:
            if (message.find("no such table") != std::string_view::npos) {
                return native::kMissingObject;
            }
            if (message.find("no such column") != std::string_view::npos) {
                return native::kMissingColumn;
            }
            if (message.find("syntax error") != std::string_view::npos ||
                message.find("incomplete input") != std::string_view::npos ||
                message.find("unrecognized token") != std::string_view::npos) {
                return native::kSyntax;
            }
            break;
        default:
            break;
    }
    return native::kGeneric;
}

DbFailure failure(int code, const std::string& message) {
    return DbFailure(nativeCodeOf(code, message), message, "SQLite " + std::to_string(code));
}

// The failure `db` reports for the call that just answered `code`.
DbFailure lastFailure(sqlite3* db, int code) {
    return failure(code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The database handle shared by a connection and its statements. Statements may outlive the
// connection (the library keeps their declarations); once it is closed they only fail.
class Session {
public:
    Session(const std::string& file, int lockTimeoutMs, bool createMissing);
    ~Session() { close(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Closes the handle; it is freed once the last statement is finalized.
    void close() {
        if (m_db != nullptr)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    bool isOpen() const { return m_db != nullptr; }

    // The open handle; throws when the connection was closed.
    sqlite3* handle() const {
        if (m_db == nullptr) {
            throw DbFailure(native::kConnectionFailure, "the connection is closed",
                            "SQLite " + std::to_string(SQLITE_MISUSE));
        }
        return m_db;
    }

    // Runs `sql` (one or more statements, no values) or throws.
    void run(const std::string& sql) {
        sqlite3* db = handle();
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw lastFailure(db, rc);
    }

    // Runs `sql` and ignores a failure (undoing work after a failure already being reported).
    void runQuietly(const char* sql) {
        if (m_db != nullptr)
            sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    }

    // Prepares the single statement of `text`, kept for many runs.
    StatementHandle prepare(const std::string& text) {
        sqlite3* db = handle();
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, &tail);
        StatementHandle statement(raw);
        if (rc != SQLITE_OK)
            throw lastFailure(db, rc);
        if (statement == nullptr) {
            throw DbFailure(native::kSyntax, "the statement text holds no statement",
                            "SQLite " + std::to_string(SQLITE_MISUSE));
        }
        // A second statement would silently not run: refuse it. Comments and blanks are fine.
        const int tailLength = static_cast<int>(text.data() + text.size() - tail);
        sqlite3_stmt* rest = nullptr;
        rc = sqlite3_prepare_v2(db, tail, tailLength, &rest, nullptr);
        const bool moreStatements = rest != nullptr || rc != SQLITE_OK;
        sqlite3_finalize(rest);
        if (moreStatements) {
            throw DbFailure(native::kGeneric, "the statement text holds more than one statement",
                            "SQLite " + std::to_string(SQLITE_MISUSE));
        }
        return statement;
    }

    bool inTransaction() const { return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0; }

    // Takes the write transaction unless one is open; answers whether it took it.
    bool beginWrite() {
        if (inTransaction())
            return false;
        run("BEGIN IMMEDIATE");
        return true;
    }

    void commit() {
        if (inTransaction())
            run("COMMIT");
    }

    // A name for a temporary table of this connection.
    std::string newTempTableName() { return "vx_held_read_" + std::to_string(++m_tempTables); }

private:
    sqlite3* m_db = nullptr;
    int m_tempTables = 0;
};

// A database file is opened, never made up, unless asked: a run on a file that is not there
// must say so, not fail later on a missing table of an empty database it created.
Session::Session(const std::string& file, int lockTimeoutMs, bool createMissing) {
    if (file.empty()) {
        throw DbFailure(native::kCannotOpenDatabase, "no database file was given",
                        "SQLite " + std::to_string(SQLITE_CANTOPEN));
    }
    const std::string path = os::toNativePath(file).string();
    const auto cannotOpen = [&](const std::string& reason, int rc) {
        return DbFailure(native::kCannotOpenDatabase,
                         "cannot open the SQLite database file \"" + path + "\": " + reason,
                         "SQLite " + std::to_string(rc));
    };
    const int flags = SQLITE_OPEN_READWRITE | (createMissing ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        const bool missing = !createMissing && !std::filesystem::exists(path, ec);
        const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        close();
        throw cannotOpen(missing ? "it does not exist" : message, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, std::max(0, lockTimeoutMs));
    // Names arrive quoted ("[Name]" becomes "name"): a quoted name that is no column must fail,
    // not read as a text of that name.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    try {
        // A file that is not a database only shows itself here, at the first read.
        run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
            " PRAGMA temp_store=FILE;");
    } catch (const DbFailure& error) {
        close();
        throw DbFailure(native::kCannotOpenDatabase,
                        "cannot open the SQLite database file \"" + path + "\": " + error.message(),
                        error.detail());
    }
}

// Runs `statement` to its end (writes, fills); leaves it reset.
void runToEnd(sqlite3* db, sqlite3_stmt* statement) {
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        DbFailure error = lastFailure(db, rc);
        sqlite3_reset(statement);
        throw error;
    }
    sqlite3_reset(statement);
}

// One step of a read: true on a row, false at the end (the statement is then reset).
bool stepRow(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        DbFailure error = lastFailure(db, rc);
        sqlite3_reset(statement);
        throw error;
    }
    sqlite3_reset(statement);
    return false;
}

// `value` written with `scale` decimals and read back, as a numeric(p, s) column keeps it.
double roundedToScale(double value, int scale) {
    if (!std::isfinite(value) || scale < 0 || scale > 15)
        return value;
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, scale);
    if (written.ec != std::errc())
        return value;
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

// Binds `value` to parameter `index` as `binding` says (binding may be null: the value's own type).
void bindValue(sqlite3* db, sqlite3_stmt* statement, int index, const ParamSpec* binding,
               const ParamValue& value) {
    const ParamType type = binding != nullptr ? binding->type : ParamType::VarChar;
    const bool typed = binding != nullptr;
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(statement, index);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(statement, index, *integer);
    } else if (const auto* number = std::get_if<double>(&value)) {
        const bool integral = typed && (type == ParamType::Int16 || type == ParamType::Int32);
        if (integral && std::isfinite(*number) && std::fabs(*number) < 9.0e18) {
            rc = sqlite3_bind_int64(statement, index, std::llround(*number));
        } else if (typed && type == ParamType::Decimal) {
            rc = sqlite3_bind_double(statement, index, roundedToScale(*number, binding->scale));
        } else {
            rc = sqlite3_bind_double(statement, index, *number);
        }
    } else {
        std::string_view text = std::get<std::string>(value);
        if (typed && type == ParamType::FixedChar) {
            // char(n) compares without its trailing blanks; SQLite text does not.
            const auto last = text.find_last_not_of(' ');
            text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
        }
        rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        throw lastFailure(db, rc);
}

// Binds the program's values to every parameter of `statement`; values beyond the statement's
// parameters are ignored, as an ODBC driver ignores extra bound parameters.
void bindValues(sqlite3* db, sqlite3_stmt* statement, const std::vector<ParamSpec>& specs,
                const std::vector<ParamValue>& values) {
    sqlite3_reset(statement);
    const int count = sqlite3_bind_parameter_count(statement);
    if (static_cast<int>(values.size()) < count) {
        throw DbFailure(native::kGeneric,
                        "the statement has " + std::to_string(count) + " parameters but " +
                            std::to_string(values.size()) + " values were given",
                        "SQLite " + std::to_string(SQLITE_RANGE));
    }
    for (int i = 0; i < count; ++i) {
        const ParamSpec* binding = i < static_cast<int>(specs.size()) ? &specs[i] : nullptr;
        bindValue(db, statement, i + 1, binding, values[i]);
    }
}

// The cells of the current row from column `first` on.
void readRow(sqlite3_stmt* statement, int first, Row& row) {
    const int count = sqlite3_column_count(statement);
    row.clear();
    row.reserve(static_cast<std::size_t>(std::max(0, count - first)));
    for (int c = first; c < count; ++c) {
        switch (sqlite3_column_type(statement, c)) {
            case SQLITE_NULL:
                row.emplace_back(std::monostate{});
                break;
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                const int size = sqlite3_column_bytes(statement, c);
                row.emplace_back(bytes != nullptr ? std::string(bytes, size) : std::string());
                break;
            }
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                const int size = sqlite3_column_bytes(statement, c);
                row.emplace_back(text != nullptr ? std::string(text, size) : std::string());
                break;
            }
        }
    }
}

// A statement run straight on its prepared handle: writes, calls, and the reads of kinds 1 to 3.
// Reads run one row ahead of the caller, so that the statement is reset as soon as its last row
// is taken: a single-row read the caller never closes does not keep its snapshot (and with it
// the WAL) pinned.
class DirectStatement : public DriverStatement {
public:
    DirectStatement(std::shared_ptr<Session> session, const TranslatedStatement& statement,
                    std::vector<ParamSpec> params)
        : m_session(std::move(session)),
          m_statement(m_session->prepare(statement.text)),
          m_params(std::move(params)),
          m_returnsRows(statement.returnsRows),
          m_writes(!statement.returnsRows || statement.locksRows) {}

    void execute(const std::vector<ParamValue>& values) override {
        close();
        sqlite3* db = m_session->handle();
        bindValues(db, m_statement.get(), m_params, values);
        if (m_writes)
            m_session->beginWrite();
        if (!m_returnsRows) {
            runToEnd(db, m_statement.get());
            return;
        }
        // Stepping here reports a failing read at its execution, as a server would.
        if (stepRow(db, m_statement.get())) {
            readRow(m_statement.get(), 0, m_ahead);
            m_onRow = stepRow(db, m_statement.get());
            m_hasAhead = true;
        }
    }

    bool next(Row& row) override {
        if (!m_hasAhead) {
            if (!m_failure)
                return false;
            const DbFailure failure = *m_failure;
            m_failure.reset();
            throw failure;
        }
        std::swap(row, m_ahead);
        m_hasAhead = false;
        if (m_onRow) {
            readRow(m_statement.get(), 0, m_ahead);
            m_hasAhead = true;
            try {
                m_onRow = stepRow(m_session->handle(), m_statement.get());
            } catch (const DbFailure& failure) {
                // The row in hand is good; the failure belongs to the one after it.
                m_onRow = false;
                m_failure = failure;
            }
        }
        return true;
    }

    void close() override {
        if (m_onRow && m_session->isOpen())
            sqlite3_reset(m_statement.get());
        m_onRow = false;
        m_hasAhead = false;
        m_failure.reset();
    }

private:
    std::shared_ptr<Session> m_session;
    StatementHandle m_statement;
    std::vector<ParamSpec> m_params;
    bool m_returnsRows;
    bool m_writes;
    Row m_ahead;  // the next row to hand out
    bool m_hasAhead = false;
    bool m_onRow = false;                // the statement stands on the row after m_ahead
    std::optional<DbFailure> m_failure;  // met reading ahead, reported in its turn
};

// A read that stays readable across the connection's commits (kind 0). Its result is copied
// into a temporary table (file-backed) at execution and read back page by page, so that no
// statement stays active between pages: an open read would pin its WAL snapshot and keep the
// WAL from being checkpointed for as long as the read lasts.
class HeldRead : public DriverStatement {
public:
    HeldRead(std::shared_ptr<Session> session, const TranslatedStatement& statement,
             std::vector<ParamSpec> params, int fetchSize)
        : m_session(std::move(session)),
          m_select(statement.text),
          m_table("temp." + m_session->newTempTableName()),
          m_create(m_session->prepare("CREATE TABLE " + m_table + " AS " + m_select)),
          m_params(std::move(params)),
          m_fetchSize(fetchSize > 0 ? fetchSize : kDefaultFetchSize),
          m_locksRows(statement.locksRows) {}

    ~HeldRead() override {
        close();
        if (!m_session->isOpen())
            return;
        m_create.reset();
        m_fill.reset();
        m_clear.reset();
        m_page.reset();
        m_exists.reset();
        m_session->runQuietly(("DROP TABLE IF EXISTS " + m_table).c_str());
    }

    void execute(const std::vector<ParamValue>& values) override {
        close();
        sqlite3* db = m_session->handle();
        if (m_locksRows)
            m_session->beginWrite();
        // The table stays from one run to the next; a rolled-back transaction may have taken it.
        if (tableExists()) {
            if (m_filled)
                runToEnd(db, statement(m_clear, "DELETE FROM " + m_table));
            sqlite3_stmt* fill = statement(m_fill, "INSERT INTO " + m_table + " " + m_select);
            bindValues(db, fill, m_params, values);
            m_filled = true;
            runToEnd(db, fill);
        } else {
            bindValues(db, m_create.get(), m_params, values);
            runToEnd(db, m_create.get());
            m_filled = true;
        }
        m_active = true;
        m_exhausted = false;
        m_lastRowid = 0;
    }

    bool next(Row& row) override {
        if (!m_active)
            return false;
        if (m_position == m_rows.size() && (m_exhausted || !fetchPage())) {
            close();
            return false;
        }
        row = std::move(m_rows[m_position++]);
        return true;
    }

    void close() override {
        m_active = false;
        m_rows.clear();
        m_position = 0;
        // Empty the copy now so that the temporary file does not keep a large result.
        if (m_filled && m_session->isOpen()) {
            sqlite3_stmt* clear = m_clear.get();
            if (clear == nullptr) {
                try {
                    clear = statement(m_clear, "DELETE FROM " + m_table);
                } catch (const DbFailure&) {
                    return;  // emptied at the next run
                }
            }
            if (sqlite3_step(clear) == SQLITE_DONE)
                m_filled = false;
            sqlite3_reset(clear);
        }
    }

private:
    // The cached statement `handle`, prepared from `text` on first use.
    sqlite3_stmt* statement(StatementHandle& handle, const std::string& text) {
        if (handle == nullptr)
            handle = m_session->prepare(text);
        return handle.get();
    }

    bool tableExists() {
        sqlite3* db = m_session->handle();
        sqlite3_stmt* query =
            statement(m_exists, "SELECT count(*) FROM temp.sqlite_master WHERE name = ?1");
        const std::string name = m_table.substr(m_table.find('.') + 1);
        sqlite3_reset(query);
        sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        const bool found = stepRow(db, query) && sqlite3_column_int(query, 0) > 0;
        sqlite3_reset(query);
        return found;
    }

    // Reads the next page of the copy; false when there is no row left.
    bool fetchPage() {
        sqlite3* db = m_session->handle();
        sqlite3_stmt* page = statement(m_page, "SELECT rowid, * FROM " + m_table +
                                                   " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2");
        sqlite3_reset(page);
        sqlite3_bind_int64(page, 1, m_lastRowid);
        sqlite3_bind_int(page, 2, m_fetchSize);
        m_rows.clear();
        m_position = 0;
        while (stepRow(db, page)) {
            m_lastRowid = sqlite3_column_int64(page, 0);
            readRow(page, 1, m_rows.emplace_back());
        }
        m_exhausted = static_cast<int>(m_rows.size()) < m_fetchSize;
        return !m_rows.empty();
    }

    std::shared_ptr<Session> m_session;
    std::string m_select;
    std::string m_table;  // "temp.<name>"
    StatementHandle m_create;
    StatementHandle m_fill;
    StatementHandle m_clear;
    StatementHandle m_page;
    StatementHandle m_exists;
    std::vector<ParamSpec> m_params;
    int m_fetchSize;
    bool m_locksRows;
    bool m_filled = false;     // the copy holds rows of a run
    bool m_active = false;     // a run is being read
    bool m_exhausted = false;  // the last page was the final one
    sqlite3_int64 m_lastRowid = 0;
    std::vector<Row> m_rows;  // the current page
    std::size_t m_position = 0;
};

// Table and column names cannot travel as parameters; accept plain (optionally qualified)
// identifiers only, so that nothing but a name is ever put into the statement text.
const std::string& checkedName(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
    if (!plain) {
        throw DbFailure(native::kGeneric, "\"" + name + "\" is not a valid table or column name",
                        "SQLite " + std::to_string(SQLITE_MISUSE));
    }
    return name;
}

class SqliteConnection : public DriverConnection {
public:
    explicit SqliteConnection(const DataSource& source)
        : m_session(std::make_shared<Session>(source.database, source.lockTimeoutMs,
                                              source.createMissing)) {}

    ~SqliteConnection() override { m_session->close(); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect dialect() const override { return Dialect::Sqlite; }

    std::unique_ptr<DriverStatement> prepare(const TranslatedStatement& statement,
                                             StatementKind kind,
                                             const std::vector<ParamSpec>& params,
                                             int fetchSize) override {
        if (kind == StatementKind::HeldRead && statement.returnsRows) {
            return std::make_unique<HeldRead>(m_session, statement, params, fetchSize);
        }
        return std::make_unique<DirectStatement>(m_session, statement, params);
    }

    void commit() override { m_session->commit(); }

    std::string serverDateTime() override {
        sqlite3* db = m_session->handle();
        StatementHandle query =
            m_session->prepare("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
        if (!stepRow(db, query.get())) {
            throw DbFailure(native::kGeneric, "the database gave no clock reading",
                            "SQLite " + std::to_string(SQLITE_ERROR));
        }
        return reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    }

    void executeScript(const std::string& script) override {
        atomically("vx_script", [&](bool&) { m_session->run(script); });
        m_session->commit();
    }

    void bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow) override {
        if (columns.empty()) {
            throw DbFailure(native::kGeneric, "no columns were given to load",
                            "SQLite " + std::to_string(SQLITE_MISUSE));
        }
        std::string names;
        std::string marks;
        for (const std::string& column : columns) {
            names += (names.empty() ? "" : ", ") + checkedName(column);
            marks += marks.empty() ? "?" : ", ?";
        }
        sqlite3* db = m_session->handle();
        StatementHandle insert = m_session->prepare("INSERT INTO " + checkedName(table) + " (" +
                                                    names + ") VALUES (" + marks + ")");
        const std::vector<ParamSpec> untyped;  // texts are stored as given
        atomically("vx_bulk", [&](bool& began) {
            int rowsInBatch = 0;
            const auto insertRow = [&](const std::vector<ParamValue>& values) {
                bindValues(db, insert.get(), untyped, values);
                runToEnd(db, insert.get());
                if (++rowsInBatch == kBulkRowsPerCommit) {
                    m_session->run("RELEASE vx_bulk; COMMIT; BEGIN IMMEDIATE; SAVEPOINT vx_bulk");
                    began = true;
                    rowsInBatch = 0;
                }
            };
            forEachBulkRow(columns.size(), nextRow, "SQLite " + std::to_string(SQLITE_RANGE),
                           insertRow);
        });
        m_session->commit();
    }

private:
    // Runs `work` inside the write transaction under the savepoint `name`; when it fails, what
    // it did is undone and the failure passed on (work done before it is kept, uncommitted).
    // `work` is told whether the transaction is its own, and sets that when it commits and
    // begins a new one under the same savepoint.
    template <typename Work>
    void atomically(const std::string& name, Work work) {
        bool began = m_session->beginWrite();
        m_session->run("SAVEPOINT " + name);
        try {
            work(began);
        } catch (...) {
            // Some failures (a full disk) have already rolled the transaction back.
            if (m_session->inTransaction()) {
                if (began) {
                    m_session->runQuietly("ROLLBACK");
                } else {
                    m_session->runQuietly(("ROLLBACK TO " + name + "; RELEASE " + name).c_str());
                }
            }
            throw;
        }
        m_session->run("RELEASE " + name);
    }

    std::shared_ptr<Session> m_session;
};

}  // namespace

std::unique_ptr<DriverConnection> openSqliteConnection(const DataSource& source) {
    return std::make_unique<SqliteConnection>(source);
}

}  // namespace vx::platform::dblib
