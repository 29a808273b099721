// Translation of the program's SQL Server-dialect statements for each database.
#include "platform/dblib/dialect.h"

#include <gtest/gtest.h>

namespace vx::platform::dblib {
namespace {

// One translation: the statement as the program writes it, the target dialect, how parameters are
// marked, and the exact text expected.
struct Case {
    const char* name;
    const char* text;
    Dialect dialect;
    Placeholders placeholders;
    const char* expected;
};

TEST(TranslateStatement, RewritesTheProgramsForms) {
    // For PostgreSQL and SQLite, brackets become double quotes and bracketed names are
    // lower-cased, so dserEst becomes dserest while the unbracketed T1 stays. WITH (NOLOCK) is
    // dropped, and WITH (UPDLOCK) becomes a trailing FOR UPDATE on PostgreSQL and is dropped on
    // SQLite. convert(int, 0) becomes 0, and the style-112 date '17530101' becomes DATE
    // '1753-01-01' or '1753-01-01'. EXECUTE GRAVASESSAO becomes a CALL or an insert into
    // gravasessao_calls. Text inside quotes, doubled quotes included, is never touched, and
    // SqlServer gets the statement as written.
    const Case cases[] = {
        {"pg catalogue",
         "SELECT [mpronome], [mprocod] FROM [MPRO] WITH (NOLOCK) ORDER BY [mprocod] ",
         Dialect::PostgreSql, Placeholders::Numbered,
         R"(SELECT "mpronome", "mprocod" FROM "mpro" ORDER BY "mprocod" )"},
        {"pg update lock",
         "SELECT [dserpar], [dserEst] FROM [DSER] WITH (UPDLOCK) WHERE [dserEst] = ? AND [dserpar] "
         "= ? ",
         Dialect::PostgreSql, Placeholders::Numbered,
         R"(SELECT "dserpar", "dserest" FROM "dser" WHERE "dserest" = $1 AND "dserpar" = $2 FOR UPDATE)"},
        {"sqlite update lock", "SELECT [a] FROM [T] WITH (UPDLOCK) WHERE [a] = ? ", Dialect::Sqlite,
         Placeholders::Question, R"(SELECT "a" FROM "t" WHERE "a" = ? )"},
        {"pg constants",
         "INSERT INTO [X] ([a], [b], [c]) VALUES (?, convert(int, 0), convert( DATETIME, "
         "'17530101', 112 ))",
         Dialect::PostgreSql, Placeholders::Numbered,
         R"(INSERT INTO "x" ("a", "b", "c") VALUES ($1, 0, DATE '1753-01-01'))"},
        {"sqlite constants", "VALUES (convert(int, 0), convert( DATETIME, '17530101', 112 ), '')",
         Dialect::Sqlite, Placeholders::Question, "VALUES (0, '1753-01-01', '')"},
        {"pg join in parentheses",
         "FROM ([MEST] T1 WITH (NOLOCK) INNER JOIN [MDEP] T2 WITH (NOLOCK) ON T2.[destcod] = "
         "T1.[destcod])",
         Dialect::PostgreSql, Placeholders::Numbered,
         R"(FROM ("mest" T1 INNER JOIN "mdep" T2 ON T2."destcod" = T1."destcod"))"},
        {"literals untouched",
         "SELECT '[a] ? WITH (NOLOCK) convert(int, 0)', [b] FROM [T] WHERE [c] = ?",
         Dialect::PostgreSql, Placeholders::Numbered,
         R"(SELECT '[a] ? WITH (NOLOCK) convert(int, 0)', "b" FROM "t" WHERE "c" = $1)"},
        {"quotes inside literals", "SELECT 'it''s ?' , ? FROM [T]", Dialect::PostgreSql,
         Placeholders::Numbered, R"(SELECT 'it''s ?' , $1 FROM "t")"},
        {"sql server as written", "SELECT [a] FROM [T] WITH (NOLOCK) WHERE [a] = convert(int, 0)",
         Dialect::SqlServer, Placeholders::Question,
         "SELECT [a] FROM [T] WITH (NOLOCK) WHERE [a] = convert(int, 0)"},
        {"odbc to postgresql keeps question marks", "UPDATE [T] SET [a]=?  WHERE [b] = ?",
         Dialect::PostgreSql, Placeholders::Question, R"(UPDATE "t" SET "a"=?  WHERE "b" = ?)"},
        {"pg procedure call", "EXECUTE GRAVASESSAO '0123456789ABCDEF0123456789ABCDEF'",
         Dialect::PostgreSql, Placeholders::Numbered,
         "CALL gravasessao('0123456789ABCDEF0123456789ABCDEF')"},
        {"sqlite procedure call", "EXECUTE GRAVASESSAO 'AB'", Dialect::Sqlite,
         Placeholders::Question, "INSERT INTO gravasessao_calls (token) VALUES ('AB')"},
        {"sql server procedure call", "EXECUTE GRAVASESSAO 'AB'", Dialect::SqlServer,
         Placeholders::Question, "EXECUTE GRAVASESSAO 'AB'"},
        {"convert inside a longer name is a name", "SELECT myconvert(int, 0)", Dialect::Sqlite,
         Placeholders::Question, "SELECT myconvert(int, 0)"},
    };
    // Numbered placeholders replace each ? outside quotes in order, $1 then $2. Question leaves
    // them as they are, even for PostgreSQL reached through ODBC.
    for (const Case& c : cases) {
        EXPECT_EQ(translateStatement(c.text, c.dialect, c.placeholders).text, c.expected) << c.name;
    }
}

TEST(TranslateStatement, ReportsParametersLocksRowsAndCalls) {
    // The ? inside '?' is text, so only two parameters are counted. locksRows stays true on SQLite
    // even though the UPDLOCK hint is removed from its text.
    const auto locking = translateStatement(
        "SELECT [a] FROM [T] WITH (UPDLOCK) WHERE [a] = ? AND [b] = '?' AND [c] = ?",
        Dialect::Sqlite, Placeholders::Question);
    EXPECT_EQ(locking.parameterCount, 2);
    EXPECT_TRUE(locking.locksRows);
    EXPECT_TRUE(locking.returnsRows);
    EXPECT_FALSE(locking.isProcedureCall);

    // NOLOCK is dropped without marking the statement as locking rows.
    const auto reading = translateStatement("SELECT [a] FROM [T] WITH (NOLOCK)",
                                            Dialect::PostgreSql, Placeholders::Numbered);
    EXPECT_FALSE(reading.locksRows);
    EXPECT_TRUE(reading.returnsRows);

    // A DELETE is reported as returning no rows, with its one parameter counted.
    const auto writing = translateStatement("DELETE FROM [DUSR]  WHERE [dusrcod] = ?",
                                            Dialect::PostgreSql, Placeholders::Numbered);
    EXPECT_FALSE(writing.returnsRows);
    EXPECT_EQ(writing.parameterCount, 1);

    // A procedure call is flagged as one and reported as returning no rows; on SQLite its text
    // becomes an INSERT.
    const auto call =
        translateStatement("EXECUTE GRAVASESSAO 'X'", Dialect::Sqlite, Placeholders::Question);
    EXPECT_TRUE(call.isProcedureCall);
    EXPECT_FALSE(call.returnsRows);
}

}  // namespace
}  // namespace vx::platform::dblib
