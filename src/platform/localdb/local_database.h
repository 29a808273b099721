// The local desktop database engine that the program expects beside the server database: the
// local catalogue opened at start and the temporary work database. Its files keep the names the
// program gives them (".MDB") but are SQLite files. Failures throw LocalDatabaseError with the
// engine error numbers the program's code tests (3204 the file exists, 3260 locked, ...).
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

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

    // Drops an index by name; throws when there is none.
    void dropIndex(std::string_view name);

    // Takes the write lock that editing a record needs (kErrorLocked when another connection
    // holds it), and gives it back.
    void beginEdit();
    void endEdit();

    // Lets the engine release the read locks it holds.
    void releaseLocks();

    // Closes the database; errors are not reported.
    void close() noexcept;

private:
    explicit LocalDatabase(sqlite3* db, std::filesystem::path file)
        : m_db(db), m_file(std::move(file)) {}
    [[noreturn]] void fail(int code) const;

    sqlite3* m_db = nullptr;
    std::filesystem::path m_file;
    bool m_editing = false;
};

}  // namespace vx::platform::localdb
