// The library core: the registry of named connections and of the statements declared on them,
// the bookkeeping of bindings and values, the conversion of result cells into what the program
// asks for, and the record of each connection's last failure. The drivers do the talking.
#include "platform/dblib/vx_db.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "platform/dblib/admin.h"
#include "platform/dblib/ascii_case.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/dialect.h"
#include "platform/dblib/driver.h"

namespace vx::platform::dblib {
namespace {

// The kind a program bound a result column as; `VX_DB_GetColStr` reads only a binding's length,
// and the other kinds are stored with length 0.
enum class ColumnType { Short, Long, Double, Date, Char };

// One column's binding, kept per statement by column number; a column that was never bound is
// treated like a Char binding of length 0, which keeps the whole text.
struct ColumnBinding {
    ColumnType type = ColumnType::Char;
    std::int32_t length = 0;  // Char: characters kept of a value; 0 keeps all
};

// The record read by `VX_DB_GetFirstConnError`; `guarded` empties it at the start of each guarded
// call, so a call that succeeds leaves empty texts and native code 0.
struct LastFailure {
    std::string message;
    std::string detail;
    std::int32_t native = 0;
};

// The values stored by the `VX_DB_ConnSet...` functions; `sourceFor` reads them only inside
// `openConnection`, so a change takes effect at the next open and never on a connection that is
// already open.
struct Settings {
    std::string dsName, fileDsName, driverName, userId, password, connData;
    std::int32_t prompt = 0, isolation = 0, trnInt = 0;
};

// A named connection whose declaration and settings outlive close and reopen; `driver` is null
// while the connection is closed, and `statements` maps ids to handles held in
// `Library::statements`.
struct Connection {
    std::int16_t handle = 0;
    std::string name;
    Settings settings;
    DriverKind driverKind = DriverKind::Sqlite;
    std::unique_ptr<DriverConnection> driver;
    std::string description;       // where the open connection points, for the operator
    std::uint64_t generation = 0;  // advances at every open; statements prepare again
    std::map<std::string, std::int16_t> statements;  // upper-cased id -> handle
    LastFailure failure;
};

// A statement declared on a connection, found by `handle` in `Library::statements`; `prepared` is
// dropped when the text, fetch size or a parameter binding changes and on disconnect, and
// `ensurePrepared` also prepares again when `preparedGeneration` differs from the connection's
// generation.
struct Statement {
    std::int16_t handle = 0;
    std::int16_t connection = 0;
    std::string program;
    std::string id;
    StatementKind kind = StatementKind::SingleRead;
    std::string text;
    int fetchSize = 0;
    std::map<int, ColumnBinding> columns;
    std::vector<ParamSpec> params;   // index = number - 1
    std::vector<ParamValue> values;  // index = number - 1
    std::unique_ptr<DriverStatement> prepared;
    std::uint64_t preparedGeneration = 0;
    bool reading = false;  // a read is in progress
    // Set by `fetch` when the driver delivered a row; `cellOf` gives no cell without it, so column
    // reads fail before the first row and after the last one.
    bool hasRow = false;
    Row row;
};

// The process-wide state reached through `lib()`. Handles come from counters starting at 1, and
// `VX_DB_End` does not reset them, so handles issued after an end differ from earlier ones.
struct Library {
    bool started = false;
    std::map<std::string, std::int16_t> connectionsByName;  // upper-cased name -> handle
    std::map<std::int16_t, std::unique_ptr<Connection>> connections;
    std::map<std::int16_t, std::unique_ptr<Statement>> statements;
    std::int16_t nextConnection = 1;
    std::int16_t nextStatement = 1;
    std::uint64_t statementsSent = 0;  // kept across VX_DB_End, for the whole process
};

// A function-local static, built on the first call and shared by every function here.
Library& lib() {
    static Library library;
    return library;
}

// Names match without regard to ASCII case, because both the declaration and the lookup upper-case
// them; `at` relies on each name entry being inserted together with its connection.
Connection* connectionByName(const std::string& name) {
    const auto found = lib().connectionsByName.find(asciiUpper(name));
    if (found == lib().connectionsByName.end())
        return nullptr;
    return lib().connections.at(found->second).get();
}

Connection* connectionByHandle(std::int16_t handle) {
    const auto found = lib().connections.find(handle);
    return found == lib().connections.end() ? nullptr : found->second.get();
}

// Null for a handle that was never issued, that was replaced by redeclaring its id, or that
// `VX_DB_End` cleared.
Statement* statementByHandle(std::int16_t handle) {
    const auto found = lib().statements.find(handle);
    return found == lib().statements.end() ? nullptr : found->second.get();
}

// Copies the message, detail and native code, replacing whatever the connection recorded before.
void recordFailure(Connection& connection, const DbFailure& failure) {
    connection.failure = {failure.message(), failure.detail(), failure.nativeCode()};
}

// Runs `work` for `connection`, turning a failure into result 1 and its record. The record
// describes this call only: an older failure must not be taken for a later one.
template <typename Work>
std::int16_t guarded(Connection& connection, Work&& work) {
    connection.failure = {};
    try {
        // The work's own result passes through unchanged, so `kDbNoRow` from `fetch` reaches the
        // caller as it is.
        return work();
    } catch (const DbFailure& failure) {
        recordFailure(connection, failure);
    } catch (const std::exception& error) {
        // Any other standard exception becomes a generic failure carrying its text; exceptions not
        // derived from `std::exception` are not caught here.
        recordFailure(connection, DbFailure(native::kGeneric, error.what(), "vxdata"));
    }
    return kDbFailed;
}

// The data source a connection's settings name, with the program's settings applied.
DataSource sourceFor(const Settings& settings) {
    DataSource source;
    // A file data source name comes first; a driver name is used only when no data source name is
    // set. For example, an empty DS name with driver name X gives the string `Driver={X};`.
    if (!settings.fileDsName.empty()) {
        source.driver = DriverKind::Odbc;
        source.connectionString = "FILEDSN=" + settings.fileDsName + ";";
    } else if (settings.dsName.empty() && !settings.driverName.empty()) {
        source.driver = DriverKind::Odbc;
        source.connectionString = "Driver={" + settings.driverName + "};";
    } else {
        source = resolveDataSource(settings.dsName);
    }
    // Connection data, user and password override whichever source was chosen above.
    return applyOverrides(source, settings.connData, settings.userId, settings.password);
}

// Drops the prepared driver statements and the read state but keeps each declaration, its bindings
// and its values, so every statement prepares again the next time it runs; handles no longer in
// the library are skipped.
void closeStatementsOf(Connection& connection) {
    for (const auto& [id, handle] : connection.statements) {
        Statement* statement = statementByHandle(handle);
        if (statement == nullptr)
            continue;
        statement->prepared.reset();
        statement->reading = false;
        statement->hasRow = false;
    }
}

// Releases the statements' driver objects before the driver connection they were prepared on.
void disconnect(Connection& connection) {
    closeStatementsOf(connection);
    connection.driver.reset();
}

// Closes any open driver connection first, so opening again replaces it. If opening the driver
// throws, `driver` stays null after the disconnect and the failure is recorded.
std::int16_t openConnection(Connection& connection) {
    return guarded(connection, [&] {
        disconnect(connection);
        const DataSource source = sourceFor(connection.settings);
        connection.driverKind = source.driver;
        connection.driver = openDriverConnection(source);
        const Settings& settings = connection.settings;
        // The label prefers the DS name, then the file DS name, then the driver name; this order
        // differs from the one `sourceFor` uses to choose the source.
        connection.description =
            describeDataSource(!settings.dsName.empty()       ? settings.dsName
                               : !settings.fileDsName.empty() ? settings.fileDsName
                                                              : settings.driverName,
                               source);
        // Bumping the generation makes every statement prepared on the old driver connection
        // prepare again.
        ++connection.generation;
        connection.failure = {};
        return kDbOk;
    });
}

// Throws instead of returning a code, so `guarded` records the "not open" failure on the
// connection.
Connection& requireOpen(Statement& statement) {
    Connection* connection = connectionByHandle(statement.connection);
    if (connection->driver == nullptr) {
        throw DbFailure(native::kConnectionFailure, "The connection is not open.", "vxdata");
    }
    return *connection;
}

// Prepares the statement on its connection's current driver connection, once.
void ensurePrepared(Statement& statement, Connection& connection) {
    // Keeps the driver statement only while it exists and belongs to the current open; a reset
    // from a binding change, or a reopen, forces a new prepare.
    if (statement.prepared != nullptr && statement.preparedGeneration == connection.generation) {
        return;
    }
    const Dialect dialect = connection.driver->dialect();
    // PostgreSQL gets numbered placeholders; every other driver gets question marks.
    const Placeholders placeholders = connection.driverKind == DriverKind::PostgreSql
                                          ? Placeholders::Numbered
                                          : Placeholders::Question;
    const TranslatedStatement translated =
        translateStatement(statement.text, dialect, placeholders);
    // The specs grow to the number of markers found in the text, so an unbound marker gets a
    // default `ParamSpec`; they never shrink, and values grow alongside them to keep the indexes
    // matched.
    if (statement.params.size() < static_cast<std::size_t>(translated.parameterCount)) {
        statement.params.resize(static_cast<std::size_t>(translated.parameterCount));
    }
    if (statement.values.size() < statement.params.size()) {
        statement.values.resize(statement.params.size());
    }
    // Only the first `parameterCount` specs go to the driver. For example, with 3 parameters bound
    // and 2 markers in the text, 2 specs are passed and the third is kept but ignored.
    std::vector<ParamSpec> params(statement.params.begin(),
                                  statement.params.begin() + translated.parameterCount);
    statement.prepared =
        connection.driver->prepare(translated, statement.kind, params, statement.fetchSize);
    statement.preparedGeneration = connection.generation;
}

// `value` rounded to `scale` decimals, halves away from zero, as the decimal text the program
// meant: 1.2345 (held in binary as 1.23449999...) gives 1.235, whatever the driver.
double roundToScale(double value, int scale) {
    // Non-finite values, and scales outside 0..15, come back unchanged.
    if (!std::isfinite(value) || scale < 0 || scale > 15)
        return value;
    char digits[64];
    // Fixed notation with no precision gives the shortest text that reads back as the same double,
    // so 1.2345 prints as "1.2345". One byte is kept free for the terminator; a value too long for
    // the buffer fails here and comes back unchanged.
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed);
    if (error != std::errc())
        return value;
    *end = '\0';
    std::string text(digits);
    const std::size_t point = text.find('.');
    // Values with no more decimals than `scale` are returned as they are; for example, 1.23 at
    // scale 2.
    if (point == std::string::npos || text.size() - point - 1 <= static_cast<std::size_t>(scale)) {
        return value;
    }
    // Only the first dropped digit decides the rounding: for "1.2345" at scale 3 that digit is
    // '5', so the value rounds up.
    const bool up = text[point + 1 + static_cast<std::size_t>(scale)] >= '5';
    // Truncates the text to "1.234", which is then read back as a double.
    text.resize(point + 1 + static_cast<std::size_t>(scale));
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    if (up)
        rounded += (value < 0 ? -1.0 : 1.0) * std::pow(10.0, -scale);
    // The sum can carry binary noise; one more trip through the text drops it.
    std::snprintf(digits, sizeof digits, "%.*f", scale, rounded);
    std::from_chars(digits, digits + std::char_traits<char>::length(digits), rounded);
    return rounded;
}

// Builds the values sent at execute, up to the shorter of the values and the specs; doubles bound
// as Decimal are rounded to their scale in this copy, and the stored values stay as the program
// set them.
std::vector<ParamValue> currentValues(const Statement& statement) {
    const std::size_t count = std::min(statement.values.size(), statement.params.size());
    std::vector<ParamValue> values(statement.values.begin(),
                                   statement.values.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const ParamSpec& binding = statement.params[i];
        if (binding.type != ParamType::Decimal)
            continue;
        if (auto* number = std::get_if<double>(&values[i])) {
            *number = roundToScale(*number, binding.scale);
        }
    }
    return values;
}

// Closes the driver cursor only while a read is open; with no read open, it only clears the flags.
void endRead(Statement& statement) {
    if (statement.reading && statement.prepared != nullptr)
        statement.prepared->close();
    statement.reading = false;
    statement.hasRow = false;
}

// Runs a statement operation with its connection's failure record.
template <typename Work>
std::int16_t onStatement(std::int16_t handle, Work&& work) {
    Statement* statement = statementByHandle(handle);
    if (statement == nullptr)
        return kDbFailed;
    Connection* connection = connectionByHandle(statement->connection);
    if (connection == nullptr)
        return kDbFailed;
    return guarded(*connection, [&] { return work(*statement); });
}

// Checks that the connection is open first, so a closed connection reports a failure rather than
// no row.
std::int16_t fetch(Statement& statement) {
    requireOpen(statement);
    // No read is in progress if it was never started, was set closable, or has run out; in each
    // case the result is no row and the driver is not called.
    if (!statement.reading)
        return kDbNoRow;
    if (statement.prepared->next(statement.row)) {
        statement.hasRow = true;
        return kDbOk;
    }
    // After the last row the cursor is closed at once, so later `VX_DB_StmtFetchNext` calls return
    // no row without calling the driver.
    endRead(statement);
    return kDbNoRow;
}

// Finds the connection by name, ignoring case, and writes into its stored settings; an open driver
// connection is left as it is.
template <typename Setter>
std::int16_t setSetting(const std::string& name, Setter&& setter) {
    Connection* connection = connectionByName(name);
    if (connection == nullptr)
        return kDbFailed;
    setter(connection->settings);
    return kDbOk;
}

// Reads from the stored settings, which may differ from what the open connection was built from if
// they changed after opening.
template <typename Getter>
std::int16_t getSetting(const std::string& name, Getter&& getter) {
    Connection* connection = connectionByName(name);
    if (connection == nullptr)
        return kDbFailed;
    getter(connection->settings);
    return kDbOk;
}

// Column numbers start at 1; binding a column again replaces its binding. The prepared statement
// is left as it is, because column bindings only shape what the `VX_DB_GetCol...` functions
// return.
std::int16_t bindColumn(std::int16_t handle, std::int16_t column, ColumnType type,
                        std::int32_t length) {
    Statement* statement = statementByHandle(handle);
    if (statement == nullptr || column < 1)
        return kDbFailed;
    statement->columns[column] = {type, length};
    return kDbOk;
}

// Parameter numbers start at 1 and index `number - 1`; specs and values grow together so their
// indexes stay matched.
std::int16_t bindParam(std::int16_t handle, std::int16_t number, const ParamSpec& binding) {
    Statement* statement = statementByHandle(handle);
    if (statement == nullptr || number < 1)
        return kDbFailed;
    const auto index = static_cast<std::size_t>(number - 1);
    if (statement->params.size() <= index)
        statement->params.resize(index + 1);
    if (statement->values.size() <= index)
        statement->values.resize(index + 1);
    statement->params[index] = binding;
    // The next run therefore calls `ensurePrepared` again, which passes the new specs to the
    // driver.
    statement->prepared.reset();  // the types changed: prepare again
    return kDbOk;
}

// Does not reset the prepared statement: values are read at each execute through `currentValues`.
// A value whose number has no binding gets a default spec.
std::int16_t setValue(std::int16_t handle, std::int16_t number, ParamValue value) {
    Statement* statement = statementByHandle(handle);
    if (statement == nullptr || number < 1)
        return kDbFailed;
    const auto index = static_cast<std::size_t>(number - 1);
    if (statement->values.size() <= index)
        statement->values.resize(index + 1);
    if (statement->params.size() <= index)
        statement->params.resize(index + 1);
    statement->values[index] = std::move(value);
    return kDbOk;
}

// The current row's cell of `column`, or nullptr (no row, or no such column).
const Cell* cellOf(const Statement& statement, std::int16_t column) {
    if (!statement.hasRow || column < 1 ||
        static_cast<std::size_t>(column) > statement.row.size()) {
        return nullptr;
    }
    return &statement.row[static_cast<std::size_t>(column - 1)];
}

// Skips leading spaces only. `from_chars` rejects a leading '+' and ignores any trailing text, so
// "12.5abc" gives 12.5 and " +5" fails.
bool parseDouble(const std::string& text, double& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end != first;
}

// Integers convert, doubles pass through and text is parsed; text that does not parse, and any
// other kind of cell, gives 0.0.
double cellAsDouble(const Cell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell))
        return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&cell))
        return *d;
    if (const auto* s = std::get_if<std::string>(&cell)) {
        double value = 0;
        return parseDouble(*s, value) ? value : 0.0;
    }
    return 0.0;
}

