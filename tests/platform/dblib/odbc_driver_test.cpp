// What is the ODBC driver's own, against the test PostgreSQL server reached through psqlODBC:
// the dialect asked of the server, integer parameters converted before they are sent, the server
// cursor of held reads, cells of every column type, a fixed-length key looked up through its
// index, the connection string, a DSN read from an odbc.ini and refused connections. What every
// driver does is in driver_contract_test.cpp.
#include "platform/dblib/odbc/odbc_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dblib/driver_test_helpers.h"
#include "platform/dblib/drivers.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::TestDatabase;

// Through psqlODBC the server is PostgreSQL, so the dialect the connection learns from the server
// must be PostgreSql, not one fixed for ODBC.
TEST(OdbcDriver, AsksTheServerForItsDialect) {
    TestDatabase db(Backend::Odbc, false);
    auto connection = openOdbcConnection(db.source());
    EXPECT_EQ(connection->dialect(), Dialect::PostgreSql);
}

// The small column is smallint, bound as Int16. 40000 is above its 32767 maximum and must fail as
// kOverflow. "12a" must fail as kConversion. Both must fail in the driver, which names the
// parameter in detail(), before anything reaches the server.
TEST(OdbcDriver, ConvertsIntegerParametersBeforeSendingThem) {
    TestDatabase db(Backend::Odbc, false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY, small smallint); INSERT INTO t (k) VALUES (1)");
    struct Case {
        const char* name;
        ParamValue value;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        {"value out of the parameter's range", std::int64_t{40000}, native::kOverflow},
        {"text that is no integer", std::string("12a"), native::kConversion},
    };
    auto connection = openOdbcConnection(db.source());
    auto update = prepareNative(*connection, "UPDATE t SET small = ? WHERE k = 1",
                                StatementKind::Write, {ParamSpec{ParamType::Int16}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Must throw DbFailure. A normal return reaches ADD_FAILURE.
            update->execute({c.value});
            ADD_FAILURE() << "no failure";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), c.code) << failure.message();
            EXPECT_EQ(failure.detail(), "ODBC parameter 1");
            EXPECT_FALSE(failure.message().empty());
        }
    }
    // A text that holds an integer is one.
    auto insert = prepareNative(*connection, "INSERT INTO t (k) VALUES (?)", StatementKind::Write,
                                {ParamSpec{ParamType::Int16}});
    // Blanks around the digits are accepted, so " 7 " inserts the key 7 next to the 1 inserted
    // during setup.
    insert->execute({std::string(" 7 ")});
    connection->commit();
    EXPECT_EQ(db.query("SELECT k FROM t ORDER BY k"),
              (std::vector<std::vector<std::string>>{{"1"}, {"7"}}));
}

// The codes run from 000000000000001 to 000000000000300, so the parameter selects all 300 rows.
// With a fetch size of 100, the 150th row is in the second block, and at that point a second
// session looks for the driver's cursor fetch in pg_stat_activity.
TEST(OdbcDriver, HeldReadComesFromAServerCursorInBlocksOfTheFetchSize) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE items (id int PRIMARY KEY, code char(15) NOT NULL);"
        "INSERT INTO items SELECT g, lpad(g::text, 15, '0') FROM generate_series(1, 300) g");
    auto connection = openOdbcConnection(db.source());
    auto read = prepareNative(*connection, "SELECT id, code FROM items WHERE code >= ? ORDER BY id",
                              StatementKind::HeldRead, {textParam(ParamType::FixedChar, 15)}, 100);
    read->execute({std::string("000000000000001")});
    Row row;
    int rows = 0;
    std::string cursorQuery;
    while (read->next(row)) {
        if (++rows == 150) {  // in the second block
            // pid <> pg_backend_pid() leaves out this lookup's own session, whose query text also
            // contains "fetch ".
            cursorQuery = db.scalar(
                "SELECT query FROM pg_stat_activity WHERE datname = current_database() AND "
                "pid <> pg_backend_pid() AND query LIKE '%fetch %'");
        }
    }
    // Finding "fetch 100 in " shows the rows came from a server cursor in blocks of the fetch
    // size, not all at once.
    EXPECT_NE(cursorQuery.find("fetch 100 in "), std::string::npos) << cursorQuery;
    EXPECT_EQ(rows, 300);
    // After the loop, `row` still holds the last row read, the one with the highest id.
    EXPECT_EQ(std::get<std::string>(row[1]), "000000000000300");
}

// Each column type comes back as its own cell type: timestamp(0) as text to the second, bigint as
// int64 and float8 as double.
TEST(OdbcDriver, ReadsCellsOfEveryColumnType) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE v (k smallint, stamp timestamp(0) DEFAULT '2024-02-29 13:05:09',"
        " big bigint DEFAULT 1, ratio float8 DEFAULT 0.5);"
        "INSERT INTO v (k) VALUES (1)");
    auto connection = openOdbcConnection(db.source());
    auto select =
        prepareNative(*connection, "SELECT stamp, big, ratio FROM v", StatementKind::MultiRead);
    EXPECT_EQ(readAll(*select),
              (std::vector<Row>{{std::string("2024-02-29 13:05:09"), std::int64_t{1}, 0.5}}));

    // A text longer than one read of the driver comes whole.
    auto longText =
        prepareNative(*connection, "SELECT repeat('ação', 700)", StatementKind::SingleRead);
    std::string expected;
    // 700 copies of the 4-character "ação" make 2800 characters.
    for (int i = 0; i < 700; ++i)
        expected += "ação";
    EXPECT_EQ(readAll(*longText), (std::vector<Row>{{expected}}));
}

