// The library's calls end to end on each real database: connections by name, statements
// declared once and found by id, values and columns, failures as SQL Server numbers.
#include "platform/dblib/vx_db.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/dblib/data_source.h"
#include "support/test_databases.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;

// Fixture run once per backend: SetUp creates the items table in m_db's database, registers that
// database as the data source "LibTest", and connects to it through the library's own calls, so
// each test starts with m_conn holding an open connection.
class LibraryTest : public ::testing::TestWithParam<Backend> {
protected:
    // The order matters. Init comes before any declaration. The table and the source registration
    // must exist before the connection named "LibTest" is declared, pointed at that source and
    // connected. m_conn is usable only once all four assertions pass.
    void SetUp() override {
        std::int16_t version = 1;
        ASSERT_EQ(VX_DB_Init(version), kDbOk);
        m_db.exec(
            "CREATE TABLE items (code char(15) NOT NULL PRIMARY KEY, name varchar(40), "
            "qty numeric(16,3), est smallint, depot integer, day date)");
        m_db.registerAs("LibTest");
        ASSERT_EQ(VX_DB_Declare_Conn("LibTest", 1), kDbOk);
        ASSERT_EQ(VX_DB_ConnSetDSName("LibTest", "LibTest"), kDbOk);
        ASSERT_EQ(VX_DB_Connect("LibTest", m_conn), kDbOk) << lastError();
    }
    // Ends the library and drops the registered sources, so the next test's SetUp can declare and
    // register "LibTest" again.
    void TearDown() override {
        VX_DB_End();
        clearRegisteredDataSources();
    }

    // Joins both texts and the native number of the connection's first error with " | ", for
    // assertion messages. 512 is the length passed for each text.
    std::string lastError() const {
        std::string text1, text2;
        std::int32_t native = 0;
        VX_DB_GetFirstConnError(m_conn, 512, text1, 512, text2, native);
        return text1 + " | " + text2 + " | " + std::to_string(native);
    }

    // Reads the same error record as lastError but keeps only its number.
    // TheFailureRecordDescribesTheLastCall expects 0 here after a success.
    std::int32_t lastNative() const {
        std::string text1, text2;
        std::int32_t native = 0;
        VX_DB_GetFirstConnError(m_conn, 512, text1, 512, text2, native);
        return native;
    }

    // Declares statement `id` on m_conn under "LIBTEST" with `kind`, then gives it its text.
    // EXPECT rather than ASSERT records a failure but lets the test go on with whatever handle
    // came back, -1 if the declaration never set it.
    std::int16_t declare(const std::string& id, std::int16_t kind, const std::string& text) {
        std::int16_t stmt = -1;
        EXPECT_EQ(VX_DB_Declare_StmtEx(m_conn, "LIBTEST", id, "", kind, stmt), kDbOk);
        EXPECT_EQ(VX_DB_Set_StmtCmdText(stmt, text), kDbOk);
        return stmt;
    }

    // Statement "P1" inserts all six columns, with one parameter bound per column in column order.
    // The 15 and 40 match the char(15) and varchar(40) widths, and the double's 16 and 3 match
    // numeric(16,3), which is why qty comes back rounded to three decimals.
    std::int16_t declareInsert() {
        const std::int16_t stmt = declare(
            "P1", 1,
            "INSERT INTO [items] ([code], [name], [qty], [est], [depot], [day]) VALUES (?, ?, ?, "
            "?, ?, ?)");
        VX_DB_BindParmCharEx(stmt, 1, 3, 1, 1, 0, 15, 0);
        VX_DB_BindParmCharEx(stmt, 2, 9, 12, 1, 0, 40, 0);
        VX_DB_BindParmDouble(stmt, 3, 4, 3, 16, 3, 1, 0, 0);
        VX_DB_BindParmShort(stmt, 4, 2, 5, 4, 1, 0, 0);
        VX_DB_BindParmLong(stmt, 5, 1, 4, 6, 1, 0, 0);
        VX_DB_BindParmDate(stmt, 6, 8, 11, 1, 0, 0);
        return stmt;
    }

