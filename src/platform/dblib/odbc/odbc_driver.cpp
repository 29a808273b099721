// The ODBC driver: SQL Server, or any other ODBC source, through the ODBC driver manager
// (unixODBC here, the system manager on Windows). Texts cross the ODBC boundary as UTF-16 so
// that the program's UTF-8 survives whatever code page the manager or the driver assumes.
//
// One main connection, autocommit off, runs every statement of the program's transaction;
// its reads are read to the end when executed, so that the connection is free for the next
// statement (SQL Server drivers allow one pending result per connection) and the rows survive
// the commits made while they are read. Held reads (kind 0) stream from connections of their
// own, autocommit on, which the connection's commits do not touch; psqlODBC is asked to read
// those through a server cursor in blocks of the fetch size.
//
// Statement-level atomicity on PostgreSQL comes from psqlODBC itself: at its rollback level 2
// (its default, "Protocol=7.4-2") it sets a savepoint before each statement inside a
// transaction, batched with the statement or with the release of the previous one, and rolls
// back to it when the statement fails. SQL Server is statement-atomic by itself. A script or a
// bulk load commits the work before it first, so that its failure takes back only itself (a
// bulk load keeps the batches it committed).
#include "platform/dblib/odbc/odbc_driver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <sql.h>
#include <sqlext.h>

#include "platform/dblib/ascii_case.h"
#include "platform/dblib/bulk_rows.h"
#include "platform/dblib/drivers.h"
#include "platform/dblib/sql_state.h"
#include "platform/os/text_encoding.h"