std::int64_t cellAsInteger(const Cell& cell) {
    if (const auto* i = std::get_if<std::int64_t>(&cell))
        return *i;
    const double value = cellAsDouble(cell);
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int64_t>(std::llround(value));
}

// Doubles print with 15 significant digits, so 0.1 gives "0.1" and not its longer binary
// expansion; any other kind of cell gives empty text.
std::string cellAsText(const Cell& cell) {
    if (const auto* s = std::get_if<std::string>(&cell))
        return *s;
    if (const auto* i = std::get_if<std::int64_t>(&cell))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&cell)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", *d);
        return buffer;
    }
    return {};
}

// Cuts `text` to at most `length` characters (UTF-8), as the program's fixed-length texts
// count them; a length of 0 or less keeps all of it.
std::string cutText(std::string text, std::int32_t length) {
    // A UTF-8 character takes at least one byte, so when the byte count is within `length`, the
    // character count is too and nothing needs cutting.
    if (length <= 0 || text.size() <= static_cast<std::size_t>(length))
        return text;
    std::int32_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Counts lead bytes, skipping continuation bytes, and cuts before the lead byte of
        // character `length + 1`. For example, "héllo" with length 2 reaches its third lead byte,
        // 'l', at byte 3 and becomes "hé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == length) {
            text.resize(i);
            break;
        }
    }
    return text;
}