    // Sets all six parameters of a statement from declareInsert and runs it, returning the
    // library's code (kDbOk or kDbFailed). est is always 7 and depot always 123456. Code and name
    // pass their std::string size as length.
    std::int16_t insert(std::int16_t stmt, const std::string& code, const std::string& name,
                        double qty, const std::string& day = "2024-02-29") {
        VX_DB_SetStr(stmt, 1, code, static_cast<std::int32_t>(code.size()), 0);
        VX_DB_SetStr(stmt, 2, name, static_cast<std::int32_t>(name.size()), 0);
        VX_DB_SetDouble(stmt, 3, qty, 0);
        VX_DB_SetInt(stmt, 4, 7, 0);
        VX_DB_SetLong(stmt, 5, 123456, 0);
        // The length 10 covers a full YYYY-MM-DD day.
        VX_DB_SetStr(stmt, 6, day, 10, 0);
        return VX_DB_StmtExecute(stmt);
    }

    test::TestDatabase m_db{GetParam(), false};
    std::int16_t m_conn = -1;
};

// StmtIsDef answers 0 while "P1" is undeclared. After declareInsert it answers nonzero and puts
// P1's handle in `found`.
TEST_P(LibraryTest, StatementsAreFoundByIdAndValuesRoundTrip) {
    std::int16_t found = -1;
    EXPECT_EQ(VX_DB_StmtIsDef(m_conn, "P1", found), 0);
    const std::int16_t ins = declareInsert();
    EXPECT_NE(VX_DB_StmtIsDef(m_conn, "P1", found), 0);
    EXPECT_EQ(found, ins);

    // If this text were pasted into the INSERT, it would end the statement and drop the table.
    // Bound as a parameter, it must be stored as plain data, which the COUNT query at the end of
    // the test confirms.
    const std::string tricky = "x'); DROP TABLE items; --";
    ASSERT_EQ(insert(ins, "A1", tricky, 1.2345), kDbOk) << lastError();
    ASSERT_EQ(insert(ins, "A2", "Ação ü", -2.5, "0001-01-01"), kDbOk) << lastError();
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk) << lastError();

    // Reads from "A1" upward in code order, so the rows come A1 first, then A2, then no more.
    const std::int16_t sel =
        declare("P2", 3,
                "SELECT [code], [name], [qty], [est], [depot], [day] FROM [items] WITH (NOLOCK) "
                "WHERE [code] >= ? ORDER BY [code] ");
    VX_DB_Set_StmtFetchSize(sel, 100);
    // Columns are bound in select order. The day is read as text, up to 32 characters, and only
    // its first 10 are compared below.
    VX_DB_BindColCharEx(sel, 1, 0, 15, 0);
    VX_DB_BindColCharEx(sel, 2, 0, 40, 0);
    VX_DB_BindColDouble(sel, 3, 0);
    VX_DB_BindColShort(sel, 4, 0);
    VX_DB_BindColLong(sel, 5, 0);
    VX_DB_BindColCharEx(sel, 6, 0, 32, 0);
    VX_DB_BindParmCharEx(sel, 1, 3, 1, 1, 0, 15, 0);
    // The key is passed at its full char(15) width, so it matches the stored "A1" padded with
    // blanks.
    VX_DB_SetStr(sel, 1, "A1             ", 15, 0);  // a fixed-width key with its blanks

    // FetchFirst runs the statement with its current parameters and stands on the first row. The
    // GetCol calls read that row.
    ASSERT_EQ(VX_DB_StmtFetchFirst(sel), kDbOk) << lastError();
    std::string code, name, day;
    double qty = 0;
    std::int16_t est = 0;
    std::int32_t depot = 0, indicator = 0;
    VX_DB_GetColStr(sel, 1, code, indicator);
    VX_DB_GetColStr(sel, 2, name, indicator);
    VX_DB_GetColDouble(sel, 3, qty, indicator);
    VX_DB_GetColInt(sel, 4, est, indicator);
    VX_DB_GetColLong(sel, 5, depot, indicator);
    VX_DB_GetColStr(sel, 6, day, indicator);
    // Only the first two characters are compared, because the char(15) value may come back padded
    // with blanks.
    EXPECT_EQ(code.substr(0, 2), "A1");
    EXPECT_EQ(name, tricky);
    EXPECT_DOUBLE_EQ(qty, 1.235);  // written with the parameter's 3 decimals
    EXPECT_EQ(est, 7);
    EXPECT_EQ(depot, 123456);
    EXPECT_EQ(day.substr(0, 10), "2024-02-29");

    ASSERT_EQ(VX_DB_StmtFetchNext(sel), kDbOk);
    VX_DB_GetColStr(sel, 2, name, indicator);
    VX_DB_GetColDouble(sel, 3, qty, indicator);
    VX_DB_GetColStr(sel, 6, day, indicator);
    EXPECT_EQ(name, "Ação ü");
    EXPECT_DOUBLE_EQ(qty, -2.5);
    EXPECT_EQ(day.substr(0, 10), "0001-01-01");  // the empty date round trip
    // Only two rows were inserted, so the third fetch answers kDbNoRow, not a failure.
    EXPECT_EQ(VX_DB_StmtFetchNext(sel), kDbNoRow);
    EXPECT_EQ(VX_DB_SetClosable(sel), kDbOk);
    // Counted through m_db, outside the library. The doubled quote is how SQL writes the single
    // quote inside the tricky name, so the table still exists and holds that name once.
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM items WHERE name = 'x''); DROP TABLE items; --'"),
              "1");
}