namespace vx::platform::dblib {
namespace {

using WideText = std::basic_string<SQLWCHAR>;

// Rows per block for a held read when prepare is given a fetch size of zero or less; the size also
// becomes the key of the idle held-connection pool.
constexpr int kDefaultFetchSize = 100;
// A bulk load commits after every 10000 rows executed: 25000 rows commit at 10000 and 20000, and
// the final commit keeps the last 5000.
constexpr long kBulkCommitRows = 10000;
// Passed as SQL_ATTR_LOGIN_TIMEOUT before each connect, so an unreachable server fails after this
// many seconds instead of waiting on the driver's own limit.
constexpr SQLULEN kLoginTimeoutSeconds = 15;
// Passwords shorter than this are left in messages: replacing a two-letter password would star out
// parts of ordinary words in the database's text.
constexpr std::size_t kPasswordScrubMinimum = 4;  // shorter ones would mangle ordinary words

// SQL_SUCCESS_WITH_INFO counts as success; SQL_NO_DATA does not, so callers that accept it
// (Session::check, the fetch loops) test for it separately.
bool succeeded(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Packs each pair of UTF-16LE bytes low byte first into one SQLWCHAR, so the code unit values do
// not depend on the host's byte order: "é" gives bytes E9 00 and the unit 0x00E9.
WideText toWide(std::string_view utf8) {
    const std::string bytes = os::utf8ToUtf16le(utf8);
    WideText wide(bytes.size() / 2, 0);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        wide[i] = static_cast<SQLWCHAR>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return wide;
}

// Takes a count of code units rather than relying on a terminator, and splits each unit back into
// its low and high byte before decoding the UTF-16LE bytes as UTF-8.
std::string fromWide(const SQLWCHAR* text, std::size_t units) {
    std::string bytes;
    bytes.reserve(units * 2);
    for (std::size_t i = 0; i < units; ++i) {
        bytes.push_back(static_cast<char>(text[i] & 0xFF));
        bytes.push_back(static_cast<char>((text[i] >> 8) & 0xFF));
    }
    return os::utf16leToUtf8(bytes);
}

// Wraps a value in braces when it holds ";", "{", "}" or "=" or has a leading or trailing space,
// doubling each "}" inside: "p;w" becomes "{p;w}" and "a}b" becomes "{a}}b}". An empty value stays
// empty.
std::string quotedValue(const std::string& value) {
    const bool plain = value.find_first_of(";{}=") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return value;
    std::string quoted = "{";
    for (const char c : value) {
        quoted.push_back(c);
        if (c == '}')
            quoted.push_back('}');
    }
    return quoted + "}";
}

// The first diagnostic record of a handle.
struct Diagnostic {
    // The defaults stand when the handle has no diagnostic record or reading it fails, so a
    // failure always carries a state and a message.
    std::string state = "HY000";
    SQLINTEGER native = 0;
    std::string message = "the ODBC driver reported a failure without a message";
};

Diagnostic firstDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle) {
    Diagnostic diagnostic;
    // Room for the five-character SQLSTATE plus its terminator.
    std::array<SQLWCHAR, 6> state{};
    std::vector<SQLWCHAR> text(1024);
    SQLSMALLINT length = 0;
    // First read into 1024 units; when the message is longer the call answers
    // SQL_SUCCESS_WITH_INFO with the full length, and the record is read again into a buffer of
    // that length plus one for the terminator.
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state.data(), &diagnostic.native,
                                  text.data(), static_cast<SQLSMALLINT>(text.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && static_cast<std::size_t>(length) >= text.size()) {
        text.resize(static_cast<std::size_t>(length) + 1);
        rc = SQLGetDiagRecW(handleType, handle, 1, state.data(), &diagnostic.native, text.data(),
                            static_cast<SQLSMALLINT>(text.size()), &length);
    }
    if (!succeeded(rc))
        return diagnostic;
    diagnostic.state = fromWide(state.data(), 5);
    // The reported length is clamped to between 0 and the buffer less its terminator, so a
    // truncated or negative length never reads past the text.
    std::string message = fromWide(
        text.data(), std::min<std::size_t>(std::max<SQLSMALLINT>(length, 0), text.size() - 1));
    // Trims trailing blanks and line ends; an all-blank message becomes empty (npos plus one is 0)
    // and the default message is kept.
    message.erase(message.find_last_not_of(" \t\r\n") + 1);
    if (!message.empty())
        diagnostic.message = message;
    return diagnostic;
}

// Replaces each occurrence of the password with "****", resuming the search just past the stars:
// with password "hunter22", "bad login hunter22" becomes "bad login ****".
std::string scrubbed(std::string message, const std::string& password) {
    if (password.size() < kPasswordScrubMinimum)
        return message;
    for (std::size_t at = message.find(password); at != std::string::npos;
         at = message.find(password, at + 4)) {
        message.replace(at, password.size(), "****");
    }
    return message;
}

// What a failed connection attempt means to the program.
std::int32_t connectFailureCode(const Diagnostic& diagnostic) {
    if (diagnostic.native == native::kLoginFailed ||
        diagnostic.native == native::kCannotOpenDatabase) {
        return diagnostic.native;  // SQL Server's own numbers
    }
    // Lower-cased so that the text matches hold whatever the driver's capitalisation.
    const std::string text = asciiLower(diagnostic.message);
    if (diagnostic.state.starts_with("28") || contains(text, "authentication failed") ||
        contains(text, "pg_hba.conf") ||
        (contains(text, "role \"") && contains(text, "does not exist"))) {
        return native::kLoginFailed;
    }
    if (diagnostic.state == "3D000" ||
        (contains(text, "database \"") && contains(text, "does not exist"))) {
        return native::kCannotOpenDatabase;
    }
    return native::kConnectionFailure;
}

// psqlODBC takes its level of rollback on errors from the suffix of Protocol ("7.4-1");
// without one it rolls back only the failed statement.
bool rollsBackStatementOnly(const std::string& completedConnectionString) {
    const std::string text = asciiLower(completedConnectionString);
    std::size_t at = 0;
    while ((at = text.find("protocol=", at)) != std::string::npos && at > 0 &&
           text[at - 1] != ';') {
        ++at;
    }
    if (at == std::string::npos)
        return true;
    const std::size_t start = at + 9;
    const std::string value = text.substr(start, text.find(';', start) - start);
    const std::size_t dash = value.find('-');
    return dash == std::string::npos || value.substr(dash + 1) == "2";
}

// Owns one ODBC handle and frees it on destruction. When allocation fails it reads the diagnostic
// from the parent, a connection for a statement and the environment otherwise; an environment has
// no parent and gets the default diagnostic. Every allocation failure is reported as a connection
// failure.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
        if (!succeeded(SQLAllocHandle(type, parent, &m_handle))) {
            m_handle = SQL_NULL_HANDLE;
            const Diagnostic diagnostic =
                parent == SQL_NULL_HANDLE
                    ? Diagnostic{}
                    : firstDiagnostic(type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV,
                                      parent);
            throw DbFailure(native::kConnectionFailure, diagnostic.message,
                            "SQLSTATE " + diagnostic.state);
        }
    }
    ~Handle() {
        if (m_handle != SQL_NULL_HANDLE)
            SQLFreeHandle(m_type, m_handle);
    }
    // Not copyable, so each handle is freed exactly once.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE get() const { return m_handle; }

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// While it lives, a failure that leaves its scope rolls back the connection's transaction: a
// script or a bulk load, begun after the work before it was committed, then leaves nothing of
// itself for a later commit to keep.
class RollbackOnFailure {
public:
    // Records how many exceptions are already in flight, so that the destructor rolls back only
    // when it runs because of a new one.
    explicit RollbackOnFailure(SQLHDBC dbc) : m_dbc(dbc), m_failures(std::uncaught_exceptions()) {}
    ~RollbackOnFailure() {
        // On a normal exit nothing is rolled back: the caller has already committed; after a throw
        // the uncommitted part of the script or load is undone.
        if (std::uncaught_exceptions() > m_failures)
            SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
    }
    RollbackOnFailure(const RollbackOnFailure&) = delete;
    RollbackOnFailure& operator=(const RollbackOnFailure&) = delete;

private:
    SQLHDBC m_dbc;
    int m_failures;
};

// One connection of the driver manager.
class Link {
public:
    // Holds its own share of the environment; declared before the connection handle, it is built
    // first and destroyed last, so the environment is freed only after every connection on it.
    explicit Link(std::shared_ptr<Handle> environment)
        : m_environment(std::move(environment)), m_dbc(SQL_HANDLE_DBC, m_environment->get()) {}
    ~Link() {
        // Only a connection that succeeded is rolled back and disconnected; the connection handle
        // itself is freed afterwards by the Handle member.
        if (m_connected) {
            // Work never committed is dropped, as when a connection to SQL Server closes.
            SQLEndTran(SQL_HANDLE_DBC, m_dbc.get(), SQL_ROLLBACK);
            SQLDisconnect(m_dbc.get());
        }
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    SQLHDBC get() const { return m_dbc.get(); }

    // Connects without prompting; answers the completed connection string (it may hold the
    // password: never shown). Throws DbFailure with the failure's meaning to the program.
    std::string connect(const std::string& connectionString, const std::string& password) {
        // The timeout must be set before connecting to have any effect; its result is not checked,
        // since a driver without a login timeout still connects.
        SQLSetConnectAttrW(get(), SQL_ATTR_LOGIN_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
        WideText input = toWide(connectionString);
        // Room for 4096 units of the completed string; the returned length is clamped so a longer
        // one is cut rather than read past the buffer.
        std::vector<SQLWCHAR> completed(4096);
        SQLSMALLINT completedLength = 0;
        // SQL_DRIVER_NOPROMPT with no window: a missing or wrong setting fails at once instead of
        // opening a dialog.
        const SQLRETURN rc = SQLDriverConnectW(
            get(), nullptr, input.data(), static_cast<SQLSMALLINT>(input.size()), completed.data(),
            static_cast<SQLSMALLINT>(completed.size()), &completedLength, SQL_DRIVER_NOPROMPT);
        if (!succeeded(rc)) {
            const Diagnostic diagnostic = firstDiagnostic(SQL_HANDLE_DBC, get());
            // The message is scrubbed of the password before it leaves, since it may be shown or
            // logged.
            throw DbFailure(connectFailureCode(diagnostic), scrubbed(diagnostic.message, password),
                            "SQLSTATE " + diagnostic.state);
        }
        // Set only after success, so the destructor never rolls back or disconnects a handle that
        // never connected.
        m_connected = true;
        return fromWide(
            completed.data(),
            std::min<std::size_t>(std::max<SQLSMALLINT>(completedLength, 0), completed.size() - 1));
    }

    // Reads a text property of the connection; the driver reports its length in bytes, divided
    // here into units. Failure answers "", which dialectOf treats as SQL Server.
    std::string info(SQLUSMALLINT kind) const {
        std::array<SQLWCHAR, 256> text{};
        SQLSMALLINT bytes = 0;
        if (!succeeded(SQLGetInfoW(get(), kind, text.data(),
                                   static_cast<SQLSMALLINT>(text.size() * sizeof(SQLWCHAR)),
                                   &bytes))) {
            return "";
        }
        return fromWide(text.data(),
                        std::min<std::size_t>(std::max<SQLSMALLINT>(bytes, 0) / sizeof(SQLWCHAR),
                                              text.size() - 1));
    }

private:
    std::shared_ptr<Handle> m_environment;
    Handle m_dbc;
    bool m_connected = false;
};

// What the connection and its statements share; statements keep it alive, so that handles are
// always freed before the connections they belong to.
struct Session {
    // Shared by the main link and every held link, and released only when the last of them goes.
    std::shared_ptr<Handle> environment;
    std::string connectionString;  // holds the password: never shown
    std::string password;
    // Replaced by the data source's setting when the connection opens; configure sends it to each
    // new connection.
    int lockTimeoutMs = 1000;
    Dialect dialect = Dialect::SqlServer;
    // Set from the DBMS name containing "sql server", independently of the dialect, which is
    // chosen by name prefix.
    bool sqlServer = false;  // reports SQL Server's own error numbers
    bool psqlOdbc = false;
    std::unique_ptr<Link> main;
    // Held-read connections not in use, keyed by fetch size for psqlODBC (where the size is part
    // of the connection string) and by 0 otherwise; a multimap keeps several idle links of the
    // same size.
    std::multimap<int, std::unique_ptr<Link>> idleHeldLinks;  // by fetch size

    // SQL Server's native number is used directly when the driver gives one; for other databases,
    // or a native of 0, the number is derived from the SQLSTATE.
    DbFailure failure(SQLSMALLINT handleType, SQLHANDLE handle) const {
        const Diagnostic diagnostic = firstDiagnostic(handleType, handle);
        const std::int32_t code = sqlServer && diagnostic.native != 0
                                      ? diagnostic.native
                                      : nativeCodeForSqlState(diagnostic.state);
        return DbFailure(code, scrubbed(diagnostic.message, password),
                         "SQLSTATE " + diagnostic.state);
    }

    // SQL_NO_DATA passes, because ODBC 3 answers it for a searched UPDATE or DELETE that touches
    // no row and for an exhausted result.
    void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) const {
        if (!succeeded(rc) && rc != SQL_NO_DATA)
            throw failure(handleType, handle);
    }

    // Runs unprepared SQL on a statement handle of its own, freed when the call ends, whether it
    // succeeds or throws.
    void runDirect(const Link& link, const std::string& sql) const {
        const Handle statement(SQL_HANDLE_STMT, link.get());
        WideText text = toWide(sql);
        check(SQLExecDirectW(statement.get(), text.data(), static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, statement.get());
    }

    // The session settings every connection gets: how long a row lock is waited for.
    void configure(const Link& link) const {
        // A zero or negative setting becomes 1 ms, so the wait is always bounded: PostgreSQL reads
        // lock_timeout 0 as no limit.
        const std::string milliseconds = std::to_string(std::max(lockTimeoutMs, 1));
        // Only PostgreSQL and SQL Server get the setting; other sources, such as SQLite through
        // ODBC, run nothing.
        if (dialect == Dialect::PostgreSql) {
            runDirect(link, "SET lock_timeout = " + milliseconds);
        } else if (sqlServer) {
            runDirect(link, "SET LOCK_TIMEOUT " + milliseconds);
        }
    }

    // Reuses an idle link with the same key, or connects a new one. For psqlODBC the connection
    // string (which ends in ";") gets e.g. "UseDeclareFetch=1;Fetch=100;" appended; autocommit is
    // left at the ODBC default, on.
    std::unique_ptr<Link> takeHeldLink(int fetchSize) {
        const int key = psqlOdbc ? fetchSize : 0;
        const auto idle = idleHeldLinks.find(key);
        if (idle != idleHeldLinks.end()) {
            std::unique_ptr<Link> link = std::move(idle->second);
            idleHeldLinks.erase(idle);
            return link;
        }
        auto link = std::make_unique<Link>(environment);
        link->connect(psqlOdbc ? connectionString +
                                     "UseDeclareFetch=1;Fetch=" + std::to_string(fetchSize) + ";"
                               : connectionString,
                      password);
        // A hint only: drivers that know no read-only mode ignore it.
        SQLSetConnectAttrW(link->get(), SQL_ATTR_ACCESS_MODE,
                           reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        // Held links get the same lock timeout as the main one; with autocommit on, the setting
        // takes effect at once.
        configure(*link);
        return link;
    }

    // The link goes back with its session settings intact, ready for the next held read of the
    // same fetch size.
    void giveBackHeldLink(int fetchSize, std::unique_ptr<Link> link) {
        idleHeldLinks.emplace(psqlOdbc ? fetchSize : 0, std::move(link));
    }
};

// Storage of one bound parameter, alive until the next execution.
struct ParamBuffer {
    // SQLBindParameter keeps the addresses of these members and reads them at SQLExecute, so a
    // buffer must stay in place and unchanged between binding and execution.
    SQLLEN indicator = 0;
    SQLSMALLINT int16 = 0;
    SQLINTEGER int32 = 0;
    SQLBIGINT int64 = 0;
    double real = 0;
    std::string narrow;
    WideText wide;
};

// Writes the shortest text that reads back as the same double: 0.1 gives "0.1", 1e20 gives
// "1e+20".
std::string numberText(double value) {
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// NULL gives "", which binding sends with a NULL indicator, so the text itself is never used.
std::string valueText(const ParamValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value))
        return numberText(*real);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return "";
}

std::string parameterName(std::size_t index) {
    return "parameter " + std::to_string(index + 1);
}

// Accepts an integer, a double rounded to nearest (2.5 gives 2 in the default rounding mode) or a
// text with surrounding blanks (" 42 " gives 42), then checks [low, high]: "40000" for smallint
// parses but overflows. A text that is blank or has other characters, such as "4x", is a
// conversion failure.
std::int64_t integerValue(const ParamValue& value, std::size_t index, std::int64_t low,
                          std::int64_t high, const char* typeName) {
    const auto overflow = [&] {
        return DbFailure(native::kOverflow,
                         "Arithmetic overflow: " + valueText(value) + " does not fit " + typeName +
                             " (" + parameterName(index) + ")",
                         "ODBC " + parameterName(index));
    };
    std::int64_t result = 0;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        result = *integer;
    } else if (const auto* real = std::get_if<double>(&value)) {
        const double rounded = std::nearbyint(*real);
        if (!std::isfinite(rounded) || rounded < static_cast<double>(low) ||
            rounded > static_cast<double>(high)) {
            throw overflow();
        }
        result = static_cast<std::int64_t>(rounded);
    } else {
        const std::string& text = std::get<std::string>(value);
        const std::size_t first = text.find_first_not_of(' ');
        const char* begin = text.data() + (first == std::string::npos ? text.size() : first);
        // For an all-blank text this points at the start while begin points at the end; max(begin,
        // end) then gives from_chars an empty range, which fails as a conversion.
        const char* end = text.data() + text.find_last_not_of(' ') + 1;
        const auto [stop, error] = std::from_chars(begin, std::max(begin, end), result);
        if (error == std::errc::result_out_of_range)
            throw overflow();
        if (error != std::errc() || stop != end) {
            throw DbFailure(native::kConversion,
                            "Conversion failed: '" + text + "' is not an integer (" +
                                parameterName(index) + ")",
                            "ODBC " + parameterName(index));
        }
    }
    if (result < low || result > high)
        throw overflow();
    return result;
}

// Integers and texts pass through as text; a double is written in fixed notation with the column's
// scale (clamped to 0..38): 1.5 at scale 2 gives "1.50", 7.0 at scale 0 gives "7". NaN and
// infinities are conversion failures.
std::string decimalText(const ParamValue& value, int scale, std::size_t index) {
    const auto* real = std::get_if<double>(&value);
    if (real == nullptr)
        return valueText(value);
    if (!std::isfinite(*real)) {
        throw DbFailure(native::kConversion,
                        "Conversion failed: not a number (" + parameterName(index) + ")",
                        "ODBC " + parameterName(index));
    }
    // 400 characters hold the largest double in fixed notation (over 300 digits) plus 38 decimals.
    std::array<char, 400> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), *real,
                                   std::chars_format::fixed, std::clamp(scale, 0, 38))
                         .ptr;
    return std::string(text.data(), end);
}