// A null cell gives 0 with the null indicator. A value outside the target type throws an overflow
// failure recorded on the connection; for example, 40000 read as a 16-bit integer fails. On
// success the indicator is the byte width, 2 or 4.
template <typename Integer>
std::int16_t getInteger(std::int16_t handle, std::int16_t column, Integer& target,
                        std::int32_t& indicator) {
    return onStatement(handle, [&](Statement& statement) {
        const Cell* cell = cellOf(statement, column);
        if (cell == nullptr)
            return kDbFailed;
        if (std::holds_alternative<std::monostate>(*cell)) {
            target = 0;
            indicator = kDbNullData;
            return kDbOk;
        }
        const std::int64_t value = cellAsInteger(*cell);
        if (value < std::numeric_limits<Integer>::min() ||
            value > std::numeric_limits<Integer>::max()) {
            throw DbFailure(native::kOverflow,
                            "Arithmetic overflow converting column " + std::to_string(column) +
                                " to a " + std::to_string(sizeof(Integer) * 8) + "-bit integer.",
                            "vxdata");
        }
        target = static_cast<Integer>(value);
        indicator = static_cast<std::int32_t>(sizeof(Integer));
        return kDbOk;
    });
}

}  // namespace

// Only marks the library started; `version` is neither read nor written.
std::int16_t VX_DB_Init(std::int16_t& version) {
    (void)version;
    lib().started = true;
    return kDbOk;
}

