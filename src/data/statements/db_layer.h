// The statement layer over the data-access library: starting and ending the library, the
// default connection "Default" opened on first use, and the check that follows every library
// call that talks to the server (classify the result, repeat while a row is locked, or stop the
// program with error 1060). The state is one instance for the process, like the library's.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::data {

// ---- Layer state
// ---------------------------------------------------------------------------------

// VX_DB_Init succeeded and the library has not been ended since.
extern bool DbStarted;
// The default connection has been declared and opened.
extern bool DbConnected;
// Handle of the default connection; -1 when there is none.
extern std::int16_t DbConnection;

// ---- Outcome of the last check ------------------------------------------------------------------

// Statuses handed to the callers.
inline constexpr std::int16_t kDbStatusOk = 0;
inline constexpr std::int16_t kDbStatusDuplicate = 1;
inline constexpr std::int16_t kDbStatusUnexpectedDuplicate = 2;
inline constexpr std::int16_t kDbStatusNoRow = 101;
inline constexpr std::int16_t kDbStatusLocked = 103;
inline constexpr std::int16_t kDbStatusForeignKey = 500;
inline constexpr std::int16_t kDbStatusFailed = 999;

// Actions: after a check 0 go on, 1 repeat the call, 2 the program was stopped; inside a check
// the classification also yields 3 (decide by status) and 4 (hand the status to the caller).
inline constexpr std::int16_t kDbActionGoOn = 0;
inline constexpr std::int16_t kDbActionRepeat = 1;
inline constexpr std::int16_t kDbActionStop = 2;
inline constexpr std::int16_t kDbActionByStatus = 3;
inline constexpr std::int16_t kDbActionToCaller = 4;

// The status handed to the caller.
extern std::int16_t DbStatus;
// 0; 1 when the call reported a failure; the database's own number when the failure is none
// of the classified ones.
extern std::int32_t DbNativeCode;
// The library's description of the failure, empty when none.
extern std::string DbErrorText;
// What the caller does next (kDbAction...).
extern std::int16_t DbAction;

// ---- Waiting for a locked row
// --------------------------------------------------------------------

// The least time between two calls repeated on a locked row: a database that answers a lock at
// once (LockTimeoutMs=0) must not make the repeat loop spin.
inline constexpr std::chrono::milliseconds kLockRetryPause{5};

// How long a lock is waited for before panel 3 of the status bar says so.
inline constexpr std::chrono::seconds kLockWaitNotice{2};

// What panel 3 says then.
inline constexpr std::string_view kLockWaitStatusText =
    "Aguardando registro bloqueado por outra sessão...";

// ---- Operations ---------------------------------------------------------------------------------

// Starts the library once (and sets DbConnection to -1); throws VxError 1055 "Unable to
// initialize C/S DLL" when it cannot start.
void DbStart();

// Ends the library when it was started; clears DbStarted and DbConnected, and DbConnection
// becomes -1.
void DbEnd();

// Starts the library and, on first use, declares the connection "Default" with its built-in
// settings and opens it (waiting while the server reports a lock). A setting that fails throws
// VxError 1060 "CS / Error # ..."; a connection that cannot be opened throws VxError 1060
// "Error code: ..." after ending the library.
void DbEnsureConnection();

// True (and `handle` filled) when statement `id` is declared on `connection`.
bool StmtIsDefined(std::int16_t connection, const std::string& id, std::int16_t& handle);

// Classifies the return code `returnCode` of a library call into DbStatus, DbNativeCode,
// DbErrorText and DbAction (a failure, code 1, is described by the connection's first error).
// `errorOptions` may hold "UDK", "ULCK", "FKNF" (those failures stop the program) and "FNF",
// "DAE" (missing-object and object-exists failures are ignored). Answers DbStatus.
std::int16_t DbClassify(std::int16_t returnCode, std::int16_t connection,
                        const std::string& errorOptions, std::int16_t databaseKind);

// Acts on a classification: action 3 becomes 0, then status 1 or 101 goes to the caller, 103
// becomes action 1 after the pending window events ran once when `retryAllowed` (else goes to
// the caller), and any other status ends the library, sets the action to 2 and throws VxError
// 1060 "Error code: <native> in <program> Text is: '<error text>'."; action 4 becomes 0.
// Repeats on a locked row come no closer than kLockRetryPause; once a wait has lasted
// kLockWaitNotice, kLockWaitStatusText goes into panel 3 of the status bar, once per wait.
void DbHandleStatus(std::int16_t& action, std::int16_t status, std::int32_t nativeCode,
                    const std::string& errorText, bool retryAllowed,
                    const std::string& programName);

// The check inside a caller's repeat loop (after fetches, executes, commits and the connection's
// opening): DbClassify then DbHandleStatus. The caller repeats its call while DbAction is not 0.
// Answers DbStatus.
std::int16_t DbCheckRetry(std::int16_t returnCode, std::int16_t connection,
                          const std::string& errorOptions, const std::string& programName,
                          std::int16_t databaseKind, bool retryAllowed);

// The check after calls that are not repeated (declarations, SetClosable): as DbCheckRetry,
// except that a lock is handed to the caller as status 103 with action 0.
std::int16_t DbCheck(std::int16_t returnCode, std::int16_t connection,
                     const std::string& errorOptions, const std::string& programName,
                     std::int16_t databaseKind);

// The check after each setting call of the default connection: a non-zero code ends the library
// and throws VxError 1060 "CS / Error # <code> Module <moduleText>".
void DbSetupCheck(std::int16_t returnCode, const std::string& moduleText);

// How every database procedure ends: the local catalogue releases its read locks and the
// screen's mouse pointer is set back to the saved one.
void endProcedure();

}  // namespace vx::data
