// The data-access library's public calls (the VX_DB_ contract that the statement layer and the
// connection objects use): named connections with their settings, statements declared once and
// found again by id, bound parameters and result columns, fetches, commits and the last failure
// of a connection. Every call answers 0 on success; fetches answer 100 when there is no row;
// a failure answers 1 and is described by VX_DB_GetFirstConnError. Texts are UTF-8.
//
// Settings per driver (what the numbers mean):
//   Prompt:     accepted and stored; no driver ever shows a log-in dialog (ODBC connects with
//               SQL_DRIVER_NOPROMPT), because the program has no use for one.
//   Isolation:  2 is read committed, the only level the program uses, on every driver; other
//               values are stored and treated the same.
//   TrnInt:     1 means work is committed only by VX_DB_ConnCommit (implicit transactions, as
//               SQL Server runs them). Other values are stored and treated the same.
#pragma once

#include <cstdint>
#include <string>

namespace vx::platform::dblib {

// Results of the calls.
constexpr std::int16_t kDbOk = 0;
constexpr std::int16_t kDbFailed = 1;
constexpr std::int16_t kDbNoRow = 100;

// Indicator of a NULL column value.
constexpr std::int32_t kDbNullData = -1;

// Starts the library; `version` holds 1. Answers 0 when ready.
std::int16_t VX_DB_Init(std::int16_t& version);

// Closes every connection and forgets every declaration.
std::int16_t VX_DB_End();

// Declares a named connection (idempotent: a known name keeps its settings).
std::int16_t VX_DB_Declare_Conn(const std::string& name, std::int16_t kind);

// Settings of a declared connection, used at its next open. Unknown name: 1.
std::int16_t VX_DB_ConnSetDSName(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetFileDSName(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetDriverName(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetUserId(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetPassword(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetConnData(const std::string& name, const std::string& value);
std::int16_t VX_DB_ConnSetPrompt(const std::string& name, std::int32_t value);
std::int16_t VX_DB_ConnSetIsolation(const std::string& name, std::int32_t value);
std::int16_t VX_DB_ConnSetTrnInt(const std::string& name, std::int32_t value);

// The same settings read back. Unknown name: 1 and the value untouched.
std::int16_t VX_DB_ConnGetDSName(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetFileDSName(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetDriverName(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetUserId(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetPassword(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetConnData(const std::string& name, std::string& value);
std::int16_t VX_DB_ConnGetPrompt(const std::string& name, std::int32_t& value);

// Opens the named connection with its settings and gives its handle. On failure the handle
// is still given (so the failure can be asked for) and the call answers 1.
std::int16_t VX_DB_Connect(const std::string& name, std::int16_t& handle);

// Accepted for compatibility; forward-only reading is what every driver does anyway.
std::int16_t VX_DB_ConnSetFastForward(std::int16_t handle);

// The id (handle) of a declared connection; non-zero when the name is unknown.
std::int16_t VX_DB_GetConnId(const std::string& name, std::int16_t& id);

// Closes the connection, or opens it again with its current settings under the same handle.
// Statements declared on it stay declared and are prepared again on first use.
std::int16_t VX_DB_CloseConnection(std::int16_t id);
std::int16_t VX_DB_OpenConnection(std::int16_t id);

// Non-zero (and `statement` filled) when `id` is declared on the connection.
std::int16_t VX_DB_StmtIsDef(std::int16_t connection, const std::string& id,
                             std::int16_t& statement);

// Declares statement `id` of `program` on the connection. Kinds: 0 a read that survives the
// commits made while it is read (or a procedure call), 1 a write or locking read, 2 a
// single-row read, 3 a multi-row read.
std::int16_t VX_DB_Declare_StmtEx(std::int16_t connection, const std::string& program,
                                  const std::string& id, const std::string& text, std::int16_t kind,
                                  std::int16_t& statement);

// The SQL text in the program's dialect, "?" marking each parameter.
std::int16_t VX_DB_Set_StmtCmdText(std::int16_t statement, const std::string& text);

// Rows asked of the server per request for reads in a loop.
std::int16_t VX_DB_Set_StmtFetchSize(std::int16_t statement, std::int16_t rows);

// Result columns, numbered from 1.
std::int16_t VX_DB_BindColShort(std::int16_t statement, std::int16_t column, std::int16_t flags);
std::int16_t VX_DB_BindColLong(std::int16_t statement, std::int16_t column, std::int16_t flags);
std::int16_t VX_DB_BindColDouble(std::int16_t statement, std::int16_t column, std::int16_t flags);
std::int16_t VX_DB_BindColDate(std::int16_t statement, std::int16_t column, std::int16_t flags);
std::int16_t VX_DB_BindColCharEx(std::int16_t statement, std::int16_t column, std::int16_t flags,
                                 std::int32_t length, std::int16_t reserved);

// Parameters, numbered from 1, with the ODBC-style C type and SQL type codes the program
// passes (SQL types: 1 char, 3 decimal, 4 integer, 5 smallint, 11 date-time, 12 varchar).
std::int16_t VX_DB_BindParmShort(std::int16_t statement, std::int16_t number, std::int16_t cType,
                                 std::int16_t sqlType, std::int16_t digits, std::int16_t direction,
                                 std::int16_t reserved1, std::int16_t reserved2);
std::int16_t VX_DB_BindParmLong(std::int16_t statement, std::int16_t number, std::int16_t cType,
                                std::int16_t sqlType, std::int16_t digits, std::int16_t direction,
                                std::int16_t reserved1, std::int16_t reserved2);
std::int16_t VX_DB_BindParmDouble(std::int16_t statement, std::int16_t number, std::int16_t cType,
                                  std::int16_t sqlType, std::int16_t precision, std::int16_t scale,
                                  std::int16_t direction, std::int16_t reserved1,
                                  std::int16_t reserved2);
std::int16_t VX_DB_BindParmCharEx(std::int16_t statement, std::int16_t number, std::int16_t cType,
                                  std::int16_t sqlType, std::int16_t direction,
                                  std::int16_t reserved1, std::int32_t length,
                                  std::int16_t reserved2);
std::int16_t VX_DB_BindParmDate(std::int16_t statement, std::int16_t number, std::int16_t cType,
                                std::int16_t sqlType, std::int16_t direction,
                                std::int16_t reserved1, std::int16_t reserved2);

// Parameter values for the next run.
std::int16_t VX_DB_SetInt(std::int16_t statement, std::int16_t number, std::int16_t value,
                          std::int16_t flags);
std::int16_t VX_DB_SetLong(std::int16_t statement, std::int16_t number, std::int32_t value,
                           std::int16_t flags);
std::int16_t VX_DB_SetDouble(std::int16_t statement, std::int16_t number, double value,
                             std::int16_t flags);
// The first `length` characters of `value` (all of it when shorter; none for 0).
std::int16_t VX_DB_SetStr(std::int16_t statement, std::int16_t number, const std::string& value,
                          std::int32_t length, std::int16_t flags);

// Runs a read and moves to its first row, moves to the next row, or runs a write or call.
// 0 done, 100 no (further) row, 1 failure.
std::int16_t VX_DB_StmtFetchFirst(std::int16_t statement);
std::int16_t VX_DB_StmtFetchNext(std::int16_t statement);
std::int16_t VX_DB_StmtExecute(std::int16_t statement);

// The current row's value of a column; `indicator` is kDbNullData for NULL (the target then
// holds 0 or ""), else the value's length in bytes. Dates come as "yyyy-mm-dd" texts (with
// " hh:nn:ss" when the column holds a time). A text is cut to the bound length in characters.
std::int16_t VX_DB_GetColInt(std::int16_t statement, std::int16_t column, std::int16_t& target,
                             std::int32_t& indicator);
std::int16_t VX_DB_GetColLong(std::int16_t statement, std::int16_t column, std::int32_t& target,
                              std::int32_t& indicator);
std::int16_t VX_DB_GetColDouble(std::int16_t statement, std::int16_t column, double& target,
                                std::int32_t& indicator);
std::int16_t VX_DB_GetColStr(std::int16_t statement, std::int16_t column, std::string& target,
                             std::int32_t& indicator);

// Ends the statement's current run (its rows are let go); the declaration is kept.
std::int16_t VX_DB_SetClosable(std::int16_t statement);

// Commits the connection's work.
std::int16_t VX_DB_ConnCommit(std::int16_t connection);

// The connection's last failure: the database's message, the driver's detail (SQLSTATE or
// the engine's code), and the failure as the SQL Server error number (2627 duplicate key,
// 1222 lock timeout, 547 foreign key, 208 missing object, ...). Texts are cut to the lengths.
// A call on the connection or its statements that succeeds leaves no failure recorded.
std::int16_t VX_DB_GetFirstConnError(std::int16_t connection, std::int16_t length1,
                                     std::string& text1, std::int16_t length2, std::string& text2,
                                     std::int32_t& native);

// The database server's clock as "yyyy-mm-dd hh:nn:ss".
std::int16_t VX_DB_GetSvrDateTime(std::int16_t connection, std::string& buffer);

// Where the open connection points, for the operator: its data source, driver, file or server
// and database (see describeDataSource), never a password; "" when it is not open.
std::string connectionDescription(std::int16_t connection);

// How many statement executions and commits the library has sent to its databases since the
// process started, failed ones included; what a run's statements-per-product figure counts.
std::uint64_t statementsSent();

}  // namespace vx::platform::dblib
