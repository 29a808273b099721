// What the library asks of each database driver (sqlite, postgresql, odbc): open a connection,
// prepare a statement already translated into the database's dialect, run it with values,
// stream its rows, commit, read the server's clock. Drivers report every failure by throwing
// DbFailure with the failure mapped to the SQL Server error number the program classifies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/dblib/dialect.h"

namespace vx::platform::dblib {

// SQL Server error numbers that failures are mapped to.
namespace native {
constexpr std::int32_t kGeneric = 50000;      // no closer equivalent
constexpr std::int32_t kMissingObject = 208;  // table or view does not exist
constexpr std::int32_t kMissingColumn = 207;
constexpr std::int32_t kForeignKey = 547;
constexpr std::int32_t kDuplicateKey = 2627;    // unique constraint or primary key
constexpr std::int32_t kDuplicateIndex = 2601;  // unique index
constexpr std::int32_t kLockTimeout = 1222;
constexpr std::int32_t kDeadlock = 1205;
constexpr std::int32_t kNotNull = 515;
constexpr std::int32_t kSyntax = 102;
constexpr std::int32_t kConversion = 8114;  // a value of the wrong type
constexpr std::int32_t kOverflow = 8115;    // arithmetic overflow
constexpr std::int32_t kTruncation = 8152;  // text too long for the column
constexpr std::int32_t kDivideByZero = 8134;
constexpr std::int32_t kLoginFailed = 18456;
constexpr std::int32_t kCannotOpenDatabase = 4060;
constexpr std::int32_t kConnectionFailure = 10054;  // server down or connection lost
constexpr std::int32_t kObjectExists = 2714;
}  // namespace native

// A failure as the driver saw it. `message` is the database's own text; `detail` names the
// driver's code (SQLSTATE, SQLite code). Neither ever holds a password or connection string.
class DbFailure : public std::runtime_error {
public:
    DbFailure(std::int32_t nativeCode, const std::string& message, std::string detail)
        : std::runtime_error(message), m_native(nativeCode), m_detail(std::move(detail)) {}

    std::int32_t nativeCode() const { return m_native; }
    std::string message() const { return what(); }
    const std::string& detail() const { return m_detail; }

private:
    std::int32_t m_native;
    std::string m_detail;
};

// Types of parameters as the program binds them.
enum class ParamType { Int16, Int32, Decimal, FixedChar, VarChar, Date };

struct ParamSpec {
    ParamType type = ParamType::VarChar;
    int precision = 0;  // decimal digits (Decimal), or the integer's digits
    int scale = 0;      // Decimal
    int length = 0;     // FixedChar, VarChar
};

// A parameter value: NULL (never set), an integer, a floating value, or a text (dates are
// "yyyy-mm-dd" texts).
using ParamValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// A result cell as the driver read it; the library converts it to what the program asks.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;
using Row = std::vector<Cell>;

// How the statement is used (the program's statement kinds).
enum class StatementKind : std::int16_t {
    HeldRead = 0,  // a read that stays open across commits; or a procedure call
    Write = 1,     // INSERT, UPDATE, DELETE, or a locking read
    SingleRead = 2,
    MultiRead = 3,
};

// A statement prepared on one driver connection.
class DriverStatement {
public:
    virtual ~DriverStatement() = default;

    // Runs the statement with `values` (one per parameter, in order). A read is positioned
    // before its first row. Throws DbFailure; a failed statement leaves the rest of the
    // connection's transaction intact.
    virtual void execute(const std::vector<ParamValue>& values) = 0;

    // Moves to the next row of the last read and fills `row` (one cell per result column);
    // false when there is none. Throws DbFailure.
    virtual bool next(Row& row) = 0;

    // Lets the current result go (rows not read are dropped).
    virtual void close() = 0;
};

// One open connection of a driver.
class DriverConnection {
public:
    virtual ~DriverConnection() = default;

    // The dialect the statements are translated into.
    virtual Dialect dialect() const = 0;

    // Prepares `statement` (already translated) with its parameter types.
    virtual std::unique_ptr<DriverStatement> prepare(const TranslatedStatement& statement,
                                                     StatementKind kind,
                                                     const std::vector<ParamSpec>& params,
                                                     int fetchSize) = 0;

    // Commits the work done since the last commit (nothing to commit is not a failure).
    virtual void commit() = 0;

    // The server's clock, "yyyy-mm-dd hh:nn:ss".
    virtual std::string serverDateTime() = 0;

    // Runs a script of statements in the database's own dialect, separated by ";" at line
    // ends (schema set-up), and commits it.
    virtual void executeScript(const std::string& script) = 0;

    // Loads many rows into `table` as fast as the database allows (demo data, benchmarks) and
    // commits them. `nextRow` fills one row's values (one per column) and answers false when
    // there are no more; texts are given as they are to be stored.
    virtual void bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                            const std::function<bool(std::vector<ParamValue>&)>& nextRow) = 0;
};

}  // namespace vx::platform::dblib
