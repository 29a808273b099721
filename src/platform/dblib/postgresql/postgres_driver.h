// The PostgreSQL driver's pieces over libpq: the session that runs each statement in one
// pipelined round trip inside a savepoint (so that a failure undoes only that statement), the
// connection, and the statements (held reads as WITH HOLD cursors fetched a batch at a time).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dblib/driver.h"

// libpq's handles, declared as libpq-fe.h declares them so that users of this header need not
// see libpq.
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace vx::platform::dblib::postgresql {

// Appends `value` to a COPY text-format line: \N for NULL, backslash, tab, newline and
// carriage return escaped. Throws DbFailure for a text holding a NUL character.
void appendCopyField(std::string& line, const ParamValue& value);

struct ResultDeleter {
    void operator()(PGresult* result) const;
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// One command of a round trip: queues itself on the connection (a PQsend... call) and answers
// what that call answered (0 when it could not be queued).
using Command = std::function<int(PGconn*)>;

// The libpq connection, shared by the connection object and its statements so that a
// statement outliving its connection fails cleanly instead of touching a freed handle.
class Session {
public:
    explicit Session(PGconn* connection) : m_conn(connection) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Closes the connection; later calls fail with 10054.
    void close();

    // The open connection. Throws DbFailure (10054) when it is closed or lost.
    PGconn* handle() const;

    // A name not used before on this connection ("vxs_7").
    std::string uniqueName(const char* prefix);

    // Runs `commands` in one round trip (pipeline mode, one sync). When `openTransaction` and
    // no transaction is open, BEGIN goes first; when one is open, the commands run inside a
    // savepoint, so that a failure undoes only their effects. Answers one result per command.
    // Throws DbFailure, with the transaction restored, when a command fails.
    std::vector<ResultPtr> run(const std::vector<Command>& commands, bool openTransaction);

    // Runs `sql` (several statements allowed) outside a pipeline. Throws DbFailure; restoring
    // the transaction is the caller's business.
    ResultPtr exec(const std::string& sql);

    // Whether a transaction is open.
    bool inTransaction() const;

    // Undoes what followed the savepoint `run` and the bulk paths take ("vx_statement").
    void rollbackToSavepoint();

private:
    PGconn* m_conn;
    std::uint64_t m_names = 0;
};

// A statement prepared on the server under a name of its own.
class Statement : public DriverStatement {
public:
    // `cursor` is the name of the WITH HOLD cursor the prepared text declares ("" when the
    // statement is run directly).
    Statement(std::shared_ptr<Session> session, std::string name, std::string cursor,
              std::vector<ParamSpec> params, int fetchSize);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void execute(const std::vector<ParamValue>& values) override;
    bool next(Row& row) override;
    void close() override;

private:
    Command fetchCommand() const;
    void takeRows(ResultPtr rows);

    std::shared_ptr<Session> m_session;
    std::string m_name;
    std::string m_cursor;
    std::string m_fetchText;  // "FETCH 100 FROM vxc_2"
    std::vector<ParamSpec> m_params;
    int m_fetchSize;
    ResultPtr m_rows;                         // the current batch (or all rows of a direct read)
    std::vector<unsigned int> m_columnTypes;  // type oids
    int m_rowIndex = 0;
    bool m_cursorOpen = false;
    bool m_cursorDrained = false;  // the last batch came short: no FETCH is needed any more
};

class Connection : public DriverConnection {
public:
    explicit Connection(std::shared_ptr<Session> session) : m_session(std::move(session)) {}
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Dialect dialect() const override { return Dialect::PostgreSql; }
    std::unique_ptr<DriverStatement> prepare(const TranslatedStatement& statement,
                                             StatementKind kind,
                                             const std::vector<ParamSpec>& params,
                                             int fetchSize) override;
    void commit() override;
    std::string serverDateTime() override;
    void executeScript(const std::string& script) override;
    void bulkInsert(const std::string& table, const std::vector<std::string>& columns,
                    const std::function<bool(std::vector<ParamValue>&)>& nextRow) override;

private:
    std::shared_ptr<Session> m_session;
};

}  // namespace vx::platform::dblib::postgresql
