// The PostgreSQL driver over libpq. Every statement run is one round trip: BEGIN (when no
// transaction is open) or a savepoint, the prepared statement, and the savepoint's release go
// out as one pipeline, which gives SQL Server's statement-level atomicity at the cost of no
// extra wait. Held reads are WITH HOLD cursors so that they survive the connection's commits.
#include "platform/dblib/postgresql/postgres_driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include <libpq-fe.h>

#include "platform/dblib/bulk_rows.h"
#include "platform/dblib/drivers.h"
#include "platform/dblib/sql_state.h"

namespace vx::platform::dblib {
namespace postgresql {
namespace {

constexpr const char* kSavepoint = "vx_statement";
constexpr std::size_t kCopyChunk = 1 << 20;
constexpr int kDefaultFetchSize = 100;
constexpr int kMaxParameters = 65535;  // the protocol's limit

// Type oids of the parameters we send and the columns we convert.
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kBpcharOid = 1042;
constexpr Oid kVarcharOid = 1043;
constexpr Oid kDateOid = 1082;
constexpr Oid kTimestampOid = 1114;
constexpr Oid kTimestampTzOid = 1184;
constexpr Oid kNumericOid = 1700;

// libpq messages end in a newline; trailing newlines and spaces are dropped so they read as one
// line, and a null pointer gives an empty string that callers replace.
std::string trimmedMessage(const char* text) {
    std::string message = text == nullptr ? "" : text;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// The SQLSTATE is mapped to a native number and also kept in the failure's third field as
// "SQLSTATE <code>".
DbFailure failureWithState(const std::string& sqlState, const std::string& message) {
    return DbFailure(nativeCodeForSqlState(sqlState), message, "SQLSTATE " + sqlState);
}

// The failure `result` reports; without a result (nothing came back) the connection's own.
DbFailure failureOf(const PGresult* result, PGconn* conn) {
    // Only a result carries a SQLSTATE; errors raised by libpq itself have none and fall through
    // to the checks at the end.
    const char* state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
    std::string message;
    if (result != nullptr) {
        // The primary message is preferred; without one the result's full error text is used, and
        // after that the connection's.
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        message = trimmedMessage(primary != nullptr ? primary : PQresultErrorMessage(result));
    }
    if (message.empty())
        message = trimmedMessage(PQerrorMessage(conn));
    if (message.empty())
        message = "The server gave no answer.";
    if (state != nullptr)
        return failureWithState(state, message);
    // A dropped connection without a SQLSTATE is reported as 08006, the same state handle() raises
    // for a lost connection.
    if (PQstatus(conn) == CONNECTION_BAD)
        return failureWithState("08006", message);
    return DbFailure(native::kGeneric, message, "libpq");
}

// An empty query counts as success; any other status, including a pipeline-aborted one, does not.
bool succeeded(const PGresult* result) {
    if (result == nullptr)
        return false;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
}

// Pipeline mode refuses the simple query protocol, so even parameterless commands go through
// PQsendQueryParams, and each text must hold a single statement.
Command simpleCommand(std::string sql) {
    return [sql = std::move(sql)](PGconn* conn) {
        return PQsendQueryParams(conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
}

// Collects the results of `count` commands sent in pipeline mode, up to the sync that ends
// them; a command that gave nothing (connection lost) is left empty.
std::vector<ResultPtr> collectPipeline(PGconn* conn, std::size_t count) {
    std::vector<ResultPtr> results(count);
    std::size_t index = 0;
    bool commandAnswered = false;
    for (;;) {
        // In pipeline mode each command's results are followed by a null, so for BEGIN and one
        // statement the sequence is BEGIN, null, statement, null, sync; a null with no result
        // before it means nothing more will come.
        PGresult* raw = PQgetResult(conn);
        if (raw == nullptr) {
            if (!commandAnswered)
                break;  // nothing more will come
            ++index;
            commandAnswered = false;
            continue;
        }
        ResultPtr result(raw);
        if (PQresultStatus(raw) == PGRES_PIPELINE_SYNC)
            break;
        // Only the first result of each command is kept; any later one is freed when `result` goes
        // out of scope, as is anything past `count`.
        if (index < count && results[index] == nullptr)
            results[index] = std::move(result);
        commandAnswered = true;
    }
    return results;
}

template <typename Number>
std::string numberText(Number value) {
    // 64 characters hold any int64 or the shortest round-trip form of any double.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Fixed notation with `decimals` places, clamped to 0..38: 12.5 with 2 gives "12.50", 3.0 with -1
// gives "3".
std::string fixedText(double value, int decimals) {
    char buffer[400];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::fixed, std::clamp(decimals, 0, 38));
    if (converted.ec != std::errc())
        return numberText(value);  // beyond any column anyway
    return std::string(buffer, converted.ptr);
}

// Parameter texts reach libpq as NUL-terminated strings, so an embedded NUL would silently cut the
// value short; it is refused instead.
void rejectNul(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        throw DbFailure(native::kConversion, "A text value holds a NUL character.", "libpq");
    }
}

// The text libpq sends for parameter `number` (from 1) of type `binding`; `value` is not NULL.
std::string parameterText(const ParamValue& value, const ParamSpec& binding, std::size_t number) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return numberText(*integer);
    if (const auto* text = std::get_if<std::string>(&value)) {
        rejectNul(*text);
        return *text;
    }
    // Values that are neither integers nor text are doubles. For an Int32 binding 2.5 rounds to 3
    // and is sent as "3"; a Decimal binding with scale 2 sends 7.1 as "7.10".
    const double amount = std::get<double>(value);
    switch (binding.type) {
        case ParamType::Int16:
        case ParamType::Int32:
        case ParamType::Decimal:
            // A NaN or infinity would be stored as it is by numeric columns.
            if (!std::isfinite(amount)) {
                throw DbFailure(native::kConversion,
                                "Parameter " + std::to_string(number) + " is not a finite number.",
                                "libpq");
            }
            return binding.type == ParamType::Decimal ? fixedText(amount, binding.scale)
                                                      : fixedText(std::round(amount), 0);
        // Every other binding type sends the shortest round-trip text of the double, so 0.1 goes
        // as "0.1".
        default:
            return numberText(amount);
    }
}

// These oids go to PQsendPrepare so the server types each parameter itself; a value outside the
// listed cases falls back to varchar.
Oid parameterOid(ParamType type) {
    switch (type) {
        case ParamType::Int16:
            return kInt2Oid;
        case ParamType::Int32:
            return kInt4Oid;
        case ParamType::Decimal:
            return kNumericOid;
        case ParamType::FixedChar:
            return kBpcharOid;
        case ParamType::VarChar:
            return kVarcharOid;
        case ParamType::Date:
            return kDateOid;
    }
    return kVarcharOid;
}

// Parameter values as libpq's text-format array (nullptr for NULL; missing values are NULL).
class ParameterTexts {
public:
    // Sized by the specs, not the values: extra values are ignored and missing ones stay NULL, so
    // 3 specs with the values {5} give "5", NULL, NULL.
    ParameterTexts(const std::vector<ParamValue>& values, const std::vector<ParamSpec>& specs) {
        m_texts.resize(specs.size());
        m_isNull.resize(specs.size(), true);
        for (std::size_t i = 0; i < specs.size() && i < values.size(); ++i) {
            if (std::holds_alternative<std::monostate>(values[i]))
                continue;
            m_texts[i] = parameterText(values[i], specs[i], i + 1);
            m_isNull[i] = false;
        }
        // Pointers are taken only after every text is in place, since they point into m_texts'
        // strings; the object must stay unchanged until libpq has sent them.
        for (std::size_t i = 0; i < specs.size(); ++i) {
            m_pointers.push_back(m_isNull[i] ? nullptr : m_texts[i].c_str());
        }
    }

    // The count equals the number of specs, which prepare caps at 65535, so the cast to int cannot
    // overflow.
    int count() const { return static_cast<int>(m_pointers.size()); }
    const char* const* values() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<bool> m_isNull;
    std::vector<const char*> m_pointers;
};

// Integer columns become int64 and numeric or float columns double, so numeric values keep only
// double precision; text that does not parse, and every other type, stays as the column's text.
Cell cellOf(const PGresult* result, int row, int column, Oid type) {
    if (PQgetisnull(result, row, column))
        return std::monostate{};
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (type) {
        case kInt2Oid:
        case kInt4Oid:
        case kInt8Oid: {
            std::int64_t value = 0;
            if (std::from_chars(text, text + length, value).ec == std::errc())
                return value;
            break;
        }
        case kNumericOid:
        case kFloat4Oid:
        case kFloat8Oid: {
            double value = 0;
            if (std::from_chars(text, text + length, value).ec == std::errc())
                return value;
            break;
        }
        case kTimestampOid:
        case kTimestampTzOid:
            // "yyyy-mm-dd hh:mm:ss" without the fraction of a second or the zone.
            if (length > 19 && std::strchr(".+-", text[19]) != nullptr) {
                return std::string(text, 19);
            }
            break;
        default:
            break;
    }
    return std::string(text, static_cast<std::size_t>(length));
}

// Table and column names go into COPY as they are: only names made of plain or double-quoted
// parts ("mpro", public.mpro, "MPRO") are taken.
void requireName(const std::string& name) {
    // Parts are scanned left to right: a quoted part runs to the next quote and must not be empty;
    // a plain part is letters, digits and underscores not starting with a digit; and parts are
    // joined by single dots with something after each. public.mpro passes, while 1abc, a. and
    // "a""b" fail.
    std::size_t pos = 0;
    bool valid = !name.empty();
    while (valid && pos < name.size()) {
        if (name[pos] == '"') {
            const std::size_t close = name.find('"', pos + 1);
            valid = close != std::string::npos && close > pos + 1;
            pos = valid ? close + 1 : pos;
        } else {
            const std::size_t start = pos;
            while (pos < name.size() &&
                   (std::isalnum(static_cast<unsigned char>(name[pos])) || name[pos] == '_')) {
                ++pos;
            }
            valid = pos > start && !std::isdigit(static_cast<unsigned char>(name[start]));
        }
        if (valid && pos < name.size()) {
            valid = name[pos] == '.' && pos + 1 < name.size();
            ++pos;
        }
    }
    if (!valid || name.find('\0') != std::string::npos) {
        throw DbFailure(native::kSyntax, "\"" + name + "\" is not a table or column name.",
                        "libpq");
    }
}

// The SQL Server number for a failed connection; libpq gives no SQLSTATE there, only the
// server's message.
DbFailure connectionFailure(const std::string& message) {
    // libpq gives no code here, so the state is chosen from phrases in the message text; any
    // message without them becomes 08001.
    const auto has = [&](const char* part) { return message.find(part) != std::string::npos; };
    if (has("authentication failed") || has("no password supplied") || has("role \"") ||
        has("pg_hba.conf")) {
        return failureWithState("28P01", message);
    }
    if (has("database \"") && has("does not exist"))
        return failureWithState("3D000", message);
    return failureWithState("08001", message);
}

// Installed as the notice processor so server notices are discarded instead of going to libpq's
// default output.
void ignoreNotice(void*, const char*) {
}

}  // namespace

// Builds a field in COPY's text format: \N marks NULL, and backslash, tab, newline and carriage
// return are escaped so they cannot end a field or a row; the caller adds the tabs between fields.
void appendCopyField(std::string& line, const ParamValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        line += "\\N";
    } else if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        line += numberText(*integer);
    } else if (const auto* number = std::get_if<double>(&value)) {
        line += numberText(*number);
    } else {
        const std::string& text = std::get<std::string>(value);
        rejectNul(text);
        for (const char c : text) {
            switch (c) {
                case '\\':
                    line += "\\\\";
                    break;
                case '\t':
                    line += "\\t";
                    break;
                case '\n':
                    line += "\\n";
                    break;
                case '\r':
                    line += "\\r";
                    break;
                default:
                    line += c;
            }
        }
    }
}

void ResultDeleter::operator()(PGresult* result) const {
    PQclear(result);
}

// ---- Session ----

Session::~Session() {
    close();
}

// m_conn is cleared, so a second call does nothing; both ~Session and Connection's destructor call
// it.
void Session::close() {
    if (m_conn != nullptr)
        PQfinish(m_conn);
    m_conn = nullptr;
}

// A closed session raises 08003 and a lost one 08006 before any libpq call goes through the
// handle.
PGconn* Session::handle() const {
    if (m_conn == nullptr) {
        throw failureWithState("08003", "The connection is closed.");
    }
    if (PQstatus(m_conn) != CONNECTION_OK) {
        throw failureWithState("08006", "The connection to the server was lost.");
    }
    return m_conn;
}

// A per-session counter, so names such as vxs_1 and vxc_2 never repeat on the connection where the
// prepared statements and cursors live.
std::string Session::uniqueName(const char* prefix) {
    return std::string(prefix) + "_" + std::to_string(++m_names);
}

// Any status other than idle counts, so an aborted transaction still reads as open.
bool Session::inTransaction() const {
    return PQtransactionStatus(handle()) != PQTRANS_IDLE;
}

// Both commands go in one simple query with the result discarded: this undoes the work done after
// the savepoint and then removes it.
void Session::rollbackToSavepoint() {
    PQclear(PQexec(m_conn, (std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint +
                            "; RELEASE SAVEPOINT " + kSavepoint)
                               .c_str()));
}

// An idle connection with openTransaction sends BEGIN then the commands; an open transaction sends
// SAVEPOINT, the commands, RELEASE; an idle one without openTransaction sends the commands alone
// in autocommit. Everything goes in one pipeline with one sync, and only the commands' own results
// are returned, in order.
std::vector<ResultPtr> Session::run(const std::vector<Command>& commands, bool openTransaction) {
    PGconn* conn = handle();
    // Only a transaction in good standing gets a savepoint; an aborted one (INERROR) gets neither
    // a savepoint nor a BEGIN.
    const bool savepoint = PQtransactionStatus(conn) == PQTRANS_INTRANS;
    const bool begin = !savepoint && openTransaction;
    std::vector<Command> all;
    if (savepoint)
        all.push_back(simpleCommand(std::string("SAVEPOINT ") + kSavepoint));
    if (begin)
        all.push_back(simpleCommand("BEGIN"));
    all.insert(all.end(), commands.begin(), commands.end());
    if (savepoint)
        all.push_back(simpleCommand(std::string("RELEASE SAVEPOINT ") + kSavepoint));

    if (PQenterPipelineMode(conn) != 1)
        throw failureOf(nullptr, conn);
    std::size_t queued = 0;
    // Queuing stops at the first send that fails; the commands after it are never sent.
    while (queued < all.size() && all[queued](conn) == 1)
        ++queued;
    // The send error is captured now, before syncing and collecting can replace the connection's
    // error text.
    const std::string sendError = queued < all.size() ? trimmedMessage(PQerrorMessage(conn)) : "";
    if (PQpipelineSync(conn) != 1) {
        const DbFailure failure = failureOf(nullptr, conn);
        PQexitPipelineMode(conn);
        throw failure;
    }
    std::vector<ResultPtr> results = collectPipeline(conn, queued);
    // Padding with nulls makes every unsent command count as failed.
    results.resize(all.size());
    PQexitPipelineMode(conn);

    // The first failure is the one reported, since commands queued after a failed one come back
    // aborted without a cause of their own.
    const auto failed = std::find_if(results.begin(), results.end(),
                                     [](const ResultPtr& r) { return !succeeded(r.get()); });
    if (failed != results.end()) {
        // A command that was never sent has no result, so the earlier send error explains it.
        DbFailure failure = failed->get() == nullptr && !sendError.empty()
                                ? DbFailure(native::kGeneric, sendError, "libpq")
                                : failureOf(failed->get(), conn);
        // The first command opened the transaction or the savepoint: undo what followed.
        if (PQstatus(conn) == CONNECTION_OK && (savepoint || begin) &&
            succeeded(results[0].get())) {
            // Rolling back to the savepoint keeps the caller's earlier work in the transaction;
            // without a savepoint the BEGIN came from this call, so the whole transaction is
            // rolled back.
            if (savepoint) {
                rollbackToSavepoint();
            } else {
                PQclear(PQexec(conn, "ROLLBACK"));
            }
        }
        throw failure;
    }
    // Skips the SAVEPOINT or BEGIN result and takes exactly commands.size() results, which leaves
    // out the trailing RELEASE.
    const auto first = results.begin() + ((savepoint || begin) ? 1 : 0);
    return std::vector<ResultPtr>(
        std::make_move_iterator(first),
        std::make_move_iterator(first + static_cast<std::ptrdiff_t>(commands.size())));
}

// Runs outside pipeline mode, so the text may hold several statements; PQexec then returns the
// last one's result, which executeScript relies on.
ResultPtr Session::exec(const std::string& sql) {
    PGconn* conn = handle();
    ResultPtr result(PQexec(conn, sql.c_str()));
    if (!succeeded(result.get()))
        throw failureOf(result.get(), conn);
    return result;
}

// ---- Statement ----

Statement::Statement(std::shared_ptr<Session> session, std::string name, std::string cursor,
                     std::vector<ParamSpec> params, int fetchSize)
    : m_session(std::move(session)),
      m_name(std::move(name)),
      m_cursor(std::move(cursor)),
      m_params(std::move(params)),
      m_fetchSize(fetchSize > 0 ? fetchSize : kDefaultFetchSize) {
    if (!m_cursor.empty()) {
        // A fetch size of 100 and cursor vxc_2 give "FETCH 100 FROM vxc_2".
        m_fetchText = "FETCH " + std::to_string(m_fetchSize) + " FROM " + m_cursor;
    }
}

Statement::~Statement() {
    close();
    // Both close() and this DEALLOCATE swallow DbFailure, so a statement destroyed after its
    // connection was closed does not throw even though handle() raises 08003.
    try {
        m_session->run({simpleCommand("DEALLOCATE " + m_name)}, false);
    } catch (const DbFailure&) {
        // The connection is gone, and its prepared statements with it.
    }
}

Command Statement::fetchCommand() const {
    return simpleCommand(m_fetchText);
}

// Replaces the current batch and records its column types for cellOf. A batch smaller than the
// fetch size means the cursor is drained: at 100 per fetch, 37 rows end it, while exactly 100
// needs one more FETCH, which may return 0.
void Statement::takeRows(ResultPtr rows) {
    m_rows = std::move(rows);
    m_rowIndex = 0;
    m_columnTypes.clear();
    for (int column = 0; column < PQnfields(m_rows.get()); ++column) {
        m_columnTypes.push_back(PQftype(m_rows.get(), column));
    }
    if (!m_cursor.empty())
        m_cursorDrained = PQntuples(m_rows.get()) < m_fetchSize;
}

void Statement::execute(const std::vector<ParamValue>& values) {
    // Closing first drops the previous batch and closes any open cursor, since the DECLARE would
    // fail on a cursor of the same name that is still open.
    close();
    const ParameterTexts texts(values, m_params);
    // texts is captured by reference; run sends the command within this call, while texts is still
    // alive.
    std::vector<Command> commands{[&](PGconn* conn) {
        return PQsendQueryPrepared(conn, m_name.c_str(), texts.count(), texts.values(), nullptr,
                                   nullptr, 0);
    }};
    if (!m_cursor.empty())
        commands.push_back(fetchCommand());
    // With openTransaction, an idle connection gets a BEGIN, and that transaction stays open after
    // the statement and its first FETCH until commit.
    std::vector<ResultPtr> results = m_session->run(commands, true);
    if (!m_cursor.empty()) {
        m_cursorOpen = true;
        takeRows(std::move(results[1]));
    } else if (PQresultStatus(results[0].get()) == PGRES_TUPLES_OK) {
        takeRows(std::move(results[0]));
    }
}

bool Statement::next(Row& row) {
    if (m_rows == nullptr)
        return false;
    // Fetches batch after batch, skipping any empty one, until a row is found, or until there is
    // no cursor or it is drained.
    while (m_rowIndex >= PQntuples(m_rows.get())) {
        if (!m_cursorOpen || m_cursorDrained)
            return false;
        takeRows(std::move(m_session->run({fetchCommand()}, false)[0]));
    }
    row.clear();
    for (int column = 0; column < static_cast<int>(m_columnTypes.size()); ++column) {
        row.push_back(cellOf(m_rows.get(), m_rowIndex, column, m_columnTypes[column]));
    }
    ++m_rowIndex;
    return true;
}

// m_cursorOpen is cleared before CLOSE is sent, so a failed close is not tried again by the
// destructor.
void Statement::close() {
    m_rows.reset();
    m_rowIndex = 0;
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    try {
        m_session->run({simpleCommand("CLOSE " + m_cursor)}, false);
    } catch (const DbFailure&) {
        // A cursor that is already gone (its transaction failed at commit) needs no closing.
    }
}

// ---- Connection ----

Connection::~Connection() {
    // The session is shared with statements; once it is closed here, their later calls fail in
    // handle() with 08003.
    m_session->close();
}

std::unique_ptr<DriverStatement> Connection::prepare(const TranslatedStatement& statement,
                                                     StatementKind kind,
                                                     const std::vector<ParamSpec>& params,
                                                     int fetchSize) {
    if (params.size() > static_cast<std::size_t>(kMaxParameters)) {
        throw DbFailure(native::kGeneric, "The statement has too many parameters.", "libpq");
    }
    const std::string name = m_session->uniqueName("vxs");
    std::string cursor;
    std::string text = statement.text;
    // A cursor WITH HOLD cannot lock rows; a locking read is read at once like the others.
    if (kind == StatementKind::HeldRead && statement.returnsRows && !statement.isProcedureCall &&
        !statement.locksRows) {
        // The prepared text becomes a DECLARE, so executing it opens the cursor and rows then
        // arrive by FETCH in batches; WITH HOLD keeps the cursor open past commits.
        cursor = m_session->uniqueName("vxc");
        text = "DECLARE " + cursor + " NO SCROLL CURSOR WITH HOLD FOR " + text;
    }
    std::vector<Oid> types;
    for (const ParamSpec& binding : params)
        types.push_back(parameterOid(binding.type));
    // Prepared through run without opening a transaction: alone on an idle connection, and inside
    // a savepoint when a transaction is open.
    m_session->run({[&](PGconn* conn) {
                       return PQsendPrepare(conn, name.c_str(), text.c_str(),
                                            static_cast<int>(types.size()), types.data());
                   }},
                   false);
    return std::make_unique<Statement>(m_session, name, cursor, params, fetchSize);
}

void Connection::commit() {
    // Nothing is sent when no transaction is open.
    if (!m_session->inTransaction())
        return;
    const ResultPtr result = m_session->exec("COMMIT");
    // COMMIT of a failed transaction answers ROLLBACK instead of failing.
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
        throw failureWithState("25P02", "The transaction had failed and was rolled back.");
    }
}