// Disconnects every connection and drops all declarations. The handle counters and
// `statementsSent` are kept, so handles issued after this call never repeat earlier ones.
std::int16_t VX_DB_End() {
    Library& library = lib();
    for (auto& [handle, connection] : library.connections)
        disconnect(*connection);
    library.statements.clear();
    library.connections.clear();
    library.connectionsByName.clear();
    library.started = false;
    return kDbOk;
}

// `kind` is ignored. Declaring a name that already exists, in any case, keeps the existing
// connection and its settings and returns OK; an empty name fails.
std::int16_t VX_DB_Declare_Conn(const std::string& name, std::int16_t kind) {
    (void)kind;
    if (name.empty())
        return kDbFailed;
    if (connectionByName(name) != nullptr)
        return kDbOk;
    auto connection = std::make_unique<Connection>();
    connection->handle = lib().nextConnection++;
    connection->name = name;
    lib().connectionsByName[asciiUpper(name)] = connection->handle;
    lib().connections[connection->handle] = std::move(connection);
    return kDbOk;
}

// Each setter returns failure for an undeclared name and otherwise stores the value, to be used at
// the next open.
std::int16_t VX_DB_ConnSetDSName(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.dsName = value; });
}
std::int16_t VX_DB_ConnSetFileDSName(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.fileDsName = value; });
}
std::int16_t VX_DB_ConnSetDriverName(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.driverName = value; });
}
std::int16_t VX_DB_ConnSetUserId(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.userId = value; });
}
std::int16_t VX_DB_ConnSetPassword(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.password = value; });
}
std::int16_t VX_DB_ConnSetConnData(const std::string& name, const std::string& value) {
    return setSetting(name, [&](Settings& s) { s.connData = value; });
}
std::int16_t VX_DB_ConnSetPrompt(const std::string& name, std::int32_t value) {
    return setSetting(name, [&](Settings& s) { s.prompt = value; });
}
std::int16_t VX_DB_ConnSetIsolation(const std::string& name, std::int32_t value) {
    return setSetting(name, [&](Settings& s) { s.isolation = value; });
}
std::int16_t VX_DB_ConnSetTrnInt(const std::string& name, std::int32_t value) {
    return setSetting(name, [&](Settings& s) { s.trnInt = value; });
}

