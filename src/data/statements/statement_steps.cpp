// The procedures' statement steps over the statement layer and the data-access library.
#include "data/statements/statement_steps.h"

#include "data/statements/db_layer.h"
#include "platform/dblib/vx_db.h"
#include "runtime/text/text_util.h"

namespace vx::data {

namespace db = platform::dblib;

namespace {

// SQL Server's native codes: the only kind this program uses.
constexpr std::int16_t kDatabaseKind = 3;

// Runs `call` until the layer no longer asks for a repeat; answers the status.
template <typename Call>
std::int16_t repeated(const std::string& program, Call call) {
    // The do-while always makes at least one attempt, so this initial value is never the one
    // answered. The answer is the status of the last attempt only.
    std::int16_t status = kDbStatusOk;
    do {
        // Each pass calls `call` afresh and hands its return to DbCheckRetry with the default
        // connection, an empty options text and the procedure name. The loop then reads the shared
        // DbAction, and any value other than kDbActionGoOn runs the call again.
        status = DbCheckRetry(call(), DbConnection, "", program, kDatabaseKind, true);
    } while (DbAction != kDbActionGoOn);
    return status;
}

}  // namespace

std::int16_t declareStatement(const std::string& program, const std::string& id,
                              const std::string& text, std::int16_t kind, std::int16_t fetchSize,
                              const StatementBinder& bind) {
    // Must run first: the lookup and the declaration both take DbConnection.
    DbEnsureConnection();
    std::int16_t handle = -1;
    // Only a statement not yet known by `id` on this connection is declared. A statement that is
    // found keeps the text, fetch size and bindings from its first declaration, so different
    // `text` or `bind` on a later call for the same id have no effect.
    if (!StmtIsDefined(DbConnection, id, handle)) {
        DbCheck(db::VX_DB_Declare_StmtEx(DbConnection, program, id, "", kind, handle), DbConnection,
                "", program, kDatabaseKind);
        // Text, fetch size and bindings go onto the handle straight after declaration, before any
        // fetch or execute can use it.
        db::VX_DB_Set_StmtCmdText(handle, text);
        // A fetch size of 0 or less is not passed to the library; kLoopFetchSize asks 100 rows per
        // request.
        if (fetchSize > 0)
            db::VX_DB_Set_StmtFetchSize(handle, fetchSize);
        // `bind` defaults to an empty std::function, and calling an empty one throws
        // std::bad_function_call, so it is tested first.
        if (bind)
            bind(handle);
    }
    return handle;
}

// Passes the definition's fields in the order the long overload takes them.
std::int16_t declareStatement(const StatementDefinition& statement, const StatementBinder& bind) {
    return declareStatement(statement.program, statement.id, statement.text, statement.kind,
                            statement.fetchSize, bind);
}

std::int16_t fetchFirst(const std::string& program, std::int16_t statement) {
    // The lambda captures the handle by value, so every repeat fetches from the same statement.
    return repeated(program, [statement] { return db::VX_DB_StmtFetchFirst(statement); });
}

std::int16_t fetchNext(const std::string& program, std::int16_t statement) {
    return repeated(program, [statement] { return db::VX_DB_StmtFetchNext(statement); });
}

std::int16_t execute(const std::string& program, std::int16_t statement) {
    return repeated(program, [statement] { return db::VX_DB_StmtExecute(statement); });
}

void release(const std::string& program, std::int16_t statement) {
    // Checked once with DbCheck, outside the repeat loop, so a request to repeat is not acted on
    // here.
    DbCheck(db::VX_DB_SetClosable(statement), DbConnection, "", program, kDatabaseKind);
}

void commitDefaultConnection(const std::string& program) {
    // With no connection nothing is committed and nothing is checked. The status from the repeat
    // loop is discarded.
    if (DbConnection != -1)
        repeated(program, [] { return db::VX_DB_ConnCommit(DbConnection); });
}

void bindShortParameter(std::int16_t statement, std::int16_t number, std::int16_t digits) {
    // Only the parameter number and digits vary per call; the other codes are fixed for this value
    // kind.
    db::VX_DB_BindParmShort(statement, number, 2, 5, digits, 1, 0, 0);
}

void bindLongParameter(std::int16_t statement, std::int16_t number, std::int16_t digits) {
    db::VX_DB_BindParmLong(statement, number, 1, 4, digits, 1, 0, 0);
}

void bindDecimalParameter(std::int16_t statement, std::int16_t number, std::int16_t precision,
                          std::int16_t scale) {
    db::VX_DB_BindParmDouble(statement, number, 4, 3, precision, scale, 1, 0, 0);
}

void bindCharParameter(std::int16_t statement, std::int16_t number, std::int32_t length) {
    // The char and varchar binds differ only in the two type codes passed; both take the buffer
    // length.
    db::VX_DB_BindParmCharEx(statement, number, 3, 1, 1, 0, length, 0);
}

void bindVarCharParameter(std::int16_t statement, std::int16_t number, std::int32_t length) {
    db::VX_DB_BindParmCharEx(statement, number, 9, 12, 1, 0, length, 0);
}

void bindDateParameter(std::int16_t statement, std::int16_t number) {
    db::VX_DB_BindParmDate(statement, number, 8, 11, 1, 0, 0);
}

void bindShortColumn(std::int16_t statement, std::int16_t column) {
    // Column numbers count from 1, as the header says for bindings.
    db::VX_DB_BindColShort(statement, column, 0);
}

void bindLongColumn(std::int16_t statement, std::int16_t column) {
    db::VX_DB_BindColLong(statement, column, 0);
}

void bindDoubleColumn(std::int16_t statement, std::int16_t column) {
    db::VX_DB_BindColDouble(statement, column, 0);
}

void bindCharColumn(std::int16_t statement, std::int16_t column, std::int32_t length) {
    db::VX_DB_BindColCharEx(statement, column, 0, length, 0);
}

std::int16_t setText(std::int16_t statement, std::int16_t number, const std::string& value) {
    // The length passed is runtime::charCount of the value, not value.size(). It is narrowed to 32
    // bits for the library.
    return db::VX_DB_SetStr(statement, number, value,
                            static_cast<std::int32_t>(runtime::charCount(value)), 0);
}

std::int16_t setDecimal(std::int16_t statement, std::int16_t number, runtime::Quantity value) {
    return db::VX_DB_SetDouble(statement, number, value.toDouble(), 0);
}

}  // namespace vx::data