// Always two digits, e.g. 7 gives "07"; used for month, day, hour, minute and second.
std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

// Year padded to four digits, month and day to two, giving the "yyyy-mm-dd" text the program reads
// dates as.
std::string dateText(int year, int month, int day) {
    std::array<char, 16> yearText{};
    std::snprintf(yearText.data(), yearText.size(), "%04d", year);
    return std::string(yearText.data()) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

// Runs one prepared statement either on the main connection, where a read is fetched in full into
// m_rows at execute, or on a held link of its own, where rows stream from an open cursor as next
// is called.
class OdbcStatement final : public DriverStatement {
public:
    // Member order matters here: m_heldLink is set before m_statement, whose handle is allocated
    // on link(), which reads m_heldLink; m_buffers gets one slot per parameter and is never
    // resized after.
    OdbcStatement(std::shared_ptr<Session> session, std::vector<ParamSpec> params, int fetchSize,
                  std::unique_ptr<Link> heldLink)
        : m_session(std::move(session)),
          m_params(std::move(params)),
          m_fetchSize(fetchSize),
          m_heldLink(std::move(heldLink)),
          m_statement(std::make_unique<Handle>(SQL_HANDLE_STMT, link().get())),
          m_buffers(m_params.size()) {}

    ~OdbcStatement() override {
        // The statement handle is freed first, so the link goes back to the pool with nothing open
        // on it.
        m_statement.reset();
        if (m_heldLink)
            m_session->giveBackHeldLink(m_fetchSize, std::move(m_heldLink));
    }

    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    void prepare(const std::string& text) {
        WideText wide = toWide(text);
        check(SQLPrepareW(handle(), wide.data(), static_cast<SQLINTEGER>(wide.size())));
    }

    void execute(const std::vector<ParamValue>& values) override {
        // Drops any earlier result first, so rows of a previous run are never mixed with this one.
        close();
        if (values.size() != m_params.size()) {
            throw DbFailure(native::kGeneric,
                            "the statement takes " + std::to_string(m_params.size()) +
                                " values but " + std::to_string(values.size()) + " were given",
                            "ODBC");
        }
        // Binding happens on every execution because the buffers hold this run's values.
        bind(values);
        check(SQLExecute(handle()));
        SQLSMALLINT columns = 0;
        check(SQLNumResultCols(handle(), &columns));
        describeColumns(columns);
        // A held read leaves its cursor open for next to fetch from; everything else is drained
        // below so the main connection is free for the next statement.
        if (m_heldLink && columns > 0) {
            m_cursorOpen = true;
            return;
        }
        if (columns > 0) {
            SQLRETURN rc;
            while ((rc = SQLFetch(handle())) != SQL_NO_DATA) {
                check(rc);
                m_rows.push_back(fetchedRow());
            }
        }
        // SQL Server reports a failure inside a procedure in a later result.
        SQLRETURN rc;
        // The remaining results are walked through and their rows ignored, only so that an error
        // in any of them is thrown here.
        while ((rc = SQLMoreResults(handle())) != SQL_NO_DATA)
            check(rc);
        // Closes the cursor but keeps the prepared text and bindings for the next execute.
        SQLFreeStmt(handle(), SQL_CLOSE);
    }

    bool next(Row& row) override {
        // A main-connection read hands out the rows buffered at execute, oldest first.
        if (!m_heldLink) {
            if (m_rows.empty())
                return false;
            row = std::move(m_rows.front());
            m_rows.pop_front();
            return true;
        }
        if (!m_cursorOpen)
            return false;
        const SQLRETURN rc = SQLFetch(handle());
        if (rc == SQL_NO_DATA) {
            // Clearing m_cursorOpen also makes later calls answer false without touching the
            // driver.
            close();  // ends the held connection's cursor and its transaction at once
            return false;
        }
        check(rc);
        row = fetchedRow();
        return true;
    }

    void close() override {
        // Buffered rows are dropped, and SQL_CLOSE discards a held read's unread rows while the
        // statement stays prepared.
        m_rows.clear();
        m_cursorOpen = false;
        SQLFreeStmt(handle(), SQL_CLOSE);
    }

private:
    const Link& link() const { return m_heldLink ? *m_heldLink : *m_session->main; }
    SQLHSTMT handle() const { return m_statement->get(); }
    void check(SQLRETURN rc) const { m_session->check(rc, SQL_HANDLE_STMT, handle()); }

    // For each parameter, in order, picks the C and SQL types from its spec, fills the buffer and
    // binds parameter i + 1. A NULL value sets SQL_NULL_DATA; otherwise integer types use their
    // buffer with indicator 0 and texts use SQL_NTS so the driver finds their end by the
    // terminator.
    void bind(const std::vector<ParamValue>& values) {
        for (std::size_t i = 0; i < m_params.size(); ++i) {
            const ParamSpec& binding = m_params[i];
            const ParamValue& value = values[i];
            ParamBuffer& buffer = m_buffers[i];
            const bool isNull = std::holds_alternative<std::monostate>(value);
            buffer.indicator = isNull ? SQL_NULL_DATA : 0;
            SQLSMALLINT cType = SQL_C_WCHAR;
            SQLSMALLINT sqlType = SQL_VARCHAR;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLPOINTER data = nullptr;
            SQLLEN length = 0;
            switch (binding.type) {
                case ParamType::Int16:
                    cType = SQL_C_SSHORT;
                    sqlType = SQL_SMALLINT;
                    size = 5;
                    if (!isNull) {
                        // The value is checked against the smallint range before the cast, so the
                        // cast never wraps.
                        buffer.int16 = static_cast<SQLSMALLINT>(
                            integerValue(value, i, std::numeric_limits<SQLSMALLINT>::min(),
                                         std::numeric_limits<SQLSMALLINT>::max(), "smallint"));
                    }
                    data = &buffer.int16;
                    break;
                case ParamType::Int32:
                    cType = SQL_C_SLONG;
                    sqlType = SQL_INTEGER;
                    size = 10;
                    if (!isNull) {
                        buffer.int32 = static_cast<SQLINTEGER>(
                            integerValue(value, i, std::numeric_limits<SQLINTEGER>::min(),
                                         std::numeric_limits<SQLINTEGER>::max(), "int"));
                    }
                    data = &buffer.int32;
                    break;
                case ParamType::Decimal:
                case ParamType::Date:
                    cType = SQL_C_CHAR;
                    if (binding.type == ParamType::Decimal) {
                        sqlType = SQL_DECIMAL;
                        // A precision of 0 means none was given, and the widest decimal, 38
                        // digits, is declared.
                        size = static_cast<SQLULEN>(binding.precision > 0 ? binding.precision : 38);
                        digits = static_cast<SQLSMALLINT>(std::clamp(binding.scale, 0, 38));
                        buffer.narrow = isNull ? "" : decimalText(value, binding.scale, i);
                    } else {
                        sqlType = SQL_TYPE_DATE;
                        size = 10;
                        // For a NULL date this is "", bound with the NULL indicator set above.
                        buffer.narrow = valueText(value);
                    }
                    data = buffer.narrow.data();
                    // The buffer length counts the terminator.
                    length = static_cast<SQLLEN>(buffer.narrow.size() + 1);
                    if (!isNull)
                        buffer.indicator = SQL_NTS;
                    break;
                case ParamType::FixedChar:
                case ParamType::VarChar:
                    // Sent as char/varchar, not nchar: SQL Server would otherwise convert the
                    // column and give up its index.
                    sqlType = binding.type == ParamType::FixedChar ? SQL_CHAR : SQL_VARCHAR;
                    buffer.wide = toWide(valueText(value));
                    // Declared size is the larger of the spec's length (at least 1) and the
                    // value's actual length in units, so a 25-unit value for a column of 10 is
                    // declared 25.
                    size = std::max<SQLULEN>(
                        {static_cast<SQLULEN>(std::max(binding.length, 1)), buffer.wide.size()});
                    data = buffer.wide.data();
                    // Buffer length in bytes, terminator included.
                    length = static_cast<SQLLEN>((buffer.wide.size() + 1) * sizeof(SQLWCHAR));
                    if (!isNull)
                        buffer.indicator = SQL_NTS;
                    break;
            }
            check(SQLBindParameter(handle(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                   cType, sqlType, size, digits, data, length, &buffer.indicator));
        }
    }

    void describeColumns(SQLSMALLINT count) {
        // Records each result column's SQL type, which cell switches on for every fetched row; a
        // statement without results gets an empty list.
        m_columnTypes.assign(static_cast<std::size_t>(std::max<SQLSMALLINT>(count, 0)), 0);
        for (SQLSMALLINT c = 0; c < count; ++c) {
            // psqlODBC insists on somewhere to put the name, though only the type is used.
            std::array<SQLWCHAR, 256> name{};
            SQLSMALLINT nameLength = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            check(SQLDescribeColW(handle(), static_cast<SQLUSMALLINT>(c + 1), name.data(),
                                  static_cast<SQLSMALLINT>(name.size()), &nameLength,
                                  &m_columnTypes[static_cast<std::size_t>(c)], &size, &digits,
                                  &nullable));
        }
    }

    // Columns are read in ascending order, as SQLGetData requires by default for unbound columns.
    Row fetchedRow() {
        Row row;
        row.reserve(m_columnTypes.size());
        for (std::size_t c = 0; c < m_columnTypes.size(); ++c) {
            row.push_back(cell(static_cast<SQLUSMALLINT>(c + 1), m_columnTypes[c]));
        }
        return row;
    }

    // Integer types come back as int64, decimal and floating types as double, dates as
    // "yyyy-mm-dd", timestamps as "yyyy-mm-dd hh:nn:ss" without fractions, and everything else as
    // text.
    Cell cell(SQLUSMALLINT column, SQLSMALLINT type) {
        SQLLEN indicator = 0;
        switch (type) {
            case SQL_BIT:
            case SQL_TINYINT:
            case SQL_SMALLINT:
            case SQL_INTEGER:
            case SQL_BIGINT: {
                SQLBIGINT value = 0;
                check(SQLGetData(handle(), column, SQL_C_SBIGINT, &value, 0, &indicator));
                if (indicator == SQL_NULL_DATA)
                    return std::monostate{};
                return static_cast<std::int64_t>(value);
            }
            case SQL_DECIMAL:
            case SQL_NUMERIC:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_DOUBLE: {
                double value = 0;
                check(SQLGetData(handle(), column, SQL_C_DOUBLE, &value, 0, &indicator));
                if (indicator == SQL_NULL_DATA)
                    return std::monostate{};
                return value;
            }
            case SQL_TYPE_DATE:
            case SQL_DATE: {
                SQL_DATE_STRUCT value{};
                check(SQLGetData(handle(), column, SQL_C_TYPE_DATE, &value, sizeof value,
                                 &indicator));
                if (indicator == SQL_NULL_DATA)
                    return std::monostate{};
                return dateText(value.year, value.month, value.day);
            }
            case SQL_TYPE_TIMESTAMP:
            case SQL_TIMESTAMP: {
                SQL_TIMESTAMP_STRUCT value{};
                check(SQLGetData(handle(), column, SQL_C_TYPE_TIMESTAMP, &value, sizeof value,
                                 &indicator));
                if (indicator == SQL_NULL_DATA)
                    return std::monostate{};
                return dateText(value.year, value.month, value.day) + " " + twoDigits(value.hour) +
                       ":" + twoDigits(value.minute) + ":" + twoDigits(value.second);
            }
            default:
                return textCell(column);
        }
    }

    // Any other column as text, read in parts as long as the driver has more.
    Cell textCell(SQLUSMALLINT column) {
        // Starts at 512 units. When a part is cut, all but its terminator is kept and the buffer
        // doubles, up to 65536 units, before the next call returns the rest. A 1000-unit text: the
        // first call reports 2000 bytes, at least 1024, so 511 units are kept; the buffer becomes
        // 1024 and the second call reports 978 bytes, so the last 489 are kept.
        WideText text;
        std::vector<SQLWCHAR> part(512);
        for (;;) {
            SQLLEN indicator = 0;
            const SQLLEN bytes = static_cast<SQLLEN>(part.size() * sizeof(SQLWCHAR));
            const SQLRETURN rc =
                SQLGetData(handle(), column, SQL_C_WCHAR, part.data(), bytes, &indicator);
            // SQL_NO_DATA means the previous part ended the text exactly.
            if (rc == SQL_NO_DATA)
                break;
            check(rc);
            if (indicator == SQL_NULL_DATA)
                return std::monostate{};
            const bool truncated =
                rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= bytes);
            text.append(part.data(), truncated
                                         ? part.size() - 1
                                         : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR));
            if (!truncated)
                break;
            if (part.size() < 65536)
                part.resize(part.size() * 2);
        }
        return fromWide(text.data(), text.size());
    }

    std::shared_ptr<Session> m_session;
    std::vector<ParamSpec> m_params;
    int m_fetchSize;
    // Returned to the session's pool when the statement is destroyed.
    std::unique_ptr<Link> m_heldLink;  // a held read's own connection; null on the main one
    std::unique_ptr<Handle> m_statement;
    // One per parameter, bound by address and read by the driver at execute.
    std::vector<ParamBuffer> m_buffers;
    // Filled by describeColumns after each execute.
    std::vector<SQLSMALLINT> m_columnTypes;
    std::deque<Row> m_rows;     // a read on the main connection, read in full
    bool m_cursorOpen = false;  // a held read with rows still to fetch
};

