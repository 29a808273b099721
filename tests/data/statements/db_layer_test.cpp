// The statement layer: the classification of results, and the checks against real failures of
// each database backend (no row, duplicate key, a row lock held by another connection, a foreign
// key, a missing table, a failure without native code), the default connection's opening and
// statement-level atomicity inside one transaction.
#include "data/statements/db_layer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "core/host.h"
#include "data/statements/default_connection.h"
#include "platform/dblib/data_source.h"
#include "platform/dblib/vx_db.h"
#include "runtime/vx_error.h"
#include "support/default_connection_test_base.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::data {
namespace {

namespace db = platform::dblib;
using test::Backend;

// The program name passed to every check; it shows up in the descriptions of the errors those
// checks raise.
constexpr const char* kProgram = "PDBLAYERTEST";

// A host that counts how often the layer let pending events run, and lets them run, and keeps
// the status texts it was given.
class CountingHost final : public core::Host {
public:
    // Installs itself as the global host for its lifetime; copying is deleted because the
    // destructor of a copy would clear the host while the original still exists.
    CountingHost() { core::setHost(this); }
    ~CountingHost() override { core::setHost(nullptr); }
    CountingHost(const CountingHost&) = delete;
    CountingHost& operator=(const CountingHost&) = delete;

    void setStatusText(int panel, std::string_view text) override {
        // Keeps every panel and text pair in the order it was given, so a test can check both the
        // count and the wording.
        m_texts.emplace_back(panel, std::string(text));
    }
    void processPendingEvents() override {
        ++m_eventRuns;
        // Runs the Qt events for real, so a QTimer callback, such as one that releases a held
        // lock, can fire while the layer waits.
        QCoreApplication::processEvents();
    }
    void restoreMousePointer() override {}