std::string Connection::serverDateTime() {
    // clock_timestamp, not localtimestamp: the latter is frozen at the start of the
    // transaction, and transactions here stay open until the program commits.
    const std::vector<ResultPtr> results = m_session->run(
        {simpleCommand("SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')")}, false);
    // Copied into the returned string before `results` frees the row.
    return PQgetvalue(results[0].get(), 0, 0);
}

void Connection::executeScript(const std::string& script) {
    const bool savepoint = m_session->inTransaction();
    const std::string opening =
        savepoint ? std::string("SAVEPOINT ") + kSavepoint + ";\n" : std::string("BEGIN;\n");
    try {
        // The "\n;\n" ends a script whose last line is a -- comment or lacks a semicolon, so
        // COMMIT stays its own statement; that COMMIT ends the whole transaction even when a
        // savepoint frames the script.
        m_session->exec(opening + script + "\n;\nCOMMIT");
    } catch (const DbFailure&) {
        // Rolled back only when a transaction is still open, since the failure may have come after
        // COMMIT had already ended it.
        if (PQtransactionStatus(m_session->handle()) != PQTRANS_IDLE) {
            if (savepoint) {
                m_session->rollbackToSavepoint();
            } else {
                m_session->exec("ROLLBACK");
            }
        }
        throw;
    }
}

