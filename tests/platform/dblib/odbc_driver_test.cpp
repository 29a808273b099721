// The ODBC driver against the test PostgreSQL server reached through psqlODBC: dialect,
// statement-level atomicity, failure mapping, row-lock time-outs, held reads across commits,
// parameter types and cells, the connection string and a DSN read from an odbc.ini.
#include "platform/dblib/odbc/odbc_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/dblib/driver_test_helpers.h"
#include "platform/dblib/drivers.h"
#include "platform/dblib/sql_state.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::LockHolder;
using test::TestDatabase;

TranslatedStatement odbcStatement(const std::string& text) {
    TranslatedStatement statement;
    statement.text = text;
    statement.parameterCount = static_cast<int>(std::count(text.begin(), text.end(), '?'));
    statement.returnsRows = text.rfind("SELECT", 0) == 0 || text.rfind("EXPLAIN", 0) == 0;
    statement.locksRows = text.find("FOR UPDATE") != std::string::npos;
    statement.isProcedureCall = text.rfind("CALL", 0) == 0;
    return statement;
}

ParamSpec binding(ParamType type, int length = 0, int precision = 0, int scale = 0) {
    ParamSpec result;
    result.type = type;
    result.length = length;
    result.precision = precision;
    result.scale = scale;
    return result;
}

std::unique_ptr<DriverStatement> prepare(DriverConnection& connection, const std::string& text,
                                         StatementKind kind, std::vector<ParamSpec> params = {},
                                         int fetchSize = 100) {
    return connection.prepare(odbcStatement(text), kind, params, fetchSize);
}

TEST(OdbcDriver, AsksTheServerForItsDialect) {
    TestDatabase db(Backend::Odbc, false);
    auto connection = openOdbcConnection(db.source());
    EXPECT_EQ(connection->dialect(), Dialect::PostgreSql);
}

TEST(OdbcDriver, FailedStatementUndoesOnlyItself) {
    // The second source asks psqlODBC to roll back whole transactions; the driver overrides it.
    TestDatabase db(Backend::Odbc, false);
    DataSource transactionLevel = db.source();
    transactionLevel.connectionString += "Protocol=7.4-1;";
    for (const DataSource& source : {db.source(), transactionLevel}) {
        SCOPED_TRACE(source.connectionString);
        db.exec("DROP TABLE IF EXISTS t; CREATE TABLE t (k int PRIMARY KEY, v varchar(20))");
        auto connection = openOdbcConnection(source);
        auto insert =
            prepare(*connection, "INSERT INTO t (k, v) VALUES (?, ?)", StatementKind::Write,
                    {binding(ParamType::Int32), binding(ParamType::VarChar, 20)});
        insert->execute({std::int64_t{1}, std::string("one")});
        try {
            insert->execute({std::int64_t{1}, std::string("again")});
            ADD_FAILURE() << "the duplicate was accepted";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), native::kDuplicateKey);
        }
        insert->execute({std::int64_t{2}, std::string("two")});
        connection->commit();
        EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k"),
                  (std::vector<std::vector<std::string>>{{"1", "one"}, {"2", "two"}}));
    }
}