// A duplicate insert fails alone. B1's first row stays, and B2 still goes in under the same
// transaction, so after one commit there are two rows and B1 keeps "first".
TEST_P(LibraryTest, AFailedStatementLeavesItsTransactionToGoOn) {
    const std::int16_t ins = declareInsert();
    ASSERT_EQ(insert(ins, "B1", "first", 1), kDbOk) << lastError();
    EXPECT_EQ(insert(ins, "B1", "again", 1), kDbFailed);
    // Every backend must report the repeated primary key as 2627, the number a SQL Server program
    // expects.
    EXPECT_EQ(lastNative(), 2627);
    ASSERT_EQ(insert(ins, "B2", "second", 2), kDbOk) << lastError();
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk) << lastError();
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM items"), "2");
    EXPECT_EQ(m_db.scalar("SELECT name FROM items WHERE code = 'B1'"), "first");
}

// 250 rows are read through a held read fetched 100 at a time, so in blocks of 100, 100 and 50.
// Each row is copied and committed before the next fetch. The read must keep its place across
// every commit.
TEST_P(LibraryTest, AHeldReadSurvivesTheCommitsMadeWhileItIsRead) {
    const std::int16_t ins = declareInsert();
    for (int i = 0; i < 250; ++i) {
        char code[16];
        // Four padded digits (K0000 to K0249) make text order match numeric order, so the ORDER BY
        // [code] read can be checked with a plain string comparison.
        std::snprintf(code, sizeof code, "K%04d", i);
        ASSERT_EQ(insert(ins, code, "item", i), kDbOk) << lastError();
    }
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk);
    m_db.exec("CREATE TABLE copies (code char(15) NOT NULL PRIMARY KEY)");

    const std::int16_t loop =
        declare("P5", 0, "SELECT [code] FROM [items] WITH (NOLOCK) ORDER BY [code] ");
    VX_DB_Set_StmtFetchSize(loop, 100);
    VX_DB_BindColCharEx(loop, 1, 0, 15, 0);
    const std::int16_t copy = declare("P6", 1, "INSERT INTO [copies] ([code]) VALUES (?)");
    VX_DB_BindParmCharEx(copy, 1, 3, 1, 1, 0, 15, 0);

    int read = 0;
    std::string last;
    for (std::int16_t rc = VX_DB_StmtFetchFirst(loop); rc != kDbNoRow;
         rc = VX_DB_StmtFetchNext(loop)) {
        ASSERT_EQ(rc, kDbOk) << lastError();
        std::string code;
        std::int32_t indicator = 0;
        VX_DB_GetColStr(loop, 1, code, indicator);
        // `last` starts empty, which sorts before every code. Each code must sort after the one
        // before, so a commit that restarted or repeated the read would fail here.
        EXPECT_LT(last, code);
        last = code;
        VX_DB_SetStr(copy, 1, code, 15, 0);
        ASSERT_EQ(VX_DB_StmtExecute(copy), kDbOk) << lastError();
        // A commit inside the loop, while the read still has rows left to fetch.
        ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk) << lastError();
        ++read;
    }
    EXPECT_EQ(read, 250);
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM copies"), "250");
}

// A missing table fails at the first fetch with 208, and the text names the table.
TEST_P(LibraryTest, FailuresCarryTheDatabasesTextAndSqlServerNumbers) {
    const std::int16_t missing = declare("P3", 2, "SELECT [x] FROM [no_such_table] WITH (NOLOCK)");
    EXPECT_EQ(VX_DB_StmtFetchFirst(missing), kDbFailed);
    std::string text1, text2;
    std::int32_t native = 0;
    VX_DB_GetFirstConnError(m_conn, 512, text1, 512, text2, native);
    EXPECT_EQ(native, 208);
    EXPECT_NE(text1.find("no_such_table"), std::string::npos) << text1;
    // Skipped when the password is empty, because find("") always answers 0 and the check would
    // fail.
    if (!m_db.source().password.empty()) {
        EXPECT_EQ((text1 + text2).find(m_db.source().password), std::string::npos);
    }

    const std::int16_t none = declare("P4", 2, "SELECT [code] FROM [items] WHERE [code] = 'zz'");
    // A query that matches nothing answers kDbNoRow, not kDbFailed.
    EXPECT_EQ(VX_DB_StmtFetchFirst(none), kDbNoRow);
}