// Each getter leaves `value` untouched when the name is not declared.
std::int16_t VX_DB_ConnGetDSName(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.dsName; });
}
std::int16_t VX_DB_ConnGetFileDSName(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.fileDsName; });
}
std::int16_t VX_DB_ConnGetDriverName(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.driverName; });
}
std::int16_t VX_DB_ConnGetUserId(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.userId; });
}
std::int16_t VX_DB_ConnGetPassword(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.password; });
}
std::int16_t VX_DB_ConnGetConnData(const std::string& name, std::string& value) {
    return getSetting(name, [&](const Settings& s) { value = s.connData; });
}
std::int16_t VX_DB_ConnGetPrompt(const std::string& name, std::int32_t& value) {
    return getSetting(name, [&](const Settings& s) { value = s.prompt; });
}

// The handle is written before opening, so the caller gets it even when the open fails. An already
// open connection is kept as it is, without applying changed settings.
std::int16_t VX_DB_Connect(const std::string& name, std::int16_t& handle) {
    Connection* connection = connectionByName(name);
    if (connection == nullptr)
        return kDbFailed;
    handle = connection->handle;
    if (connection->driver != nullptr)
        return kDbOk;
    return openConnection(*connection);
}

// Only checks that the handle exists.
std::int16_t VX_DB_ConnSetFastForward(std::int16_t handle) {
    return connectionByHandle(handle) != nullptr ? kDbOk : kDbFailed;
}