// The statements of a script: text up to each ";" that ends a line. Pieces holding only
// blanks and "--" comments are skipped.
std::vector<std::string> scriptStatements(const std::string& script) {
    // A ";" inside a line does not split; the piece in progress keeps its blank lines and
    // comments, and a piece left without a final ";" is still kept when meaningful.
    std::vector<std::string> statements;
    std::string current;
    bool meaningful = false;
    const auto finish = [&] {
        if (meaningful)
            statements.push_back(current);
        current.clear();
        meaningful = false;
    };
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string_view line(script.data() + start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        const std::size_t last = line.find_last_not_of(" \t\r");
        if (first == std::string_view::npos) {
            current.append(line).push_back('\n');
            continue;
        }
        // The last non-blank character decides; the ";" and anything after it are cut. For "CREATE
        // TABLE a (x int);", then "-- note", then ";", the first piece is kept and the comment
        // with the lone ";" is skipped.
        const bool ends = line[last] == ';';
        if (!line.substr(first).starts_with("--") && !(ends && first == last))
            meaningful = true;
        current.append(ends ? line.substr(0, last) : line).push_back('\n');
        if (ends)
            finish();
    }
    finish();
    return statements;
}

// Letters, digits, "_", ".", brackets and double quotes only, which allows schema-qualified and
// quoted names; names are pasted into the INSERT text, so anything else is refused.
bool isPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '[' || c == ']' || c == '"';
    });
}