    int eventRuns() const { return m_eventRuns; }
    const std::vector<std::pair<int, std::string>>& texts() const { return m_texts; }

private:
    int m_eventRuns = 0;
    std::vector<std::pair<int, std::string>> m_texts;
};

// ---- Classification without a database ----------------------------------------------------------

struct ClassifyCase {
    // The return code handed to DbClassify and to DbCheckRetry.
    std::int16_t code;
    // Option words separated by blanks; as the table shows, only exact upper-case words count, and
    // other words, like "x", are ignored.
    const char* options;
    // Whether the check may ask for a retry; lock codes give action 0 instead of 1 without it.
    bool retryAllowed;
    std::int16_t status;          // after DbClassify and after the check
    std::int16_t classifyAction;  // after DbClassify
    std::int32_t nativeCode;      // after DbClassify
    std::int16_t actionAfter;     // after DbCheckRetry
    const char* stopDescription;  // error 1060 raised by the check, or nullptr
};

// Each option word changes only the codes it names: FNF turns 3701, 3728, 3731 and 4902 into
// success, but not 15032, while DAE does so for 1801 and 15032; UDK, ULCK and FKNF turn a
// tolerated status into a stop. In the stop descriptions a blank stands where a minus sign would
// go, so 208 reads "  208" and -7 reads " -7". With UDK the native code stays 0.
const ClassifyCase kClassifyCases[] = {
    {0, "", true, 0, 0, 0, 0, nullptr},
    {100, "", true, 101, 3, 0, 0, nullptr},
    {2627, "", true, 1, 3, 0, 0, nullptr},
    {2601, "", true, 1, 3, 0, 0, nullptr},
    {2627, "udk", true, 1, 3, 0, 0, nullptr},  // the options are matched case-sensitively
    {2601, "UDK", true, 2, 3, 0, 2, "Error code:  0 in PDBLAYERTEST Text is: ''."},
    {1222, "", true, 103, 3, 0, 1, nullptr},
    {903, "", true, 103, 3, 0, 1, nullptr},
    {1222, "", false, 103, 3, 0, 0, nullptr},
    {1222, "ULCK", true, 999, 3, 1222, 2, "Error code:  1222 in PDBLAYERTEST Text is: ''."},
    {3701, "FNF", true, 0, 0, 0, 0, nullptr},
    {3728, "x FNF", true, 0, 0, 0, 0, nullptr},
    {3703, "", true, 999, 3, 3703, 2, "Error code:  3703 in PDBLAYERTEST Text is: ''."},
    {1801, "DAE", true, 0, 0, 0, 0, nullptr},
    {15032, "FNF", true, 999, 3, 15032, 2, "Error code:  15032 in PDBLAYERTEST Text is: ''."},
    {547, "", true, 500, 4, 0, 0, nullptr},
    {503, "UDK", false, 500, 4, 0, 0, nullptr},
    {547, "FKNF", true, 500, 3, 547, 2, "Error code:  547 in PDBLAYERTEST Text is: ''."},
    {208, "", true, 999, 3, 208, 2, "Error code:  208 in PDBLAYERTEST Text is: ''."},
    {-7, "", true, 999, 3, -7, 2, "Error code: -7 in PDBLAYERTEST Text is: ''."},
    {100, "UDK ULCK FKNF", true, 101, 3, 0, 0, nullptr},
    {2627, "UDK", true, 2, 3, 0, 2, "Error code:  0 in PDBLAYERTEST Text is: ''."},
    {903, "ULCK", false, 999, 3, 903, 2, "Error code:  903 in PDBLAYERTEST Text is: ''."},
    {1222, "ulck", true, 103, 3, 0, 1, nullptr},
    {3731, "FNF", true, 0, 0, 0, 0, nullptr},
    {4902, "FNF", true, 0, 0, 0, 0, nullptr},
    {3701, "fnf", true, 999, 3, 3701, 2, "Error code:  3701 in PDBLAYERTEST Text is: ''."},
    {3701, "FKNF", true, 999, 3, 3701, 2, "Error code:  3701 in PDBLAYERTEST Text is: ''."},
    {15032, "DAE", true, 0, 0, 0, 0, nullptr},
    {1801, "", true, 999, 3, 1801, 2, "Error code:  1801 in PDBLAYERTEST Text is: ''."},
    {547, "fknf", true, 500, 4, 0, 0, nullptr},
    {503, "FKNF", true, 500, 3, 503, 2, "Error code:  503 in PDBLAYERTEST Text is: ''."},
};

TEST(DbLayer, ClassifiesEveryCodeAndActsOnIt) {
    CountingHost host;
    for (const ClassifyCase& c : kClassifyCases) {
        SCOPED_TRACE(std::to_string(c.code) + " '" + c.options + "'");
        // Connection -1 and a limit of 3; DbClassify leaves its results in the globals DbStatus,
        // DbAction and DbNativeCode and clears DbErrorText.
        EXPECT_EQ(DbClassify(c.code, -1, c.options, 3), c.status);
        EXPECT_EQ(DbStatus, c.status);
        EXPECT_EQ(DbAction, c.classifyAction);
        EXPECT_EQ(DbNativeCode, c.nativeCode);
        EXPECT_EQ(DbErrorText, "");

        // Events are counted around the check, because action 1 (a retry) must run the pending
        // events exactly once, and every other action must run none.
        const int runsBefore = host.eventRuns();
        std::optional<runtime::VxError> raised;
        try {
            // For stop rows the throw skips this comparison, and only the raised error is checked.
            EXPECT_EQ(DbCheckRetry(c.code, -1, c.options, kProgram, 3, c.retryAllowed), c.status);
        } catch (const runtime::VxError& error) {
            raised = error;
        }
        EXPECT_EQ(DbAction, c.actionAfter);
        EXPECT_EQ(host.eventRuns() - runsBefore, c.actionAfter == 1 ? 1 : 0);
        ASSERT_EQ(raised.has_value(), c.stopDescription != nullptr);
        if (raised) {
            EXPECT_EQ(raised->number(), 1060);
            EXPECT_EQ(raised->description(), c.stopDescription);
        }
    }
}

TEST(DbLayer, HandleStatusLeavesOtherActionsAlone) {
    std::int16_t action = kDbActionToCaller;
    // A foreign-key status turns a to-caller action into go-on, while a failed status leaves go-on
    // as it is and raises nothing here, even with retry allowed.
    DbHandleStatus(action, kDbStatusForeignKey, 0, "", true, kProgram);
    EXPECT_EQ(action, kDbActionGoOn);
    action = kDbActionGoOn;
    DbHandleStatus(action, kDbStatusFailed, 208, "x", true, kProgram);
    EXPECT_EQ(action, kDbActionGoOn);
}

TEST(DbLayer, DeclaredCheckHandsALockToTheCaller) {
    CountingHost host;
    // DbCheck without a retry flag hands a lock straight back as kDbStatusLocked, with action
    // go-on and without running any events.
    EXPECT_EQ(DbCheck(1222, -1, "", kProgram, 3), kDbStatusLocked);
    EXPECT_EQ(DbAction, kDbActionGoOn);
    EXPECT_EQ(host.eventRuns(), 0);
}

TEST(DbLayer, FailedSettingEndsTheLibraryWithItsCode) {
    // The library must be started, so the failed setting can be seen to end it.
    DbStart();
    ASSERT_TRUE(DbStarted);
    try {
        // Naming a data source that was never declared makes the setting fail; the check raises
        // 1060 and clears DbStarted and DbConnected.
        DbSetupCheck(db::VX_DB_ConnSetDSName("NeverDeclared", "x"), "");
        FAIL() << "no error raised";
    } catch (const runtime::VxError& error) {
        EXPECT_EQ(error.number(), 1060);
        EXPECT_EQ(error.description(), "CS / Error # 1 Module ");
    }
    EXPECT_FALSE(DbStarted);
    EXPECT_FALSE(DbConnected);
}

// ---- Against each backend -----------------------------------------------------------------------

// The default connection points at a fresh database with a parent table and an item table.
class DbLayerOn : public DefaultConnectionTest {
protected:
    // Each test gets a fresh database from the base class; parent row 1 exists so that inserts
    // pointing at it satisfy the foreign key, and any other parent breaks it.
    DbLayerOn() {
        m_db.exec("CREATE TABLE parent (code integer PRIMARY KEY)");
        m_db.exec(
            "CREATE TABLE item (code char(15) PRIMARY KEY, name varchar(60), "
            "parent integer REFERENCES parent(code))");
        m_db.exec("INSERT INTO parent (code) VALUES (1)");
    }

