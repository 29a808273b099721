/*
 * Keeps the program's local database in an SQLite file. LocalDatabase creates or opens the file,
 * brings tables and indexes up to their definitions, reads them back and brackets edits in one
 * write transaction. LocalStatement prepares, binds, steps and reads one statement on the same
 * connection, through the raw handle it takes from the database. Every engine failure is thrown as
 * a LocalDatabaseError with one of the library's error numbers and SQLite's message. Index names
 * are stored with their table in front, so dropIndex and indexFields take the same table and name
 * that applyTable used.
 */
#include "platform/localdb/local_database.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace vx::platform::localdb {
namespace {

// The mask keeps only the primary result code, so SQLITE_BUSY_SNAPSHOT (517) counts as SQLITE_BUSY
// (5) and answers kErrorLocked; SQLITE_ERROR, the code for most bad SQL, becomes kErrorSyntax.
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

// The declared type of each field type: the engine's own type names, each with the storage
// class SQLite gives its values, so that the type can be read back from the table.
struct DeclaredType {
    FieldType type;
    const char* name;
};
// Searched both ways: field type to name when writing a column, name to field type when reading
// one back, so each name appears once.
constexpr DeclaredType kDeclaredTypes[] = {
    {FieldType::Boolean, "BIT"},       {FieldType::Byte, "TINYINT"},
    {FieldType::Integer, "SMALLINT"},  {FieldType::Long, "INTEGER"},
    {FieldType::Currency, "CURRENCY"}, {FieldType::Single, "REAL"},
    {FieldType::Double, "DOUBLE"},     {FieldType::Date, "DATETIME"},
    {FieldType::Text, "TEXT"},         {FieldType::Memo, "LONGTEXT"},
};

std::string columnType(const FieldDef& field) {
    for (const DeclaredType& declared : kDeclaredTypes) {
        if (declared.type == field.type) {
            return declared.name;
        }
    }
    return "INTEGER";
}

// The field type of a declared column type; other declarations by SQLite's affinity rules.
FieldType fieldTypeOf(const std::string& declared) {
    // A name from the table, compared without case, wins first, so "datetime" reads back as Date.
    for (const DeclaredType& candidate : kDeclaredTypes) {
        if (sqlite3_stricmp(candidate.name, declared.c_str()) == 0) {
            return candidate.type;
        }
    }
    // Otherwise INT gives Long; CHAR, CLOB or TEXT gives Text; REAL, FLOA or DOUB gives Double; an
    // empty declaration gives Text and anything else Currency, e.g. "VARCHAR(20)" is Text and
    // "BIGINT" is Long.
    std::string upper;
    for (char c : declared) {
        upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    if (upper.find("INT") != std::string::npos) {
        return FieldType::Long;
    }
    if (upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
        upper.find("TEXT") != std::string::npos) {
        return FieldType::Text;
    }
    if (upper.find("REAL") != std::string::npos || upper.find("FLOA") != std::string::npos ||
        upper.find("DOUB") != std::string::npos) {
        return FieldType::Double;
    }
    return upper.empty() ? FieldType::Text : FieldType::Currency;
}

// The engine's name of index `name` of `table`: SQLite's index names are global, the program's
// belong to their table. Table names cannot hold a ".", so the two parts never run together.
std::string indexName(std::string_view table, std::string_view name) {
    // E.g. index "PrimaryKey" of table "Orders" becomes "Orders.PrimaryKey", which
    // quotedIdentifier turns into one identifier.
    return std::string(table) + "." + std::string(name);
}

// One column clause, used by both CREATE TABLE and ADD COLUMN; an auto-increment field takes the
// key clause instead of a length check, and a Text field of size 50 gets CHECK (length("name") <=
// 50).
std::string columnDefinition(const FieldDef& field) {
    std::string sql = quotedIdentifier(field.name) + " " + columnType(field);
    if ((field.attributes & kAutoIncrementAttribute) != 0) {
        sql += " PRIMARY KEY AUTOINCREMENT";
    } else if (field.type == FieldType::Text && field.size > 0) {
        sql += " CHECK (length(" + quotedIdentifier(field.name) +
               ") <= " + std::to_string(field.size) + ")";
    }
    if ((field.type == FieldType::Text || field.type == FieldType::Memo) &&
        !field.allowZeroLength) {
        sql += " CHECK (" + quotedIdentifier(field.name) + " <> '')";
    }
    return sql;
}

}  // namespace

// Doubling each inner quote keeps the name one identifier, so a"b becomes "a""b".
std::string quotedIdentifier(std::string_view identifier) {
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

LocalDatabase::~LocalDatabase() {
    close();
}

// The moved-from object keeps no handle, so its destructor's close() does nothing.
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
    // Refusing an existing path keeps SQLITE_OPEN_CREATE from opening another database and writing
    // into it.
    if (std::filesystem::exists(file, ec)) {
        throw LocalDatabaseError(kErrorDatabaseExists, "Database already exists.");
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The object owns the handle before the result is checked, so it is closed when fail or a
    // later execute throws.
    LocalDatabase database(db, file);
    if (rc != SQLITE_OK) {
        database.fail(rc);
    }
    database.execute("CREATE TABLE vx_database_properties (name TEXT PRIMARY KEY, value TEXT)");
    // The locale's single quotes are doubled so it stays one SQL string, e.g. it's is written as
    // 'it''s'.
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
    // A missing path or a directory fails with kErrorFileNotFound before the engine is asked.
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
    // A busy timeout of 0 makes a file locked elsewhere fail at once with SQLITE_BUSY, reported as
    // kErrorLocked.
    sqlite3_busy_timeout(db, 0);
    // A file that is not a database fails here rather than at its first use.
    database.execute("SELECT count(*) FROM sqlite_master");
    if (exclusive) {
        // In exclusive mode the engine keeps the file locks it takes until the connection closes,
        // instead of releasing them after each transaction.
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

// Existing data is kept: an unknown table is created with all fields, a known one only gains the
// fields it lacks (matched without case), and existing columns are never changed or removed.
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
        std::string sql = "CREATE TABLE " + quotedIdentifier(def.name) + " (";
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
                execute("ALTER TABLE " + quotedIdentifier(def.name) + " ADD COLUMN " +
                        columnDefinition(field));
            }
        }
    }
    // IF NOT EXISTS makes reapplying a definition harmless, but an index that already exists keeps
    // its old fields; primary indexes become unique ones.
    for (const IndexDef& index : def.indexes) {
        std::string sql =
            std::string("CREATE ") + (index.unique || index.primary ? "UNIQUE " : "") +
            "INDEX IF NOT EXISTS " + quotedIdentifier(indexName(def.name, index.name)) + " ON " +
            quotedIdentifier(def.name) + " (";
        for (std::size_t i = 0; i < index.fields.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + quotedIdentifier(index.fields[i]);
        }
        execute(sql + ")");
    }
}