TEST(OdbcDriver, MapsFailuresToSqlServerNumbers) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE parent (id int PRIMARY KEY);"
        "CREATE TABLE t (k int PRIMARY KEY, small smallint, short varchar(3) NOT NULL DEFAULT '',"
        " parent int REFERENCES parent (id));"
        "INSERT INTO parent VALUES (1); INSERT INTO t (k) VALUES (1)");
    struct Case {
        const char* name;
        const char* sql;
        std::vector<ParamSpec> params;
        std::vector<ParamValue> values;
        std::int32_t code;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"duplicate key",
         "INSERT INTO t (k) VALUES (?)",
         {binding(ParamType::Int32)},
         {std::int64_t{1}},
         native::kDuplicateKey,
         "SQLSTATE 23505"},
        {"foreign key",
         "INSERT INTO t (k, parent) VALUES (2, ?)",
         {binding(ParamType::Int32)},
         {std::int64_t{99}},
         native::kForeignKey,
         "SQLSTATE 23503"},
        {"not null",
         "INSERT INTO t (k, short) VALUES (3, ?)",
         {binding(ParamType::VarChar, 3)},
         {std::monostate{}},
         native::kNotNull,
         "SQLSTATE 23502"},
        {"missing table",
         "SELECT x FROM nowhere",
         {},
         {},
         native::kMissingObject,
         "SQLSTATE 42P01"},
        {"missing column",
         "SELECT nothing FROM t",
         {},
         {},
         native::kMissingColumn,
         "SQLSTATE 42703"},
        {"syntax", "SELEC k FROM t", {}, {}, native::kSyntax, "SQLSTATE 42601"},
        {"text too long",
         "UPDATE t SET short = ? WHERE k = 1",
         {binding(ParamType::VarChar, 10)},
         {std::string("abcdef")},
         native::kTruncation,
         "SQLSTATE 22001"},
        {"overflow",
         "UPDATE t SET small = ? WHERE k = 1",
         {binding(ParamType::Int32)},
         {std::int64_t{70000}},
         native::kOverflow,
         "SQLSTATE 22003"},
        {"conversion",
         "UPDATE t SET small = ? WHERE k = 1",
         {binding(ParamType::VarChar, 10)},
         {std::string("abc")},
         native::kConversion,
         "SQLSTATE 22P02"},
        {"value out of the parameter's range",
         "UPDATE t SET small = ? WHERE k = 1",
         {binding(ParamType::Int16)},
         {std::int64_t{40000}},
         native::kOverflow,
         "ODBC parameter 1"},
        {"text that is no integer",
         "UPDATE t SET small = ? WHERE k = 1",
         {binding(ParamType::Int16)},
         {std::string("12a")},
         native::kConversion,
         "ODBC parameter 1"},
    };
    auto connection = openOdbcConnection(db.source());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto statement = prepare(*connection, c.sql, StatementKind::Write, c.params);
        try {
            statement->execute(c.values);
            ADD_FAILURE() << "no failure";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), c.code) << failure.message();
            EXPECT_EQ(failure.detail(), c.detail);
            EXPECT_FALSE(failure.message().empty());
        }
    }
    // Every failure undid only itself.
    auto insert = prepare(*connection, "INSERT INTO t (k) VALUES (?)", StatementKind::Write,
                          {binding(ParamType::Int16)});
    insert->execute({std::string(" 7 ")});
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT string_agg(k::text, ',' ORDER BY k) FROM t"), "1,7");
}

TEST(OdbcDriver, MapsSqlStatesOfOtherDatabases) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"23505", native::kDuplicateKey},
        {"23503", native::kForeignKey},
        {"23502", native::kNotNull},
        {"42P01", native::kMissingObject},
        {"42703", native::kMissingColumn},
        {"42601", native::kSyntax},
        {"55P03", native::kLockTimeout},
        {"40P01", native::kDeadlock},
        {"22001", native::kTruncation},
        {"22003", native::kOverflow},
        {"22P02", native::kConversion},
        {"08006", native::kConnectionFailure},
        {"08S01", native::kConnectionFailure},
        {"28P01", native::kLoginFailed},
        {"3D000", native::kCannotOpenDatabase},
        {"42S02", native::kMissingObject},
        {"42S22", native::kMissingColumn},
        {"HYT00", native::kLockTimeout},
        {"23000", native::kDuplicateKey},
        {"XX000", native::kGeneric},
        {"", native::kGeneric},
    };
    for (const auto& [state, code] : cases) {
        EXPECT_EQ(nativeCodeForSqlState(state), code) << state;
    }
}

TEST(OdbcDriver, LockedRowFailsWith1222UntilReleased) {
    TestDatabase db(Backend::Odbc, false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY, v int); INSERT INTO t VALUES (1, 0)");
    DataSource source = db.source();
    source.lockTimeoutMs = 200;
    auto connection = openOdbcConnection(source);
    auto update = prepare(*connection, "UPDATE t SET v = ? WHERE k = 1", StatementKind::Write,
                          {binding(ParamType::Int32)});
    LockHolder holder(db, "UPDATE t SET v = 5 WHERE k = 1");
    try {
        update->execute({std::int64_t{9}});
        FAIL() << "the locked row was updated";
    } catch (const DbFailure& failure) {
        EXPECT_EQ(failure.nativeCode(), native::kLockTimeout);
        EXPECT_EQ(failure.detail(), "SQLSTATE 55P03");
    }
    holder.release();
    update->execute({std::int64_t{9}});
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT v FROM t"), "9");
}