    // These wrappers fix the program name; the tests here use kind 1 for writes and kind 2 for
    // reads.
    static std::int16_t declare(const std::string& id, const std::string& text, std::int16_t kind) {
        return DefaultConnectionTest::declare(kProgram, id, text, kind);
    }

    static std::int16_t run(std::int16_t handle, bool read) {
        return DefaultConnectionTest::run(kProgram, handle, read);
    }

    // The insert of an item with its parent.
    static std::int16_t declareInsert() {
        const std::int16_t handle =
            declare("P90001", "INSERT INTO [item] ([code], [name], [parent]) VALUES (?, ?, ?)", 1);
        // The parameter lengths 15 and 60 match the item columns char(15) and varchar(60).
        db::VX_DB_BindParmCharEx(handle, 1, 3, 1, 1, 0, 15, 0);
        db::VX_DB_BindParmCharEx(handle, 2, 3, 12, 1, 0, 60, 0);
        db::VX_DB_BindParmLong(handle, 3, 1, 4, 10, 1, 0, 0);
        return handle;
    }

    static std::int16_t insert(const std::string& code, const std::string& name, int parent) {
        const std::int16_t handle = declareInsert();
        db::VX_DB_SetStr(handle, 1, code, static_cast<std::int32_t>(code.size()), 0);
        db::VX_DB_SetStr(handle, 2, name, static_cast<std::int32_t>(name.size()), 0);
        db::VX_DB_SetLong(handle, 3, parent, 0);
        const std::int16_t status = run(handle, false);
        // The handle is released after each insert, so insert can be called again with the same
        // statement id.
        db::VX_DB_SetClosable(handle);
        return status;
    }

    static void commit() {
        // The commit is repeated for as long as the check asks for a retry, so a commit that meets
        // a lock is tried again instead of being dropped.
        do {
            DbCheckRetry(db::VX_DB_ConnCommit(DbConnection), DbConnection, "", kProgram, 3, true);
        } while (DbAction != kDbActionGoOn);
    }

