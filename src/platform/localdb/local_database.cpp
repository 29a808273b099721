#include "platform/localdb/local_database.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace vx::platform::localdb {
namespace {

int engineNumber(int sqliteCode) {
    switch (sqliteCode & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kErrorLocked;
        case SQLITE_CANTOPEN:
            return kErrorCannotOpen;
        case SQLITE_ERROR:
            return kErrorSyntax;
        default:
            return kErrorGeneral;
    }
}

std::string sqlIdentifier(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        out.push_back(c);
        if (c == '"') {
            out.push_back('"');
        }
    }
    out.push_back('"');
    return out;
}

std::string columnType(const FieldDef& field) {
    switch (field.type) {
        case FieldType::Text:
            return "TEXT";
        case FieldType::Memo:
            return "TEXT";
        case FieldType::Single:
        case FieldType::Double:
            return "REAL";
        case FieldType::Currency:
            return "NUMERIC";
        case FieldType::Date:
            return "REAL";
        default:
            return "INTEGER";
    }
}

std::string columnDefinition(const FieldDef& field) {
    std::string sql = sqlIdentifier(field.name) + " " + columnType(field);
    if ((field.attributes & kAutoIncrementAttribute) != 0) {
        sql += " PRIMARY KEY AUTOINCREMENT";
    } else if (field.type == FieldType::Text && field.size > 0) {
        sql += " CHECK (length(" + sqlIdentifier(field.name) +
               ") <= " + std::to_string(field.size) + ")";
    }
    if ((field.type == FieldType::Text || field.type == FieldType::Memo) &&
        !field.allowZeroLength) {
        sql += " CHECK (" + sqlIdentifier(field.name) + " <> '')";
    }
    return sql;
}

}  // namespace

LocalDatabase::~LocalDatabase() {
    close();
}

LocalDatabase::LocalDatabase(LocalDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_file(std::move(other.m_file)),
      m_editing(std::exchange(other.m_editing, false)) {
}

LocalDatabase& LocalDatabase::operator=(LocalDatabase&& other) noexcept {
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_file = std::move(other.m_file);
        m_editing = std::exchange(other.m_editing, false);
    }
    return *this;
}

void LocalDatabase::fail(int code) const {
    throw LocalDatabaseError(engineNumber(code),
                             m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code));
}

LocalDatabase LocalDatabase::create(const std::filesystem::path& file, std::string_view locale) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        throw LocalDatabaseError(kErrorDatabaseExists, "Database already exists.");
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    LocalDatabase database(db, file);
    if (rc != SQLITE_OK) {
        database.fail(rc);
    }
    database.execute("CREATE TABLE vx_database_properties (name TEXT PRIMARY KEY, value TEXT)");
    std::string sql = "INSERT INTO vx_database_properties VALUES ('Locale', '";
    for (char c : locale) {
        sql.push_back(c);
        if (c == '\'') {
            sql.push_back('\'');
        }
    }
    database.execute(sql + "')");
    return database;
}

LocalDatabase LocalDatabase::open(const std::filesystem::path& file, bool exclusive,
                                  bool readOnly) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw LocalDatabaseError(kErrorFileNotFound,
                                 "Could not find file '" + file.string() + "'.");
    }
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
    LocalDatabase database(db, file);
    if (rc != SQLITE_OK) {
        database.fail(rc);
    }
    sqlite3_busy_timeout(db, 0);
    // A file that is not a database fails here rather than at its first use.
    database.execute("SELECT count(*) FROM sqlite_master");
    if (exclusive) {
        database.execute("PRAGMA locking_mode = EXCLUSIVE");
    }
    return database;
}

void LocalDatabase::execute(std::string_view sql) {
    if (m_db == nullptr) {
        throw LocalDatabaseError(kErrorGeneral, "Object invalid or no longer set.");
    }
    const std::string text(sql);
    const int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

void LocalDatabase::applyTable(const TableDef& def) {
    sqlite3_stmt* stmt = nullptr;
    const std::string probe = "SELECT name FROM pragma_table_info(?)";
    if (sqlite3_prepare_v2(m_db, probe.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        fail(sqlite3_errcode(m_db));
    }
    sqlite3_bind_text(stmt, 1, def.name.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> existing;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        existing.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);

    if (existing.empty()) {
        std::string sql = "CREATE TABLE " + sqlIdentifier(def.name) + " (";
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + columnDefinition(def.fields[i]);
        }
        execute(sql + ")");
    } else {
        for (const FieldDef& field : def.fields) {
            bool present = false;
            for (const std::string& name : existing) {
                present = present || sqlite3_stricmp(name.c_str(), field.name.c_str()) == 0;
            }
            if (!present) {
                execute("ALTER TABLE " + sqlIdentifier(def.name) + " ADD COLUMN " +
                        columnDefinition(field));
            }
        }
    }
    for (const IndexDef& index : def.indexes) {
        std::string sql = std::string("CREATE ") +
                          (index.unique || index.primary ? "UNIQUE " : "") +
                          "INDEX IF NOT EXISTS " + sqlIdentifier(index.name) + " ON " +
                          sqlIdentifier(def.name) + " (";
        for (std::size_t i = 0; i < index.fields.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + sqlIdentifier(index.fields[i]);
        }
        execute(sql + ")");
    }
}

void LocalDatabase::dropIndex(std::string_view name) {
    execute("DROP INDEX " + sqlIdentifier(name));
}

void LocalDatabase::beginEdit() {
    if (!m_editing) {
        execute("BEGIN IMMEDIATE");
        m_editing = true;
    }
}

void LocalDatabase::endEdit() {
    if (m_editing) {
        m_editing = false;
        execute("COMMIT");
    }
}

void LocalDatabase::releaseLocks() {
    if (m_db != nullptr) {
        sqlite3_db_release_memory(m_db);
    }
}

void LocalDatabase::close() noexcept {
    if (m_db != nullptr) {
        if (m_editing) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_editing = false;
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

}  // namespace vx::platform::localdb