TEST(OdbcDriver, HeldReadStreamsAcrossCommits) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE items (id int PRIMARY KEY, code char(15) NOT NULL);"
        "INSERT INTO items SELECT g, lpad(g::text, 15, '0') FROM generate_series(1, 3000) g;"
        "CREATE TABLE seen (id int PRIMARY KEY);"
        "CREATE TABLE calls (token text);"
        "CREATE PROCEDURE note(token text) LANGUAGE sql AS $$ INSERT INTO calls VALUES ($1) $$");
    auto connection = openOdbcConnection(db.source());
    auto read = prepare(*connection, "SELECT id, code FROM items WHERE code >= ? ORDER BY id",
                        StatementKind::HeldRead, {binding(ParamType::FixedChar, 15)}, 100);
    auto insert = prepare(*connection, "INSERT INTO seen (id) VALUES (?)", StatementKind::Write,
                          {binding(ParamType::Int32)});
    // Kind 0 also calls procedures; the call belongs to the connection's transaction.
    auto call = prepare(*connection, "CALL note(?)", StatementKind::HeldRead,
                        {binding(ParamType::VarChar, 10)});

    read->execute({std::string("000000000000001")});
    Row row;
    std::int64_t expected = 1;
    std::string cursorQuery;
    std::string callsBeforeCommit;
    while (read->next(row)) {
        ASSERT_EQ(row.size(), 2u);
        ASSERT_EQ(std::get<std::int64_t>(row[0]), expected);
        insert->execute({row[0]});
        if (expected % 250 == 0)
            connection->commit();
        if (expected == 1500) {
            cursorQuery = db.scalar(
                "SELECT query FROM pg_stat_activity WHERE datname = current_database() AND "
                "pid <> pg_backend_pid() AND query LIKE '%fetch %'");
            call->execute({std::string("midway")});
            callsBeforeCommit = db.scalar("SELECT count(*) FROM calls");
        }
        ++expected;
    }
    EXPECT_EQ(expected, 3001);
    EXPECT_EQ(std::get<std::string>(row[1]), "000000000003000");
    // The rows come from a server cursor, a block of the fetch size at a time.
    EXPECT_NE(cursorQuery.find("fetch 100 in "), std::string::npos) << cursorQuery;
    EXPECT_EQ(callsBeforeCommit, "0");
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM seen"), "3000");
    EXPECT_EQ(db.scalar("SELECT token FROM calls"), "midway");
}

TEST(OdbcDriver, BindsEachParameterTypeAndReadsCells) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE v (k smallint, n int, q numeric(16,3), code char(5), name varchar(20),"
        " day date, stamp timestamp(0) DEFAULT '2024-02-29 13:05:09', big bigint DEFAULT 1,"
        " ratio float8 DEFAULT 0.5)");
    auto connection = openOdbcConnection(db.source());
    auto insert =
        prepare(*connection, "INSERT INTO v (k, n, q, code, name, day) VALUES (?, ?, ?, ?, ?, ?)",
                StatementKind::Write,
                {binding(ParamType::Int16), binding(ParamType::Int32),
                 binding(ParamType::Decimal, 0, 16, 3), binding(ParamType::FixedChar, 5),
                 binding(ParamType::VarChar, 20), binding(ParamType::Date)});
    insert->execute({std::int64_t{-7}, std::int64_t{123456}, 12.3456, std::string("ab"),
                     std::string("ação"), std::string("0001-01-01")});
    insert->execute({std::int64_t{8}, std::monostate{}, std::int64_t{5}, std::monostate{},
                     std::string(""), std::string("2024-02-29")});
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT q FROM v WHERE k = -7"), "12.346");
    EXPECT_EQ(db.scalar("SELECT day FROM v WHERE k = -7"), "0001-01-01");

    auto select =
        prepare(*connection, "SELECT k, n, q, code, name, day, stamp, big, ratio FROM v ORDER BY k",
                StatementKind::MultiRead);
    const std::vector<Row> rows = readAll(*select);
    ASSERT_EQ(rows.size(), 2u);
    const Row expectedFirst = {std::int64_t{-7},
                               std::int64_t{123456},
                               12.346,
                               std::string("ab   "),
                               std::string("ação"),
                               std::string("0001-01-01"),
                               std::string("2024-02-29 13:05:09"),
                               std::int64_t{1},
                               0.5};
    EXPECT_EQ(rows[0], expectedFirst);
    EXPECT_EQ(rows[1][1], Cell{});
    EXPECT_EQ(rows[1][2], Cell{5.0});
    EXPECT_EQ(rows[1][3], Cell{});
    EXPECT_EQ(rows[1][4], Cell{std::string()});
    EXPECT_EQ(rows[1][5], Cell{std::string("2024-02-29")});

    // A text longer than one read of the driver comes whole.
    auto longText = prepare(*connection, "SELECT repeat('ação', 700)", StatementKind::SingleRead);
    std::string expected;
    for (int i = 0; i < 700; ++i)
        expected += "ação";
    EXPECT_EQ(readAll(*longText), (std::vector<Row>{{expected}}));
}

