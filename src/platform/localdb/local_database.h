// The local desktop database engine that the program expects beside the server database: the
// local catalogue opened at start and the temporary work database. Its files keep the names the
// program gives them (".MDB") but are SQLite files. Failures throw LocalDatabaseError with the
// engine error numbers the program's code tests (3204 the file exists, 3260 locked, ...).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx::platform::localdb {

// Error numbers of the engine that callers act on.
inline constexpr int kErrorFileNotFound = 3024;
inline constexpr int kErrorCannotOpen = 3051;
inline constexpr int kErrorDatabaseExists = 3204;
inline constexpr int kErrorLocked = 3260;
inline constexpr int kErrorSyntax = 3075;
inline constexpr int kErrorGeneral = 3000;

class LocalDatabaseError : public std::runtime_error {
public:
    LocalDatabaseError(int number, const std::string& description)
        : std::runtime_error(description), m_number(number) {}
    int number() const { return m_number; }

private:
    int m_number;
};

// Field types of a table definition, with the engine's numbers.
enum class FieldType : int {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12,
    Counter = 101,  // a Long with the auto-increment attribute, for table definitions
};

inline constexpr int kAutoIncrementAttribute = 16;

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    int size = 0;        // characters, for text fields
    int attributes = 0;  // kAutoIncrementAttribute for a counter
    bool allowZeroLength = false;
};

struct IndexDef {
    std::string name;
    std::vector<std::string> fields;
    bool unique = false;
    bool primary = false;
};

// One value of a field: null, an integer, a floating value or a text (UTF-8).
using LocalValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// `identifier` in double quotes, inner quotes doubled, for SQL texts built from table and field
// names.
std::string quotedIdentifier(std::string_view identifier);

// A table being defined: fields and indexes are appended, then the table is created or
// brought up to date with LocalDatabase::applyTable.
struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
};

class LocalDatabase {
public:
    LocalDatabase() = default;
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;
    LocalDatabase(LocalDatabase&& other) noexcept;
    LocalDatabase& operator=(LocalDatabase&& other) noexcept;

    // Creates a new database file; throws kErrorDatabaseExists when the file exists. `locale`
    // is the engine's locale text (";LANGID=0x0409;CP=1252;COUNTRY=0"), recorded in the file.
    static LocalDatabase create(const std::filesystem::path& file, std::string_view locale);

    // Opens an existing database file; throws kErrorFileNotFound when it does not exist.
    static LocalDatabase open(const std::filesystem::path& file, bool exclusive, bool readOnly);

    bool isOpen() const { return m_db != nullptr; }
    const std::filesystem::path& file() const { return m_file; }

    // Runs one SQL statement.
    void execute(std::string_view sql);

    // Creates the table of `def`, or adds to an existing table the fields it lacks; then
    // creates the indexes of `def` that do not exist.
    void applyTable(const TableDef& def);

    // The fields of `table` in their order, with the types they were defined with (a table
    // created by plain SQL gives the nearest type of each column's declared type). None for a
    // table that does not exist.
    std::vector<FieldDef> fields(std::string_view table) const;

    // Index names belong to their table, as in the engine the program expects: two tables may
    // each have an index of the same name.
    // Drops index `name` of `table`; throws when there is none.
    void dropIndex(std::string_view table, std::string_view name);

    // The fields of index `name` of `table`, in key order; none when the table has no such index.
    std::vector<std::string> indexFields(std::string_view table, std::string_view name) const;

    // Takes the write lock that editing a record needs (kErrorLocked when another connection
    // holds it), and gives it back.
    void beginEdit();
    void endEdit();

    // Lets the engine release the read locks it holds.
    void releaseLocks();

    // Closes the database; errors are not reported.
    void close() noexcept;

private:
    friend class LocalStatement;
    explicit LocalDatabase(sqlite3* db, std::filesystem::path file)
        : m_db(db), m_file(std::move(file)) {}
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    bool m_editing = false;
};

// One prepared SQL statement of a local database, for reading rows and for writes with bound
// values. The database must outlive it. Failures throw LocalDatabaseError.
class LocalStatement {
public:
    LocalStatement(LocalDatabase& database, std::string_view sql);
    ~LocalStatement();
    LocalStatement(const LocalStatement&) = delete;
    LocalStatement& operator=(const LocalStatement&) = delete;

    // Binds `value` to parameter `index` (from 1).
    void bind(int index, const LocalValue& value);

    // Runs the statement to its next row: true while there is one.
    bool step();

    // Back to the start, bindings kept.
    void reset();

    int columnCount() const;
    // The value of column `column` (from 0) of the current row.
    LocalValue value(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace vx::platform::localdb