std::int16_t VX_DB_GetConnId(const std::string& name, std::int16_t& id) {
    Connection* connection = connectionByName(name);
    if (connection == nullptr)
        return kDbFailed;
    id = connection->handle;
    return kDbOk;
}

// Keeps the declaration, its settings and its statements, so `VX_DB_OpenConnection` or
// `VX_DB_Connect` can open it again; the failure record is left as it is.
std::int16_t VX_DB_CloseConnection(std::int16_t id) {
    Connection* connection = connectionByHandle(id);
    if (connection == nullptr)
        return kDbFailed;
    disconnect(*connection);
    return kDbOk;
}

// Unlike `VX_DB_Connect`, this always opens again, closing an open driver connection first.
std::int16_t VX_DB_OpenConnection(std::int16_t id) {
    Connection* connection = connectionByHandle(id);
    if (connection == nullptr)
        return kDbFailed;
    return openConnection(*connection);
}

// Answers 1 or 0 rather than a library result code; an unknown connection reads as "not defined",
// and `statement` is written only when the id is found.
std::int16_t VX_DB_StmtIsDef(std::int16_t connection, const std::string& id,
                             std::int16_t& statement) {
    Connection* owner = connectionByHandle(connection);
    if (owner == nullptr)
        return 0;
    const auto found = owner->statements.find(asciiUpper(id));
    if (found == owner->statements.end())
        return 0;
    statement = found->second;
    return 1;
}

std::int16_t VX_DB_Declare_StmtEx(std::int16_t connection, const std::string& program,
                                  const std::string& id, const std::string& text, std::int16_t kind,
                                  std::int16_t& statement) {
    Connection* owner = connectionByHandle(connection);
    if (owner == nullptr)
        return kDbFailed;
    // Kinds 0 to 3 map by value onto `StatementKind`. A bad declaration is recorded directly,
    // because this function does not run through `guarded`.
    if (id.empty() || kind < 0 || kind > 3) {
        recordFailure(*owner, DbFailure(native::kGeneric,
                                        "Invalid declaration of statement '" + id + "' (kind " +
                                            std::to_string(kind) + ").",
                                        "vxdata"));
        return kDbFailed;
    }
    owner->failure = {};
    const auto known = owner->statements.find(asciiUpper(id));
    // Redeclaring an id deletes the old statement: its handle stops resolving and its bindings and
    // values are lost, and the new declaration gets a fresh handle.
    if (known != owner->statements.end())
        lib().statements.erase(known->second);
    auto declared = std::make_unique<Statement>();
    declared->handle = lib().nextStatement++;
    declared->connection = connection;
    declared->program = program;
    declared->id = id;
    declared->kind = static_cast<StatementKind>(kind);
    declared->text = text;
    statement = declared->handle;
    owner->statements[asciiUpper(id)] = declared->handle;
    lib().statements[declared->handle] = std::move(declared);
    return kDbOk;
}

// Dropping the prepared statement makes the next run translate and prepare the new text.
std::int16_t VX_DB_Set_StmtCmdText(std::int16_t statement, const std::string& text) {
    Statement* target = statementByHandle(statement);
    if (target == nullptr)
        return kDbFailed;
    target->text = text;
    target->prepared.reset();
    return kDbOk;
}

// Negative sizes are rejected; the size is handed to the driver at the next prepare, which this
// reset forces.
std::int16_t VX_DB_Set_StmtFetchSize(std::int16_t statement, std::int16_t rows) {
    Statement* target = statementByHandle(statement);
    if (target == nullptr || rows < 0)
        return kDbFailed;
    target->fetchSize = rows;
    target->prepared.reset();
    return kDbOk;
}

// The third argument is ignored by every column binder; only the Char binding carries a length.
std::int16_t VX_DB_BindColShort(std::int16_t statement, std::int16_t column, std::int16_t) {
    return bindColumn(statement, column, ColumnType::Short, 0);
}
std::int16_t VX_DB_BindColLong(std::int16_t statement, std::int16_t column, std::int16_t) {
    return bindColumn(statement, column, ColumnType::Long, 0);
}
std::int16_t VX_DB_BindColDouble(std::int16_t statement, std::int16_t column, std::int16_t) {
    return bindColumn(statement, column, ColumnType::Double, 0);
}
std::int16_t VX_DB_BindColDate(std::int16_t statement, std::int16_t column, std::int16_t) {
    return bindColumn(statement, column, ColumnType::Date, 0);
}
std::int16_t VX_DB_BindColCharEx(std::int16_t statement, std::int16_t column, std::int16_t,
                                 std::int32_t length, std::int16_t) {
    return bindColumn(statement, column, ColumnType::Char, length);
}