class OdbcConnection final : public DriverConnection {
public:
    explicit OdbcConnection(std::shared_ptr<Session> session) : m_session(std::move(session)) {}

    Dialect dialect() const override { return m_session->dialect; }

    // The held decision also needs the statement to return rows; the fetch size falls back to 100,
    // and taking a held link may connect a new one, which can throw.
    std::unique_ptr<DriverStatement> prepare(const TranslatedStatement& statement,
                                             StatementKind kind,
                                             const std::vector<ParamSpec>& params,
                                             int fetchSize) override {
        // Only plain reads stream on their own connection; a procedure call or a locking read
        // belongs to the transaction.
        const bool held = kind == StatementKind::HeldRead && statement.returnsRows &&
                          !statement.locksRows && !statement.isProcedureCall;
        const int rows = fetchSize > 0 ? fetchSize : kDefaultFetchSize;
        auto prepared = std::make_unique<OdbcStatement>(
            m_session, params, rows, held ? m_session->takeHeldLink(rows) : nullptr);
        prepared->prepare(statement.text);
        return prepared;
    }

    void commit() override {
        // Commits the main connection only: held links run with autocommit on.
        const SQLHDBC dbc = m_session->main->get();
        m_session->check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc);
    }

    // Each dialect's query yields the 19-character "yyyy-mm-dd hh:nn:ss" text; style 120 of
    // CONVERT is SQL Server's ODBC canonical form.
    std::string serverDateTime() override {
        std::string sql = "SELECT CONVERT(varchar(19), GETDATE(), 120)";
        if (m_session->dialect == Dialect::PostgreSql) {
            // Not localtimestamp: it stops at the start of the transaction, and transactions
            // here stay open until the program commits.
            sql = "SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')";
        } else if (m_session->dialect == Dialect::Sqlite) {
            sql = "SELECT datetime('now', 'localtime')";
        }
        TranslatedStatement statement;
        statement.text = sql;
        statement.returnsRows = true;
        // Runs as a single read on the main connection, so its one row is fetched at execute.
        const auto read = prepare(statement, StatementKind::SingleRead, {}, 1);
        read->execute({});
        Row row;
        // The first cell must be text; an empty result or a non-text cell is a failure.
        if (!read->next(row) || row.empty() || !std::holds_alternative<std::string>(row[0])) {
            throw DbFailure(native::kGeneric, "the server did not tell its date and time", "ODBC");
        }
        return std::get<std::string>(row[0]);
    }

    void executeScript(const std::string& script) override {
        // The work before the script is committed first and the guard made after it, so a failing
        // commit here undoes nothing and a failing statement undoes only the script.
        commit();
        const RollbackOnFailure unit(m_session->main->get());
        for (const std::string& sql : scriptStatements(script)) {
            // Each statement runs unprepared, one at a time on the main connection; the first
            // failure stops the script.
            m_session->runDirect(*m_session->main, sql);
        }
        commit();
    }

    void bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow) override {
        // Builds e.g. "INSERT INTO t (a, b) VALUES (?, ?)" from the names, which must all pass
        // isPlainName.
        if (!isPlainName(table) || columns.empty() ||
            !std::all_of(columns.begin(), columns.end(), isPlainName)) {
            throw DbFailure(native::kGeneric, "a bulk load needs a table and plain column names",
                            "ODBC");
        }
        std::string names;
        std::string marks;
        for (const std::string& column : columns) {
            names += (names.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
        }
        const Handle statement(SQL_HANDLE_STMT, m_session->main->get());
        const auto check = [&](SQLRETURN rc) {
            m_session->check(rc, SQL_HANDLE_STMT, statement.get());
        };
        WideText sql = toWide("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
        // Prepared before the first commit, so a bad table or column fails before the work before
        // it is committed.
        check(SQLPrepareW(statement.get(), sql.data(), static_cast<SQLINTEGER>(sql.size())));
        commit();
        // Rolls back only the rows since the last batch commit; batches already committed stay.
        const RollbackOnFailure unit(m_session->main->get());
        std::vector<ParamBuffer> buffers(columns.size());
        long rows = 0;
        forEachBulkRow(columns.size(), nextRow, "ODBC", [&](const std::vector<ParamValue>& values) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                // Rebound for every row, since the type of each value may differ from row to row.
                check(bindBulkValue(statement.get(), i, values[i], buffers[i]));
            }
            check(SQLExecute(statement.get()));
            // Commits every 10000 rows to keep the transaction small.
            if (++rows % kBulkCommitRows == 0)
                commit();
        });
        commit();
    }