// With 20000 analyzed rows, the planner picks the primary key index only if the parameter is
// compared as char(15). The plan is read first, then the lookup itself must return n = 42.
TEST(OdbcDriver, FixedCharKeyIsLookedUpThroughItsIndex) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE big (k char(15) PRIMARY KEY, n int);"
        "INSERT INTO big SELECT lpad(g::text, 15, '0'), g FROM generate_series(1, 20000) g;"
        "ANALYZE big");
    auto connection = openOdbcConnection(db.source());
    auto explain = prepareNative(*connection, "EXPLAIN SELECT n FROM big WHERE k = ?",
                                 StatementKind::MultiRead, {textParam(ParamType::FixedChar, 15)});
    const std::string plan = planOf(*explain, {std::string("000000000000042")});
    EXPECT_NE(plan.find("Index Scan using big_pkey"), std::string::npos) << plan;

    auto lookUp = prepareNative(*connection, "SELECT n FROM big WHERE k = ?",
                                StatementKind::SingleRead, {textParam(ParamType::FixedChar, 15)});
    EXPECT_EQ(readAll(*lookUp, {std::string("000000000000042")}),
              (std::vector<Row>{{std::int64_t{42}}}));
}

// A user or password holding ';', braces or edge blanks is wrapped in braces, with each '}'
// doubled, so "p;w{d}" becomes {p;w{d}}}. A given connection string is kept and gets a ';'
// appended. An empty password adds no PWD.
TEST(OdbcDriver, BuildsConnectionStrings) {
    struct Case {
        DataSource source;
        std::string expected;
    };
    DataSource dsn;
    dsn.dsn = "Estoque";
    DataSource account = dsn;
    account.user = "sa";
    account.password = "p;w{d}";
    DataSource given;
    given.connectionString = "Driver={PostgreSQL Unicode};Database=x";
    given.user = " padded ";
    const std::vector<Case> cases = {
        {dsn, "DSN=Estoque;"},
        {account, "DSN=Estoque;UID=sa;PWD={p;w{d}}};"},
        {given, "Driver={PostgreSQL Unicode};Database=x;UID={ padded };"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(odbcConnectionString(c.source), c.expected);
    }
}

TEST(OdbcDriver, ConnectsToADsnOfTheUsersOdbcIni) {
    TestDatabase db(Backend::Odbc, false);
    // The odbc.ini is written to a temporary directory and named through ODBCINI, so the DSN is
    // read from that file only.
    test::TempDir dir;
    // unixODBC keeps what it read of a DSN for 20 seconds, whatever file ODBCINI names: a DSN
    // named after this run's database keeps a later run in the process off this one's.
    const std::string dsn = db.databaseName();
    const std::string ini = "[" + dsn + "]\n" +
                            "Driver=PostgreSQL Unicode\n"
                            "Servername=" +
                            std::getenv("VX_TEST_PG_HOST") +
                            "\nPort=" + std::getenv("VX_TEST_PG_PORT") + "\nDatabase=" + dsn + "\n";
    // ODBCINI points at the written file for the rest of this test.
    test::ScopedEnv odbcIni("ODBCINI", dir.write("odbc.ini", ini).c_str());
    DataSource source;
    source.dsn = dsn;
    source.user = TestDatabase::serverUser();
    source.password = TestDatabase::serverPassword();
    auto connection = openOdbcConnection(source);
    EXPECT_EQ(connection->dialect(), Dialect::PostgreSql);
    auto select =
        prepareNative(*connection, "SELECT current_database()", StatementKind::SingleRead);
    EXPECT_EQ(readAll(*select), (std::vector<Row>{{db.databaseName()}}));
}

// Each refused connection must carry its native code and the driver's cause. The message must
// contain neither the wrong password nor "PWD", so the connection string is never echoed back.
// unknownDsn carries the password so this holds even when no server is reached.
TEST(OdbcDriver, MapsConnectionFailures) {
    TestDatabase db(Backend::Odbc, false);
    const std::string wrongPassword = "not-the-password-42";
    DataSource badPassword = db.source();
    badPassword.password = wrongPassword;
    DataSource missingDatabase = db.source();
    // Appended after the source's own keys, so this Database= names a database that does not
    // exist.
    missingDatabase.connectionString += "Database=" + db.databaseName() + "_missing;";
    DataSource unknownDsn;
    unknownDsn.dsn = "no_such_dsn_here";
    unknownDsn.password = wrongPassword;
    DataSource closedPort = db.source();
    closedPort.connectionString += "Port=1;";
    // An empty DataSource, with neither DSN nor connection string.
    DataSource nothing;
    struct Case {
        const char* name;
        DataSource source;
        std::int32_t code;
        const char* messagePart;
    };
    const std::vector<Case> cases = {
        {"wrong password", badPassword, native::kLoginFailed, "password authentication failed"},
        {"missing database", missingDatabase, native::kCannotOpenDatabase, "does not exist"},
        {"unknown DSN", unknownDsn, native::kConnectionFailure, "Data source name not found"},
        {"closed port", closedPort, native::kConnectionFailure, "port 1"},
        {"no source", nothing, native::kConnectionFailure, "no ODBC data source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            openOdbcConnection(c.source);
            ADD_FAILURE() << "connected";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), c.code) << failure.message();
            EXPECT_NE(failure.message().find(c.messagePart), std::string::npos)
                << failure.message();
            EXPECT_EQ(failure.message().find(wrongPassword), std::string::npos);
            EXPECT_EQ(failure.message().find("PWD"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vx::platform::dblib