// Only `digits` is kept, in the place where the double binding puts its precision.
std::int16_t VX_DB_BindParmShort(std::int16_t statement, std::int16_t number, std::int16_t,
                                 std::int16_t, std::int16_t digits, std::int16_t, std::int16_t,
                                 std::int16_t) {
    return bindParam(statement, number, {ParamType::Int16, digits, 0, 0});
}
std::int16_t VX_DB_BindParmLong(std::int16_t statement, std::int16_t number, std::int16_t,
                                std::int16_t, std::int16_t digits, std::int16_t, std::int16_t,
                                std::int16_t) {
    return bindParam(statement, number, {ParamType::Int32, digits, 0, 0});
}
std::int16_t VX_DB_BindParmDouble(std::int16_t statement, std::int16_t number, std::int16_t,
                                  std::int16_t, std::int16_t precision, std::int16_t scale,
                                  std::int16_t, std::int16_t, std::int16_t) {
    return bindParam(statement, number, {ParamType::Decimal, precision, scale, 0});
}
// `sqlType` 1 binds a fixed-length text; any other value binds a variable-length text.
std::int16_t VX_DB_BindParmCharEx(std::int16_t statement, std::int16_t number, std::int16_t,
                                  std::int16_t sqlType, std::int16_t, std::int16_t,
                                  std::int32_t length, std::int16_t) {
    constexpr std::int16_t kSqlChar = 1;
    return bindParam(statement, number,
                     {sqlType == kSqlChar ? ParamType::FixedChar : ParamType::VarChar, 0, 0,
                      static_cast<int>(length)});
}
// Dates bind with a fixed length of 10.
std::int16_t VX_DB_BindParmDate(std::int16_t statement, std::int16_t number, std::int16_t,
                                std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    return bindParam(statement, number, {ParamType::Date, 0, 0, 10});
}

// Both integer setters widen to 64 bits; a double is stored as given and rounded only at execute,
// and only if it is bound as Decimal.
std::int16_t VX_DB_SetInt(std::int16_t statement, std::int16_t number, std::int16_t value,
                          std::int16_t) {
    return setValue(statement, number, static_cast<std::int64_t>(value));
}
std::int16_t VX_DB_SetLong(std::int16_t statement, std::int16_t number, std::int32_t value,
                           std::int16_t) {
    return setValue(statement, number, static_cast<std::int64_t>(value));
}
std::int16_t VX_DB_SetDouble(std::int16_t statement, std::int16_t number, double value,
                             std::int16_t) {
    return setValue(statement, number, value);
}
// A length of 0 empties the text, a negative length keeps all of it, and a positive length cuts it
// to that many characters: "abcdef" with length 3 gives "abc".
std::int16_t VX_DB_SetStr(std::int16_t statement, std::int16_t number, const std::string& value,
                          std::int32_t length, std::int16_t) {
    std::string text = value;
    if (length == 0) {
        text.clear();
    } else if (length > 0) {
        text = cutText(std::move(text), length);
    }
    return setValue(statement, number, std::move(text));
}

// The order matters: check the connection is open, prepare if needed, close any earlier read, then
// execute with the current values and fetch the first row. The result is OK with a row, or no row
// for an empty result. The counter rises before execute, so failed attempts are counted too.
std::int16_t VX_DB_StmtFetchFirst(std::int16_t statement) {
    return onStatement(statement, [](Statement& target) {
        Connection& connection = requireOpen(target);
        ensurePrepared(target, connection);
        endRead(target);
        ++lib().statementsSent;
        target.prepared->execute(currentValues(target));
        target.reading = true;
        return fetch(target);
    });
}

// Without a prior `VX_DB_StmtFetchFirst`, or after the last row, this returns no row as long as
// the connection is open.
std::int16_t VX_DB_StmtFetchNext(std::int16_t statement) {
    return onStatement(statement, [](Statement& target) { return fetch(target); });
}

// Runs like `VX_DB_StmtFetchFirst` but closes the cursor right after executing, so no row or read
// state is kept.
std::int16_t VX_DB_StmtExecute(std::int16_t statement) {
    return onStatement(statement, [](Statement& target) {
        Connection& connection = requireOpen(target);
        ensurePrepared(target, connection);
        endRead(target);
        ++lib().statementsSent;
        target.prepared->execute(currentValues(target));
        target.prepared->close();
        return kDbOk;
    });
}