private:
    // The SQL type follows the value's variant, not the column: integers go as BIGINT, doubles as
    // DOUBLE, texts and NULLs as wide text declared VARCHAR, with a declared size of at least 1.
    static SQLRETURN bindBulkValue(SQLHSTMT statement, std::size_t index, const ParamValue& value,
                                   ParamBuffer& buffer) {
        const auto number = static_cast<SQLUSMALLINT>(index + 1);
        buffer.indicator = 0;
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            buffer.int64 = *integer;
            return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT,
                                    19, 0, &buffer.int64, 0, &buffer.indicator);
        }
        if (const auto* real = std::get_if<double>(&value)) {
            buffer.real = *real;
            return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE,
                                    15, 0, &buffer.real, 0, &buffer.indicator);
        }
        buffer.wide = toWide(valueText(value));
        // NULL is bound as an empty text with SQL_NULL_DATA, so the driver reads no value.
        buffer.indicator = std::holds_alternative<std::monostate>(value) ? SQL_NULL_DATA : SQL_NTS;
        return SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_VARCHAR,
                                std::max<SQLULEN>(buffer.wide.size(), 1), 0, buffer.wide.data(),
                                static_cast<SQLLEN>((buffer.wide.size() + 1) * sizeof(SQLWCHAR)),
                                &buffer.indicator);
    }

    std::shared_ptr<Session> m_session;
};