TEST(OdbcDriver, FixedCharKeyIsLookedUpThroughItsIndex) {
    TestDatabase db(Backend::Odbc, false);
    db.exec(
        "CREATE TABLE big (k char(15) PRIMARY KEY, n int);"
        "INSERT INTO big SELECT lpad(g::text, 15, '0'), g FROM generate_series(1, 20000) g;"
        "ANALYZE big");
    auto connection = openOdbcConnection(db.source());
    auto explain = prepare(*connection, "EXPLAIN SELECT n FROM big WHERE k = ?",
                           StatementKind::MultiRead, {binding(ParamType::FixedChar, 15)});
    std::string plan;
    for (const Row& row : readAll(*explain, {std::string("000000000000042")})) {
        plan += std::get<std::string>(row[0]) + "\n";
    }
    EXPECT_NE(plan.find("Index Scan using big_pkey"), std::string::npos) << plan;

    auto lookUp = prepare(*connection, "SELECT n FROM big WHERE k = ?", StatementKind::SingleRead,
                          {binding(ParamType::FixedChar, 15)});
    EXPECT_EQ(readAll(*lookUp, {std::string("000000000000042")}),
              (std::vector<Row>{{std::int64_t{42}}}));
    // Trailing blanks of a char(n) value do not count.
    EXPECT_EQ(readAll(*lookUp, {std::string("000000000000043  ")}),
              (std::vector<Row>{{std::int64_t{43}}}));
}

TEST(OdbcDriver, RunsScriptsAndBulkLoads) {
    TestDatabase db(Backend::Odbc, false);
    auto connection = openOdbcConnection(db.source());
    connection->executeScript(
        "-- two tables;\n"
        "CREATE TABLE a (k int PRIMARY KEY, v varchar(10));\n"
        "\n"
        "CREATE TABLE b (k int)\n"
        "  ;\n");
    int next = 0;
    connection->bulkInsert("a", {"k", "v"}, [&](std::vector<ParamValue>& values) {
        if (next == 10005)
            return false;
        values = {std::int64_t{next},
                  next % 2 == 0 ? ParamValue{std::string("é")} : ParamValue{std::monostate{}}};
        ++next;
        return true;
    });
    EXPECT_EQ(db.scalar("SELECT count(*) FROM b"), "0");
    EXPECT_EQ(db.scalar("SELECT count(*) || ' ' || count(v) || ' ' || max(v) FROM a"),
              "10005 5003 é");
    EXPECT_THROW(connection->bulkInsert("a; DROP TABLE a", {"k"}, [](auto&) { return false; }),
                 DbFailure);
}

TEST(OdbcDriver, ReadsTheServerClock) {
    TestDatabase db(Backend::Odbc, false);
    auto connection = openOdbcConnection(db.source());
    EXPECT_TRUE(std::regex_match(connection->serverDateTime(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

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
    test::TempDir dir;
    // unixODBC keeps what it read of a DSN for 20 seconds, whatever file ODBCINI names: a DSN
    // named after this run's database keeps a later run in the process off this one's.
    const std::string dsn = db.databaseName();
    const std::string ini = "[" + dsn + "]\n" +
                            "Driver=PostgreSQL Unicode\n"
                            "Servername=" +
                            std::getenv("VX_TEST_PG_HOST") +
                            "\nPort=" + std::getenv("VX_TEST_PG_PORT") + "\nDatabase=" + dsn + "\n";
    test::ScopedEnv odbcIni("ODBCINI", dir.write("odbc.ini", ini).c_str());
    DataSource source;
    source.dsn = dsn;
    source.user = TestDatabase::serverUser();
    source.password = TestDatabase::serverPassword();
    auto connection = openOdbcConnection(source);
    EXPECT_EQ(connection->dialect(), Dialect::PostgreSql);
    auto select = prepare(*connection, "SELECT current_database()", StatementKind::SingleRead);
    EXPECT_EQ(readAll(*select), (std::vector<Row>{{db.databaseName()}}));
}

TEST(OdbcDriver, MapsConnectionFailures) {
    TestDatabase db(Backend::Odbc, false);
    const std::string wrongPassword = "not-the-password-42";
    DataSource badPassword = db.source();
    badPassword.password = wrongPassword;
    DataSource missingDatabase = db.source();
    missingDatabase.connectionString += "Database=" + db.databaseName() + "_missing;";
    DataSource unknownDsn;
    unknownDsn.dsn = "no_such_dsn_here";
    unknownDsn.password = wrongPassword;
    DataSource closedPort = db.source();
    closedPort.connectionString += "Port=1;";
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