std::int16_t VX_DB_GetColInt(std::int16_t statement, std::int16_t column, std::int16_t& target,
                             std::int32_t& indicator) {
    return getInteger(statement, column, target, indicator);
}

std::int16_t VX_DB_GetColLong(std::int16_t statement, std::int16_t column, std::int32_t& target,
                              std::int32_t& indicator) {
    return getInteger(statement, column, target, indicator);
}

// No range check is needed for a double; text cells are parsed, and text that does not parse gives
// 0. The indicator is the size of a double.
std::int16_t VX_DB_GetColDouble(std::int16_t statement, std::int16_t column, double& target,
                                std::int32_t& indicator) {
    return onStatement(statement, [&](Statement& source) {
        const Cell* cell = cellOf(source, column);
        if (cell == nullptr)
            return kDbFailed;
        if (std::holds_alternative<std::monostate>(*cell)) {
            target = 0;
            indicator = kDbNullData;
            return kDbOk;
        }
        target = cellAsDouble(*cell);
        indicator = static_cast<std::int32_t>(sizeof(double));
        return kDbOk;
    });
}

// Text is cut to the column's bound length in characters. The indicator is the result's size in
// bytes, so "hé" gives 3.
std::int16_t VX_DB_GetColStr(std::int16_t statement, std::int16_t column, std::string& target,
                             std::int32_t& indicator) {
    return onStatement(statement, [&](Statement& source) {
        const Cell* cell = cellOf(source, column);
        if (cell == nullptr)
            return kDbFailed;
        if (std::holds_alternative<std::monostate>(*cell)) {
            target.clear();
            indicator = kDbNullData;
            return kDbOk;
        }
        const auto binding = source.columns.find(column);
        const std::int32_t length = binding == source.columns.end() ? 0 : binding->second.length;
        target = cutText(cellAsText(*cell), length);
        indicator = static_cast<std::int32_t>(target.size());
        return kDbOk;
    });
}

// Ends any read in progress; the next `VX_DB_StmtFetchNext` returns no row.
std::int16_t VX_DB_SetClosable(std::int16_t statement) {
    return onStatement(statement, [](Statement& target) {
        endRead(target);
        return kDbOk;
    });
}

// Commits are counted in `statementsSent` along with executes; a closed connection records "not
// open".
std::int16_t VX_DB_ConnCommit(std::int16_t connection) {
    Connection* target = connectionByHandle(connection);
    if (target == nullptr)
        return kDbFailed;
    return guarded(*target, [&] {
        if (target->driver == nullptr) {
            throw DbFailure(native::kConnectionFailure, "The connection is not open.", "vxdata");
        }
        ++lib().statementsSent;
        target->driver->commit();
        return kDbOk;
    });
}

// Both texts are cut in characters, and a length of 0 or less keeps the whole text. The record
// reflects the last guarded call on this connection, including the column reads and fetches made
// through `onStatement`.
std::int16_t VX_DB_GetFirstConnError(std::int16_t connection, std::int16_t length1,
                                     std::string& text1, std::int16_t length2, std::string& text2,
                                     std::int32_t& native) {
    Connection* source = connectionByHandle(connection);
    if (source == nullptr)
        return kDbFailed;
    text1 = cutText(source->failure.message, length1);
    text2 = cutText(source->failure.detail, length2);
    native = source->failure.native;
    return kDbOk;
}

// The server's text is padded with spaces to at least 24 characters; longer text is kept whole.
std::int16_t VX_DB_GetSvrDateTime(std::int16_t connection, std::string& buffer) {
    Connection* target = connectionByHandle(connection);
    if (target == nullptr)
        return kDbFailed;
    return guarded(*target, [&] {
        if (target->driver == nullptr) {
            throw DbFailure(native::kConnectionFailure, "The connection is not open.", "vxdata");
        }
        std::string text = target->driver->serverDateTime();
        if (text.size() < 24)
            text.append(24 - text.size(), ' ');
        buffer = text;
        return kDbOk;
    });
}

// Empty unless the connection exists and is open.
std::string connectionDescription(std::int16_t connection) {
    const Connection* open = connectionByHandle(connection);
    return open != nullptr && open->driver != nullptr ? open->description : std::string();
}

// Counts every execute attempt and commit since the process started; `VX_DB_End` does not reset
// it.
std::uint64_t statementsSent() {
    return lib().statementsSent;
}

}  // namespace vx::platform::dblib