TEST_P(LibraryTest, ReopeningKeepsTheDeclarations) {
    const std::int16_t ins = declareInsert();
    ASSERT_EQ(insert(ins, "C1", "before", 1), kDbOk) << lastError();
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk);
    std::int16_t id = -1;
    // Asked for in lower case, the id is still that of "LibTest", so connection names are matched
    // regardless of case.
    ASSERT_EQ(VX_DB_GetConnId("libtest", id), kDbOk);
    EXPECT_EQ(id, m_conn);
    ASSERT_EQ(VX_DB_CloseConnection(id), kDbOk);
    // After the close and reopen, the same handle must still hold P1 with its bound parameters, as
    // the insert of C2 shows.
    ASSERT_EQ(VX_DB_OpenConnection(id), kDbOk) << lastError();
    std::int16_t found = -1;
    ASSERT_NE(VX_DB_StmtIsDef(m_conn, "P1", found), 0);
    ASSERT_EQ(insert(found, "C2", "after", 1), kDbOk) << lastError();
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk);
    EXPECT_EQ(m_db.scalar("SELECT COUNT(*) FROM items"), "2");
    // An undeclared name answers nonzero.
    EXPECT_NE(VX_DB_GetConnId("unknown", id), 0);
}

// The open connection says where it points, by the source its settings resolved to, and never
// with the password; a closed one says nothing.
TEST_P(LibraryTest, AnOpenConnectionSaysWhereItPoints) {
    const DataSource& source = m_db.source();
    EXPECT_EQ(connectionDescription(m_conn), describeDataSource("LibTest", source));
    // Any backend other than SQLite and PostgreSQL goes through ODBC, hence the last branch.
    const char* driver = GetParam() == Backend::Sqlite     ? "(SQLite file "
                         : GetParam() == Backend::Postgres ? "(PostgreSQL database "
                                                           : "(ODBC ";
    EXPECT_NE(connectionDescription(m_conn).find(driver), std::string::npos)
        << connectionDescription(m_conn);
    // Checked only for a non-empty password, since an empty one would be "found" at position 0.
    if (!source.password.empty()) {
        EXPECT_EQ(connectionDescription(m_conn).find(source.password), std::string::npos);
    }
    ASSERT_EQ(VX_DB_CloseConnection(m_conn), kDbOk);
    EXPECT_EQ(connectionDescription(m_conn), "");
}

