// The statement layer: library start and end, the default connection, and the result checks.
#include "data/statements/db_layer.h"

#include <string_view>
#include <thread>

#include "core/host.h"
#include "core/local_catalogue.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/vx_db.h"
#include "runtime/text/text_util.h"
#include "runtime/vx_error.h"

namespace vx::data {

namespace db = platform::dblib;

bool DbStarted = false;
bool DbConnected = false;
std::int16_t DbConnection = -1;

std::int16_t DbStatus = kDbStatusOk;
std::int32_t DbNativeCode = 0;
std::string DbErrorText;
std::int16_t DbAction = kDbActionGoOn;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kDefaultConnectionName = "Default";
constexpr int kStatusPanel = 3;
constexpr std::int16_t kErrorTextLength = 512;
constexpr int kLayerError = 1060;

bool contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

// A number as the error descriptions write it: a blank in place of the sign when not negative.
std::string signedNumberText(std::int32_t value) {
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

// The outcome for a classified native code `e` (not 0) under the options `m`.
void classifyNative(std::int32_t e, const std::string& m) {
    switch (e) {
        case 100:
            DbStatus = kDbStatusNoRow;
            DbAction = kDbActionByStatus;
            return;
        case 2601:
        case 2627:
            DbStatus = contains(m, "UDK") ? kDbStatusUnexpectedDuplicate : kDbStatusDuplicate;
            DbAction = kDbActionByStatus;
            return;
        case 903:
        case 1222:
            if (!contains(m, "ULCK")) {
                DbStatus = kDbStatusLocked;
                DbAction = kDbActionByStatus;
                return;
            }
            break;
        case 3701:
        case 3703:
        case 3731:
        case 4902:
        case 3728:
            if (contains(m, "FNF")) {
                return;  // declared harmless: status 0, go on
            }
            break;
        case 1801:
        case 15032:
            if (contains(m, "DAE")) {
                return;
            }
            break;
        case 503:
        case 547:
            if (!contains(m, "FKNF")) {
                DbStatus = kDbStatusForeignKey;
                DbAction = kDbActionToCaller;
                return;
            }
            break;
        default:
            break;
    }
    DbStatus = (e == 503 || e == 547) ? kDbStatusForeignKey : kDbStatusFailed;
    DbNativeCode = e;
    DbAction = kDbActionByStatus;
}

// The wait for a locked row in progress: when it began, when the call was last repeated and
// whether the operator has been told.
struct LockWait {
    bool waiting = false;
    bool told = false;
    Clock::time_point since;
    Clock::time_point lastRepeat;
};

LockWait g_lockWait;

// Runs before a call on a locked row is repeated.
void waitBeforeRepeating() {
    const Clock::time_point now = Clock::now();
    if (!g_lockWait.waiting) {
        g_lockWait = {true, false, now, now};
    }
    if (!g_lockWait.told && now - g_lockWait.since >= kLockWaitNotice) {
        g_lockWait.told = true;
        core::host().setStatusText(kStatusPanel, kLockWaitStatusText);
    }
    core::host().processPendingEvents();
    std::this_thread::sleep_until(g_lockWait.lastRepeat + kLockRetryPause);
    g_lockWait.lastRepeat = Clock::now();
}

}  // namespace

void DbStart() {
    if (DbStarted) {
        return;
    }
    std::int16_t version = 1;
    const std::int16_t result = db::VX_DB_Init(version);
    DbConnection = -1;
    if (result != 0) {
        throw runtime::VxError(1055, "Unable to initialize C/S DLL");
    }
    DbStarted = true;
}

void DbEnd() {
    if (DbStarted) {
        db::VX_DB_End();
    }
    DbStarted = false;
    DbConnected = false;
    // The handle named a connection that no longer exists; a later commit must not use it.
    DbConnection = -1;
}

void DbEnsureConnection() {
    DbStart();
    if (DbConnected) {
        return;
    }
    const std::string name = kDefaultConnectionName;
    DbSetupCheck(db::VX_DB_Declare_Conn(name, 1), "");
    DbSetupCheck(db::VX_DB_ConnSetDSName(name, kDefaultDataSourceName), "");
    DbSetupCheck(db::VX_DB_ConnSetPrompt(name, 3), "");
    DbSetupCheck(db::VX_DB_ConnSetIsolation(name, 2), "");
    DbSetupCheck(db::VX_DB_ConnSetConnData(name, ";trusted_connection=no;;"), "");
    DbSetupCheck(db::VX_DB_ConnSetTrnInt(name, 1), "");
    DbSetupCheck(db::VX_DB_ConnSetUserId(name, "sa"), "");
    DbSetupCheck(db::VX_DB_ConnSetPassword(name, builtInDefaultPassword()), "");
    do {
        const std::int16_t result = db::VX_DB_Connect(name, DbConnection);
        DbCheckRetry(result, DbConnection, "", "", 3, true);
    } while (DbAction != kDbActionGoOn);
    do {
        const std::int16_t result = db::VX_DB_ConnSetFastForward(DbConnection);
        DbCheckRetry(result, DbConnection, "", "", 3, true);
    } while (DbAction != kDbActionGoOn);
    DbConnected = true;
}

bool StmtIsDefined(std::int16_t connection, const std::string& id, std::int16_t& handle) {
    return db::VX_DB_StmtIsDef(connection, id, handle) != 0;
}

// Every driver of our library reports its failures as SQL Server error numbers, so the table
// of database kind 3 applies whatever kind a caller passes; a failure never passes unclassified.
std::int16_t DbClassify(std::int16_t returnCode, std::int16_t connection,
                        const std::string& errorOptions, std::int16_t /*databaseKind*/) {
    DbStatus = kDbStatusOk;
    DbNativeCode = 0;
    DbAction = kDbActionGoOn;
    DbErrorText.clear();

    std::int32_t e = returnCode;
    if (returnCode == db::kDbFailed) {
        DbNativeCode = 1;
        std::string first;
        std::string second;
        std::int32_t native = 0;
        db::VX_DB_GetFirstConnError(connection, kErrorTextLength, first, kErrorTextLength, second,
                                    native);
        DbErrorText = first + "\r\n" + runtime::trim(second) + "\r\n" +
                      "Native Code: " + std::to_string(native);
        e = native;
    }
    if (e == 0) {
        if (DbNativeCode != 0) {
            DbStatus = kDbStatusFailed;
            DbAction = kDbActionByStatus;
        }
        return DbStatus;
    }
    classifyNative(e, errorOptions);
    return DbStatus;
}

void DbHandleStatus(std::int16_t& action, std::int16_t status, std::int32_t nativeCode,
                    const std::string& errorText, bool retryAllowed,
                    const std::string& programName) {
    if (action != kDbActionByStatus || status != kDbStatusLocked || !retryAllowed) {
        g_lockWait.waiting = false;  // whatever the wait was for, it is over
    }
    if (action == kDbActionToCaller) {
        action = kDbActionGoOn;
        return;
    }
    if (action != kDbActionByStatus) {
        return;
    }
    action = kDbActionGoOn;
    switch (status) {
        case kDbStatusDuplicate:
        case kDbStatusNoRow:
            return;
        case kDbStatusLocked:
            if (retryAllowed) {
                action = kDbActionRepeat;
                waitBeforeRepeating();
            }
            return;
        default: {
            const std::string description = "Error code: " + signedNumberText(nativeCode) + " in " +
                                            programName + " Text is: '" + errorText + "'.";
            DbEnd();
            action = kDbActionStop;
            throw runtime::VxError(kLayerError, description);
        }
    }
}

std::int16_t DbCheckRetry(std::int16_t returnCode, std::int16_t connection,
                          const std::string& errorOptions, const std::string& programName,
                          std::int16_t databaseKind, bool retryAllowed) {
    DbClassify(returnCode, connection, errorOptions, databaseKind);
    DbHandleStatus(DbAction, DbStatus, DbNativeCode, DbErrorText, retryAllowed, programName);
    return DbStatus;
}

// The declaration and SetClosable are not repeated by their callers, so asking them to repeat
// would leave the lock unanswered, and stopping the program for a passing lock would be too
// harsh: a lock there goes to the caller as 103 with action 0, and the caller goes on (our
// library never reports a lock at those calls anyway). Every other status is handled as with
// retries allowed.
std::int16_t DbCheck(std::int16_t returnCode, std::int16_t connection,
                     const std::string& errorOptions, const std::string& programName,
                     std::int16_t databaseKind) {
    return DbCheckRetry(returnCode, connection, errorOptions, programName, databaseKind, false);
}

void DbSetupCheck(std::int16_t returnCode, const std::string& moduleText) {
    if (returnCode == 0) {
        return;
    }
    // Ending through DbEnd keeps the flags true to the library, which is ended either way.
    DbEnd();
    throw runtime::VxError(kLayerError,
                           "CS / Error # " + std::to_string(returnCode) + " Module " + moduleText);
}

void endProcedure() {
    core::releaseLocalCatalogueLocks();
    core::host().restoreMousePointer();
}

}  // namespace vx::data