// Any DBMS name not starting with "postgresql" or "sqlite", an empty one included, gets the SQL
// Server dialect.
Dialect dialectOf(const std::string& dbmsName) {
    const std::string name = asciiLower(dbmsName);
    if (name.starts_with("postgresql"))
        return Dialect::PostgreSql;
    if (name.starts_with("sqlite"))
        return Dialect::Sqlite;
    return Dialect::SqlServer;
}

}  // namespace

// An explicit connection string wins over the DSN; a ";" is added so the keys after it parse. DSN
// "orders", user "app" and password "p;w" give "DSN=orders;UID=app;PWD={p;w};".
std::string odbcConnectionString(const DataSource& source) {
    std::string text = source.connectionString.empty() ? "DSN=" + quotedValue(source.dsn) + ";"
                                                       : source.connectionString;
    if (!text.empty() && text.back() != ';')
        text += ';';
    if (!source.user.empty())
        text += "UID=" + quotedValue(source.user) + ";";
    if (!source.password.empty())
        text += "PWD=" + quotedValue(source.password) + ";";
    return text;
}

std::unique_ptr<DriverConnection> openOdbcConnection(const DataSource& source) {
    // Without either, the string would be "DSN=;", so the call is refused here before any handle
    // is made.
    if (source.connectionString.empty() && source.dsn.empty()) {
        throw DbFailure(native::kConnectionFailure,
                        "no ODBC data source name or connection string was given", "ODBC");
    }
    auto session = std::make_shared<Session>();
    session->environment = std::make_shared<Handle>(SQL_HANDLE_ENV, nullptr);
    // The ODBC 3 behaviour must be chosen on the environment before any connection is allocated
    // from it.
    SQLSetEnvAttr(session->environment->get(), SQL_ATTR_ODBC_VERSION,
                  reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    session->connectionString = odbcConnectionString(source);
    session->password = source.password;
    session->lockTimeoutMs = source.lockTimeoutMs;

    // A new main connection is made, then the DBMS and driver names decide the dialect, how error
    // numbers are read, and whether psqlODBC options apply.
    session->main = std::make_unique<Link>(session->environment);
    const std::string completed =
        session->main->connect(session->connectionString, session->password);
    const std::string dbmsName = session->main->info(SQL_DBMS_NAME);
    session->dialect = dialectOf(dbmsName);
    session->sqlServer = contains(asciiLower(dbmsName), "sql server");
    session->psqlOdbc = asciiLower(session->main->info(SQL_DRIVER_NAME)).starts_with("psqlodbc");
    if (session->psqlOdbc && !rollsBackStatementOnly(completed)) {
        // The data source asks psqlODBC to roll back whole transactions (or nothing): connect
        // again at the statement level, which the program's transactions rely on.
        session->connectionString += "Protocol=7.4-2;";
        // Replacing the first main link destroys it, which rolls it back and disconnects it before
        // the new connection is made.
        session->main = std::make_unique<Link>(session->environment);
        session->main->connect(session->connectionString, session->password);
    }

    const SQLHDBC dbc = session->main->get();
    // Autocommit off makes the main connection hold the program's transaction until commit;
    // failing to set it is thrown as a failure.
    session->check(SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                   SQL_HANDLE_DBC, dbc);
    session->configure(*session->main);
    // The lock-timeout setting is committed at once: on PostgreSQL a SET made inside a transaction
    // is undone when that transaction rolls back.
    session->check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc);
    return std::make_unique<OdbcConnection>(std::move(session));
}

}  // namespace vx::platform::dblib