    std::string committedCodes() const {
        std::string codes;
        for (const auto& row : m_db.query("SELECT code FROM item ORDER BY code")) {
            // char(15) pads each code with blanks, so it is cut at the first blank: "A" followed
            // by 14 blanks gives "A;".
            codes += row.at(0).substr(0, row.at(0).find(' ')) + ";";
        }
        return codes;
    }

    // Records the message boxes, so the tests can check that tolerated failures showed none.
    test::RecordingMessageBoxes m_boxes;
};

TEST_P(DbLayerOn, FetchWithoutRowGives101AndGoesOn) {
    const std::int16_t handle =
        declare("P90002", "SELECT [name] FROM [item] WITH (NOLOCK) WHERE [code] = ?", 2);
    db::VX_DB_BindColCharEx(handle, 1, 0, 60, 0);
    db::VX_DB_BindParmCharEx(handle, 1, 3, 1, 1, 0, 15, 0);
    db::VX_DB_SetStr(handle, 1, "none", 4, 0);

    // A read that finds no row is not an error: the library stays started and no box is shown.
    EXPECT_EQ(run(handle, true), kDbStatusNoRow);
    EXPECT_EQ(DbAction, kDbActionGoOn);
    EXPECT_EQ(DbNativeCode, 0);
    EXPECT_TRUE(DbStarted);
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_P(DbLayerOn, FailedStatementsLeaveTheTransactionToCommit) {
    EXPECT_EQ(insert("A", "first", 1), kDbStatusOk);
    // The duplicate and foreign-key failures below leave the transaction open, so A keeps its
    // first name and B is committed with it.
    EXPECT_EQ(insert("A", "again", 1), kDbStatusDuplicate);  // a real duplicate key
    EXPECT_EQ(DbAction, kDbActionGoOn);
    EXPECT_EQ(insert("C", "orphan", 99), kDbStatusForeignKey);  // a real foreign key violation
    EXPECT_EQ(DbAction, kDbActionGoOn);
    EXPECT_EQ(insert("B", "second", 1), kDbStatusOk);
    commit();

    EXPECT_EQ(committedCodes(), "A;B;");
    EXPECT_EQ(m_db.scalar("SELECT name FROM item WHERE code = 'A'"), "first");
    EXPECT_TRUE(DbStarted);
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_P(DbLayerOn, LockedRowIsWaitedForWhileEventsRun) {
    m_db.exec("INSERT INTO item (code, name, parent) VALUES ('L', 'before', 1)");
    const std::int16_t handle =
        declare("P90003", "UPDATE [item] SET [name] = ? WHERE [code] = ?", 1);
    db::VX_DB_BindParmCharEx(handle, 1, 3, 12, 1, 0, 60, 0);
    db::VX_DB_BindParmCharEx(handle, 2, 3, 1, 1, 0, 15, 0);
    db::VX_DB_SetStr(handle, 1, "after", 5, 0);
    db::VX_DB_SetStr(handle, 2, "L", 1, 0);

    CountingHost host;
    // Another connection holds the row lock until the timer releases it after 1.5 s; run returns
    // only because the layer's wait runs events, which lets the timer fire.
    test::LockHolder holder(m_db, "UPDATE item SET name = 'held' WHERE code = 'L'");
    QTimer::singleShot(1500, [&holder] { holder.release(); });
    EXPECT_EQ(run(handle, false), kDbStatusOk);
    db::VX_DB_SetClosable(handle);
    commit();

    EXPECT_GE(host.eventRuns(), 1);
    EXPECT_EQ(m_db.scalar("SELECT name FROM item WHERE code = 'L'"), "after");
    EXPECT_TRUE(host.texts().empty()) << "a short wait is not worth a word";
}

// A lock held for long, on a database that answers a lock at once (LockTimeoutMs=0): the calls
// are repeated no faster than a few milliseconds apart, and once the wait has lasted about two
// seconds, panel 3 says so, once.
TEST_P(DbLayerOn, ALongLockWaitNeitherSpinsNorGoesUnsaid) {
    // The default data source is registered again with a zero lock timeout, so each attempt meets
    // the lock at once, and the wait is paced by the layer itself.
    platform::dblib::DataSource impatient = m_db.source();
    impatient.lockTimeoutMs = 0;
    platform::dblib::registerDataSource(kDefaultDataSourceName, impatient);
    m_db.exec("INSERT INTO item (code, name, parent) VALUES ('L', 'before', 1)");
    const std::int16_t handle =
        declare("P90005", "UPDATE [item] SET [name] = ? WHERE [code] = ?", 1);
    db::VX_DB_BindParmCharEx(handle, 1, 3, 12, 1, 0, 60, 0);
    db::VX_DB_BindParmCharEx(handle, 2, 3, 1, 1, 0, 15, 0);
    db::VX_DB_SetStr(handle, 1, "after", 5, 0);
    db::VX_DB_SetStr(handle, 2, "L", 1, 0);

    CountingHost host;
    test::LockHolder holder(m_db, "UPDATE item SET name = 'held' WHERE code = 'L'");
    QTimer::singleShot(2600, [&holder] { holder.release(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run(handle, false), kDbStatusOk);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    db::VX_DB_SetClosable(handle);
    commit();

    EXPECT_GE(host.eventRuns(), 1);
    // At most one event run per two milliseconds, plus one: a 2600 ms wait allows up to 1301 runs.
    EXPECT_LE(host.eventRuns(), waited / 2 + 1) << "in " << waited << " ms";
    // Exactly one status text, on panel 3, for the whole wait.
    EXPECT_EQ(host.texts(), (std::vector<std::pair<int, std::string>>{
                                {3, "Aguardando registro bloqueado por outra sess\xc3\xa3o..."}}));
    EXPECT_EQ(m_db.scalar("SELECT name FROM item WHERE code = 'L'"), "after");
}

TEST_P(DbLayerOn, MissingTableStopsWithItsNativeCode) {
    const std::int16_t handle = declare("P90004", "SELECT [code] FROM [nosuch] WITH (NOLOCK)", 2);
    db::VX_DB_BindColCharEx(handle, 1, 0, 15, 0);
    try {
        run(handle, true);
        FAIL() << "no error raised";
    } catch (const runtime::VxError& error) {
        EXPECT_EQ(error.number(), 1060);
        // The description quotes DbErrorText as it was when the error was raised, so the text
        // checked below is the same one.
        EXPECT_EQ(error.description(), std::string("Error code:  208 in ") + kProgram +
                                           " Text is: '" + DbErrorText + "'.");
    }
    EXPECT_EQ(DbStatus, kDbStatusFailed);
    EXPECT_EQ(DbNativeCode, 208);
    EXPECT_EQ(DbAction, kDbActionStop);
    // The error text ends with CRLF and the native code of the failure.
    const std::string ending = "\r\nNative Code: 208";
    ASSERT_GT(DbErrorText.size(), ending.size());
    EXPECT_EQ(DbErrorText.substr(DbErrorText.size() - ending.size()), ending);
    EXPECT_FALSE(DbStarted);
    EXPECT_FALSE(DbConnected);
}

TEST_P(DbLayerOn, FailureWithoutNativeCodeStopsShowingOne) {
    // Opened first, so the inserts and the failing call below share the one connection.
    DbEnsureConnection();
    // An earlier duplicate on the same connection must not be taken for the failure below.
    EXPECT_EQ(insert("A", "first", 1), kDbStatusOk);
    EXPECT_EQ(insert("A", "again", 1), kDbStatusDuplicate);
    EXPECT_EQ(insert("B", "second", 1), kDbStatusOk);
    // A statement the library never declared fails without any database error behind it.
    try {
        // Statement handle 31000 was never declared, so the call fails without any database error;
        // the native code is reported as 1 while the text ends in code 0, and neither comes from
        // the duplicate before it.
        DbCheckRetry(db::VX_DB_StmtExecute(31000), DbConnection, "", kProgram, 3, true);
        FAIL() << "no error raised";
    } catch (const runtime::VxError& error) {
        EXPECT_EQ(error.number(), 1060);
        EXPECT_EQ(error.description(), std::string("Error code:  1 in ") + kProgram +
                                           " Text is: '" + DbErrorText + "'.");
    }
    EXPECT_EQ(DbStatus, kDbStatusFailed);
    EXPECT_EQ(DbNativeCode, 1);
    const std::string ending = "\r\nNative Code: 0";
    ASSERT_GE(DbErrorText.size(), ending.size());
    EXPECT_EQ(DbErrorText.substr(DbErrorText.size() - ending.size()), ending);
    EXPECT_FALSE(DbStarted);
}

TEST_P(DbLayerOn, EnsureConnectionTwiceConnectsOnce) {
    DbEnsureConnection();
    // Kept so the second call can be seen to reuse the same connection.
    const std::int16_t handle = DbConnection;
    EXPECT_TRUE(DbConnected);
    EXPECT_NE(handle, -1);
    EXPECT_EQ(insert("U", "uncommitted", 1), kDbStatusOk);

    DbEnsureConnection();
    EXPECT_EQ(DbConnection, handle);
    std::int16_t statement = -1;
    // The insert's statement is still declared on that connection, which shows the connection was
    // not opened again.
    EXPECT_TRUE(StmtIsDefined(DbConnection, "P90001", statement));
    // A second opening would have lost the uncommitted insert.
    commit();
    EXPECT_EQ(committedCodes(), "U;");
}

TEST_P(DbLayerOn, HostileTextsTravelUnchanged) {
    // Quotes, SQL fragments, a placeholder, backslashes and non-ASCII text are bound as
    // parameters; each must come back unchanged, and the parent table must still hold its one row.
    const std::vector<std::string> texts = {
        "O'Brien", "x'); DROP TABLE item; --", "' OR '1'='1",
        "?",       "$1 \\ \"quoted\"",         "ção; DELETE FROM parent",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(insert("H" + std::to_string(i), texts[i], 1), kDbStatusOk);
    }
    commit();

    const std::int16_t handle =
        declare("P90002", "SELECT [name] FROM [item] WITH (NOLOCK) WHERE [code] = ?", 2);
    db::VX_DB_BindColCharEx(handle, 1, 0, 60, 0);
    db::VX_DB_BindParmCharEx(handle, 1, 3, 1, 1, 0, 15, 0);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const std::string code = "H" + std::to_string(i);
        db::VX_DB_SetStr(handle, 1, code, static_cast<std::int32_t>(code.size()), 0);
        ASSERT_EQ(run(handle, true), kDbStatusOk);
        std::string name;
        std::int32_t indicator = 0;
        db::VX_DB_GetColStr(handle, 1, name, indicator);
        EXPECT_EQ(name, texts[i]);
        db::VX_DB_SetClosable(handle);
    }
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM parent"), "1");
}

// One instantiation for each backend that test::allBackends returns.
INSTANTIATE_TEST_SUITE_P(Backends, DbLayerOn, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

// The built-in account with a wrong password cannot log in: the opening stops the program.
TEST(DbLayer, RefusedLoginStopsTheOpening) {
    // Only these two backends are tried here; the wrong password comes from the environment
    // variable for the time the scope lasts.
    for (Backend backend : {Backend::Postgres, Backend::Odbc}) {
        SCOPED_TRACE(test::backendName(backend));
        test::TestDatabase database(backend, false);
        database.registerAs(kDefaultDataSourceName);
        test::ScopedEnv password("VX_DEFAULT_DB_PASSWORD", "wrong-password");
        try {
            DbEnsureConnection();
            ADD_FAILURE() << "no error raised";
        } catch (const runtime::VxError& error) {
            EXPECT_EQ(error.number(), 1060);
            // No program name is given when the connection opens, so "in" is followed directly by
            // the blank before "Text".
            EXPECT_EQ(error.description(),
                      "Error code:  18456 in  Text is: '" + DbErrorText + "'.");
        }
        EXPECT_FALSE(DbConnected);
        EXPECT_FALSE(DbStarted);
        // Clears the registration, so the next backend and any later tests start without this data
        // source.
        db::clearRegisteredDataSources();
    }
}

}  // namespace
}  // namespace vx::data