void Connection::bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                            const std::function<bool(std::vector<ParamValue>&)>& nextRow) {
    // Names are checked because they go into the COPY text as they are: table public.mpro with
    // columns a and b gives "COPY public.mpro (a, b) FROM STDIN".
    requireName(table);
    std::string sql = "COPY " + table + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        requireName(columns[i]);
        sql += (i == 0 ? "" : ", ") + columns[i];
    }
    sql += ") FROM STDIN";

    PGconn* conn = m_session->handle();
    // Inside an open transaction the load gets its own savepoint so a failure can be undone alone;
    // outside one, COPY commits by itself and abandon does nothing.
    const bool savepoint = m_session->inTransaction();
    if (savepoint)
        m_session->exec(std::string("SAVEPOINT ") + kSavepoint);
    const auto abandon = [&] {
        if (savepoint)
            m_session->rollbackToSavepoint();
    };

    ResultPtr start(PQexec(conn, sql.c_str()));
    // Any status other than COPY_IN means the COPY was refused before any data was sent.
    if (PQresultStatus(start.get()) != PGRES_COPY_IN) {
        const DbFailure failure = failureOf(start.get(), conn);
        abandon();
        throw failure;
    }
    std::string buffer;
    // The extra bytes leave room for the row that pushes the buffer past the chunk size before it
    // is sent.
    buffer.reserve(kCopyChunk + 4096);
    const auto send = [&] {
        if (PQputCopyData(conn, buffer.data(), static_cast<int>(buffer.size())) != 1) {
            throw failureOf(nullptr, conn);
        }
        buffer.clear();
    };
    try {
        // Each row becomes one line of tab-separated fields; a chunk is sent once it reaches 1 <<
        // 20 bytes (1,048,576), and the rest after the last row.
        forEachBulkRow(columns.size(), nextRow, "libpq", [&](const std::vector<ParamValue>& row) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    buffer += '\t';
                appendCopyField(buffer, row[i]);
            }
            buffer += '\n';
            if (buffer.size() >= kCopyChunk)
                send();
        });
        if (!buffer.empty())
            send();
    } catch (...) {
        // Ending the copy with an error message makes the server fail the COPY; results are
        // drained to leave copy mode before the savepoint is rolled back.
        PQputCopyEnd(conn, "bulk load abandoned");
        while (PGresult* result = PQgetResult(conn))
            PQclear(result);
        abandon();
        throw;
    }
    if (PQputCopyEnd(conn, nullptr) != 1)
        throw failureOf(nullptr, conn);
    // The first result says whether the server accepted the rows; any that follow are freed.
    ResultPtr end(PQgetResult(conn));
    while (PGresult* extra = PQgetResult(conn))
        PQclear(extra);
    if (!succeeded(end.get())) {
        const DbFailure failure = failureOf(end.get(), conn);
        abandon();
        throw failure;
    }
    // commit() sends nothing when no transaction was open, because COPY has already committed by
    // itself.
    commit();
}

}  // namespace postgresql