// Lengths count characters, as the program's fixed-length texts do: an accented value that fills
// its column is neither cut when read nor when written.
TEST_P(LibraryTest, TextLengthsCountCharactersNotBytes) {
    const std::int16_t ins = declareInsert();
    // This text fills the name's 40 columns exactly, so any cut would drop its last characters.
    const std::string full = "AÇÃO DE ESTOQUE ÚNICO E COMPLETO: ÓTIMO";  // 40 characters
    const std::string code = "ÇÕES";
    ASSERT_EQ(insert(ins, code, full, 1), kDbOk) << lastError();
    const std::string blankName = "   ";
    // Only code and name are reset. The other four parameters keep the values the previous insert
    // gave them.
    VX_DB_SetStr(ins, 1, "Z", 1, 0);
    VX_DB_SetStr(ins, 2, blankName, 0, 0);  // length 0: an empty text
    ASSERT_EQ(VX_DB_StmtExecute(ins), kDbOk) << lastError();
    ASSERT_EQ(VX_DB_ConnCommit(m_conn), kDbOk) << lastError();

    const std::int16_t sel =
        declare("P7", 2, "SELECT [code], [name] FROM [items] WITH (NOLOCK) WHERE [code] = ?");
    // Column 1 is read 4 wide, which "ÇÕES" fills. A byte count would cut it in the middle of a
    // character.
    VX_DB_BindColCharEx(sel, 1, 0, 4, 0);
    VX_DB_BindColCharEx(sel, 2, 0, 40, 0);
    VX_DB_BindParmCharEx(sel, 1, 3, 1, 1, 0, 15, 0);
    // "ÇÕESXX" with length 4 must find the same row as "ÇÕES": only the first `length` characters
    // form the key. "Z" finds the row whose name was stored empty.
    struct Case {
        const char* code;
        std::int32_t length;  // given with the key
        const char* name;
    } const cases[] = {
        {"ÇÕES", 4, "AÇÃO DE ESTOQUE ÚNICO E COMPLETO: ÓTIMO"},
        {"ÇÕESXX", 4, "AÇÃO DE ESTOQUE ÚNICO E COMPLETO: ÓTIMO"},
        {"Z", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        VX_DB_SetStr(sel, 1, c.code, c.length, 0);
        ASSERT_EQ(VX_DB_StmtFetchFirst(sel), kDbOk) << lastError();
        std::string text;
        std::int32_t indicator = 0;
        EXPECT_EQ(VX_DB_GetColStr(sel, 1, text, indicator), kDbOk);
        // Compares up to the first blank, or the whole text when there is none, because find then
        // answers npos and substr keeps everything.
        EXPECT_EQ(text.substr(0, text.find(' ')), c.code[0] == 'Z' ? "Z" : code);
        EXPECT_EQ(VX_DB_GetColStr(sel, 2, text, indicator), kDbOk);
        EXPECT_EQ(text, c.name);
        // Releases the result before the next case runs the same statement with a new key.
        VX_DB_SetClosable(sel);
    }
}

// The error record follows the latest call. It holds 2627 after the failed duplicate, 0 after the
// next success, and after the failed duplicate followed by a failed declaration, it describes the
// declaration.
TEST_P(LibraryTest, TheFailureRecordDescribesTheLastCall) {
    const std::int16_t ins = declareInsert();
    ASSERT_EQ(insert(ins, "D1", "first", 1), kDbOk) << lastError();
    EXPECT_EQ(insert(ins, "D1", "again", 1), kDbFailed);
    EXPECT_EQ(lastNative(), 2627);
    ASSERT_EQ(insert(ins, "D2", "second", 1), kDbOk) << lastError();
    // A success leaves no failure behind for a later call to be taken for.
    EXPECT_EQ(lastNative(), 0);

    std::int16_t stmt = -1;
    EXPECT_EQ(insert(ins, "D1", "again", 1), kDbFailed);
    EXPECT_EQ(VX_DB_Declare_StmtEx(m_conn, "LIBTEST", "P8", "", 7, stmt), kDbFailed);
    EXPECT_NE(lastNative(), 2627);
}

// The buffer starts as 24 blanks. What comes back must be at least 19 characters laid out as
// YYYY-MM-DD HH:MM:SS, with '-' at index 4, a blank at 10 and ':' at 13.
TEST_P(LibraryTest, ServerClockComesAsText) {
    std::string buffer(24, ' ');
    ASSERT_EQ(VX_DB_GetSvrDateTime(m_conn, buffer), kDbOk) << lastError();
    ASSERT_GE(buffer.size(), 19u);
    EXPECT_EQ(buffer[4], '-');
    EXPECT_EQ(buffer[10], ' ');
    EXPECT_EQ(buffer[13], ':');
}

// One instantiation of every LibraryTest for each backend allBackends lists, named by
// BackendParamName.
INSTANTIATE_TEST_SUITE_P(Backends, LibraryTest, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

// Has no fixture, so it calls Init and End itself. Undeclared names and the never-issued handle
// 999 fail. A user id set on "Named" is read back through "named", again regardless of case.
TEST(Library, CallsOnUnknownNamesAndHandlesFail) {
    std::int16_t version = 1, handle = -1;
    VX_DB_Init(version);
    EXPECT_EQ(VX_DB_ConnSetDSName("nobody", "x"), kDbFailed);
    EXPECT_EQ(VX_DB_Connect("nobody", handle), kDbFailed);
    EXPECT_EQ(VX_DB_StmtExecute(999), kDbFailed);
    EXPECT_EQ(VX_DB_ConnCommit(999), kDbFailed);
    ASSERT_EQ(VX_DB_Declare_Conn("Named", 1), kDbOk);
    ASSERT_EQ(VX_DB_ConnSetUserId("Named", "sa"), kDbOk);
    std::string user;
    ASSERT_EQ(VX_DB_ConnGetUserId("named", user), kDbOk);
    EXPECT_EQ(user, "sa");
    VX_DB_End();
}

}  // namespace
}  // namespace vx::platform::dblib