// Only name and type are filled, in column order; the rest stays as a default FieldDef has it, and
// an unknown table gives an empty list.
std::vector<FieldDef> LocalDatabase::fields(std::string_view table) const {
    if (m_db == nullptr) {
        throw LocalDatabaseError(kErrorGeneral, "Object invalid or no longer set.");
    }
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT name, type FROM pragma_table_info(?) ORDER BY cid";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        fail(sqlite3_errcode(m_db));
    }
    const std::string name(table);
    sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<FieldDef> out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        FieldDef field;
        field.name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        field.type = fieldTypeOf(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        out.push_back(field);
    }
    sqlite3_finalize(stmt);
    return out;
}

void LocalDatabase::dropIndex(std::string_view table, std::string_view name) {
    execute("DROP INDEX " + quotedIdentifier(indexName(table, name)));
}

std::vector<std::string> LocalDatabase::indexFields(std::string_view table,
                                                    std::string_view name) const {
    if (m_db == nullptr) {
        throw LocalDatabaseError(kErrorGeneral, "Object invalid or no longer set.");
    }
    sqlite3_stmt* stmt = nullptr;
    // The index is matched by its engine name and its table, both without case, and its columns
    // come in key order; an unknown index gives an empty list.
    const std::string sql =
        "SELECT i.name FROM sqlite_master m, pragma_index_info(m.name) i "
        "WHERE m.type = 'index' AND m.name = ? COLLATE NOCASE "
        "AND m.tbl_name = ? COLLATE NOCASE ORDER BY i.seqno";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        fail(sqlite3_errcode(m_db));
    }
    const std::string engineName = indexName(table, name);
    const std::string tableName(table);
    sqlite3_bind_text(stmt, 1, engineName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, tableName.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return out;
}

// BEGIN IMMEDIATE takes the write lock at once, so a competing writer fails here rather than at
// the first change; a call while already editing does nothing, so edits do not nest.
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

// Asks SQLite to free the connection's unused cache memory; an open edit stays open.
void LocalDatabase::releaseLocks() {
    if (m_db != nullptr) {
        sqlite3_db_release_memory(m_db);
    }
}

void LocalDatabase::close() noexcept {
    if (m_db != nullptr) {
        // An unfinished edit is rolled back, never committed, when the file is closed.
        if (m_editing) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_editing = false;
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The length is passed, so the SQL needs no terminating NUL; only its first statement is prepared.
LocalStatement::LocalStatement(LocalDatabase& database, std::string_view sql)
    : m_db(database.m_db) {
    if (m_db == nullptr) {
        throw LocalDatabaseError(kErrorGeneral, "Object invalid or no longer set.");
    }
    const int rc =
        sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

LocalStatement::~LocalStatement() {
    sqlite3_finalize(m_stmt);
}

void LocalStatement::fail(int code) const {
    throw LocalDatabaseError(engineNumber(code), sqlite3_errmsg(m_db));
}

// Parameters are numbered from 1; an empty variant binds NULL, and SQLITE_TRANSIENT makes SQLite
// copy the text, so the value need not outlive the call.
void LocalStatement::bind(int index, const LocalValue& value) {
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        rc = sqlite3_bind_text(m_stmt, index, text->data(), static_cast<int>(text->size()),
                               SQLITE_TRANSIENT);
    } else {
        rc = sqlite3_bind_null(m_stmt, index);
    }
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

// True with a row ready; false when the statement has finished; any other result throws.
bool LocalStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        fail(rc);
    }
    return false;
}

void LocalStatement::reset() {
    sqlite3_reset(m_stmt);
}

int LocalStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

// Columns are numbered from 0; TEXT and BLOB values both come back as strings of
// sqlite3_column_bytes bytes, so zero bytes inside are kept.
LocalValue LocalStatement::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
            return std::string(text,
                               static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
        }
    }
}

}  // namespace vx::platform::localdb