std::unique_ptr<DriverConnection> openPostgresConnection(const DataSource& source) {
    std::vector<const char*> keys;
    std::vector<const char*> values;
    // Empty settings are left out so libpq's defaults apply; the pointers refer to `source` and
    // the locals below, all alive through PQconnectdbParams, and the null pair ends both lists as
    // libpq requires.
    const auto add = [&](const char* key, const std::string& value) {
        if (value.empty())
            return;  // libpq's defaults and PG* environment apply
        keys.push_back(key);
        values.push_back(value.c_str());
    };
    add("host", source.host);
    add("port", source.port);
    add("dbname", source.database);
    add("user", source.user);
    add("password", source.password);
    const std::string timeout = "10";
    const std::string application = "utilestduplica";
    const std::string encoding = "UTF8";
    add("connect_timeout", timeout);
    add("application_name", application);
    add("client_encoding", encoding);
    keys.push_back(nullptr);
    values.push_back(nullptr);

    // expand_dbname 0: a database name is only ever a name, never a connection string.
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    auto session = std::make_shared<postgresql::Session>(conn);
    if (conn == nullptr) {
        throw DbFailure(native::kConnectionFailure, "Out of memory while connecting.", "libpq");
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        throw postgresql::connectionFailure(postgresql::trimmedMessage(PQerrorMessage(conn)));
    }
    PQsetNoticeProcessor(conn, postgresql::ignoreNotice, nullptr);
    // lock_timeout is at least 1 ms because 0 would turn it off: a lockTimeoutMs of 0 or -5 sends
    // "SET lock_timeout = 1". DateStyle ISO gives the timestamp text cellOf trims.
    session->exec("SET lock_timeout = " + std::to_string(std::max(1, source.lockTimeoutMs)) +
                  "; SET DateStyle = ISO"
                  "; SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED");
    return std::make_unique<postgresql::Connection>(std::move(session));
}

}  // namespace vx::platform::dblib
