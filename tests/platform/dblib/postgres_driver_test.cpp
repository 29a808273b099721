// The PostgreSQL driver against the throwaway test server: statement-level atomicity, the
// mapping of failures, row-lock time-outs, held reads across commits, parameter types, cells,
// bulk loads and scripts.
#include "platform/dblib/postgresql/postgres_driver.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/dblib/driver_test_helpers.h"
#include "platform/dblib/drivers.h"
#include "platform/dblib/sql_state.h"
#include "support/test_databases.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::TestDatabase;

TranslatedStatement pgStatement(const std::string& text, int parameterCount = 0) {
    TranslatedStatement statement;
    statement.text = text;
    statement.parameterCount = parameterCount;
    statement.returnsRows = text.rfind("SELECT", 0) == 0;
    statement.locksRows = text.find("FOR UPDATE") != std::string::npos;
    statement.isProcedureCall = text.rfind("CALL", 0) == 0;
    return statement;
}

ParamSpec binding(ParamType type, int length = 0, int scale = 0) {
    ParamSpec result;
    result.type = type;
    result.length = length;
    result.scale = scale;
    result.precision = type == ParamType::Decimal ? 15 : 0;
    return result;
}

std::unique_ptr<DriverStatement> prepare(DriverConnection& connection, const std::string& text,
                                         StatementKind kind, std::vector<ParamSpec> params = {},
                                         int fetchSize = 100) {
    return connection.prepare(pgStatement(text, static_cast<int>(params.size())), kind, params,
                              fetchSize);
}

// Prepares and runs `text` once, throwing what the driver throws.
void run(DriverConnection& connection, const std::string& text, std::vector<ParamSpec> params = {},
         const std::vector<ParamValue>& values = {}) {
    auto statement = prepare(connection, text, StatementKind::Write, std::move(params));
    statement->execute(values);
    statement->close();
}

TEST(PostgresDriver, FailedStatementUndoesOnlyItself) {
    TestDatabase db(Backend::Postgres, false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY, v varchar(20))");
    auto connection = openPostgresConnection(db.source());
    auto insert = prepare(*connection, "INSERT INTO t (k, v) VALUES ($1, $2)", StatementKind::Write,
                          {binding(ParamType::Int32), binding(ParamType::VarChar, 20)});

    insert->execute({std::int64_t{1}, std::string("one")});
    try {
        insert->execute({std::int64_t{1}, std::string("again")});
        FAIL() << "the duplicate was accepted";
    } catch (const DbFailure& failure) {
        EXPECT_EQ(failure.nativeCode(), native::kDuplicateKey);
        EXPECT_EQ(failure.detail(), "SQLSTATE 23505");
    }
    insert->execute({std::int64_t{2}, std::string("two")});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "0");  // nothing is committed before commit()
    connection->commit();
    EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k"),
              (std::vector<std::vector<std::string>>{{"1", "one"}, {"2", "two"}}));

    // The first statement of a transaction failing leaves the next ones free to go on.
    EXPECT_THROW(insert->execute({std::int64_t{2}, std::string("dup")}), DbFailure);
    insert->execute({std::int64_t{3}, std::string("three")});
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT string_agg(v, ',' ORDER BY k) FROM t"), "one,two,three");
}

TEST(PostgresDriver, MapsServerFailuresToSqlServerNumbers) {
    TestDatabase db(Backend::Postgres, false);
    db.exec(
        "CREATE TABLE parent (id int PRIMARY KEY);"
        "CREATE TABLE child (id int PRIMARY KEY, parent_id int REFERENCES parent,"
        " name varchar(5) NOT NULL, qty numeric(6,2));"
        "INSERT INTO parent VALUES (1)");
    auto connection = openPostgresConnection(db.source());
    run(*connection, "INSERT INTO child VALUES (10, 1, 'kept', 1)");  // must survive every failure

    struct Case {
        const char* text;
        std::vector<ParamSpec> params;
        std::vector<ParamValue> values;
        std::int32_t native;
        const char* sqlState;
    };
    const Case cases[] = {
        {"INSERT INTO parent VALUES (1)", {}, {}, native::kDuplicateKey, "23505"},
        {"INSERT INTO child VALUES (1, 99, 'a', 1)", {}, {}, native::kForeignKey, "23503"},
        {"INSERT INTO child (id, parent_id, name) VALUES (2, 1, $1)",
         {binding(ParamType::VarChar, 5)},
         {std::monostate{}},
         native::kNotNull,
         "23502"},
        {"SELECT id FROM nowhere", {}, {}, native::kMissingObject, "42P01"},
        {"SELECT nothing FROM parent", {}, {}, native::kMissingColumn, "42703"},
        {"SELEC id FROM parent", {}, {}, native::kSyntax, "42601"},
        {"INSERT INTO parent VALUES ($1)",
         {binding(ParamType::Int32)},
         {std::string("abc")},
         native::kConversion,
         "22P02"},
        {"SELECT $1",
         {binding(ParamType::Date)},
         {std::string("2024-02-30")},
         native::kConversion,
         "22008"},
        {"INSERT INTO child VALUES (3, 1, 'a', $1)",
         {binding(ParamType::Decimal, 0, 2)},
         {123456.0},
         native::kOverflow,
         "22003"},
        {"INSERT INTO child VALUES (4, 1, $1, 1)",
         {binding(ParamType::VarChar, 20)},
         {std::string("too long")},
         native::kTruncation,
         "22001"},
        {"SELECT 1 / $1",
         {binding(ParamType::Int32)},
         {std::int64_t{0}},
         native::kDivideByZero,
         "22012"},
        {"CREATE TABLE parent (id int)", {}, {}, native::kObjectExists, "42P07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            run(*connection, c.text, c.params, c.values);
            ADD_FAILURE() << "no failure";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), c.native);
            EXPECT_EQ(failure.detail(), std::string("SQLSTATE ") + c.sqlState);
            EXPECT_FALSE(failure.message().empty());
            EXPECT_EQ(failure.message().find("ERROR"), std::string::npos) << failure.message();
        }
    }
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT name FROM child"), "kept");

    // States the server is not easily brought to.
    const std::pair<const char*, std::int32_t> states[] = {
        {"40P01", native::kDeadlock},           {"57014", native::kLockTimeout},
        {"08006", native::kConnectionFailure},  {"28P01", native::kLoginFailed},
        {"3D000", native::kCannotOpenDatabase}, {"XX000", native::kGeneric},
    };
    for (const auto& [state, code] : states) {
        EXPECT_EQ(nativeCodeForSqlState(state), code) << state;
    }
}

TEST(PostgresDriver, RefusedConnectionsNameTheCauseButNotThePassword) {
    TestDatabase db(Backend::Postgres, false);
    DataSource wrongPassword = db.source();
    wrongPassword.password = "Secret-Wrong-9";
    DataSource noDatabase = db.source();
    noDatabase.database = "no_such_database_here";
    DataSource noServer = db.source();
    noServer.port = "1";

    const std::pair<DataSource, std::int32_t> cases[] = {
        {wrongPassword, native::kLoginFailed},
        {noDatabase, native::kCannotOpenDatabase},
        {noServer, native::kConnectionFailure},
    };
    for (const auto& [source, code] : cases) {
        try {
            openPostgresConnection(source);
            ADD_FAILURE() << "connected to " << source.database << ":" << source.port;
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), code) << failure.message();
            EXPECT_EQ(failure.message().find(source.password), std::string::npos);
            EXPECT_EQ(failure.detail().find(source.password), std::string::npos);
        }
    }
}

TEST(PostgresDriver, LockedRowFailsWith1222UntilReleased) {
    TestDatabase db(Backend::Postgres, false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY, v varchar(20)); INSERT INTO t VALUES (1, 'a')");
    DataSource source = db.source();
    source.lockTimeoutMs = 300;
    auto connection = openPostgresConnection(source);
    run(*connection, "INSERT INTO t VALUES (2, 'b')");
    auto lock = prepare(*connection, "SELECT v FROM t WHERE k = $1 FOR UPDATE",
                        StatementKind::Write, {binding(ParamType::Int32)});

    test::LockHolder holder(db, "UPDATE t SET v = 'held' WHERE k = 1");
    try {
        lock->execute({std::int64_t{1}});
        FAIL() << "the locked row was read for update";
    } catch (const DbFailure& failure) {
        EXPECT_EQ(failure.nativeCode(), native::kLockTimeout);
        EXPECT_EQ(failure.detail(), "SQLSTATE 55P03");
    }
    holder.release();
    EXPECT_EQ(readAll(*lock, {std::int64_t{1}}), (std::vector<Row>{{std::string("held")}}));
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "2");
}

TEST(PostgresDriver, HeldReadSurvivesWritesAndCommitsOnItsConnection) {
    TestDatabase db(Backend::Postgres, false);
    db.exec(
        "CREATE TABLE cat (id int PRIMARY KEY, state varchar(10));"
        "INSERT INTO cat SELECT g, 'new' FROM generate_series(1, 2500) g;"
        "CREATE TABLE seen (id int PRIMARY KEY)");
    auto connection = openPostgresConnection(db.source());
    auto catalogue = prepare(*connection, "SELECT id FROM cat WHERE id >= $1 ORDER BY id",
                             StatementKind::HeldRead, {binding(ParamType::Int32)}, 100);
    auto mark = prepare(*connection, "UPDATE cat SET state = 'done' WHERE id = $1",
                        StatementKind::Write, {binding(ParamType::Int32)});
    auto record = prepare(*connection, "INSERT INTO seen VALUES ($1)", StatementKind::Write,
                          {binding(ParamType::Int32)});

    catalogue->execute({std::int64_t{1}});
    Row row;
    std::int64_t expected = 1;
    while (catalogue->next(row)) {
        ASSERT_EQ(row, (Row{expected}));
        mark->execute({row[0]});
        record->execute({row[0]});
        if (expected % 7 == 0)
            connection->commit();
        ++expected;
    }
    catalogue->close();
    connection->commit();
    EXPECT_EQ(expected, 2501);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM seen"), "2500");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cat WHERE state = 'done'"), "2500");

    // A second run of the same statement starts afresh.
    EXPECT_EQ(readAll(*catalogue, {std::int64_t{2499}}),
              (std::vector<Row>{{std::int64_t{2499}}, {std::int64_t{2500}}}));
}

TEST(PostgresDriver, HeldReadWithoutRowsIsAProcedureCall) {
    TestDatabase db(Backend::Postgres, false);
    db.exec(
        "CREATE TABLE sessions (token varchar(40));"
        "CREATE PROCEDURE gravasessao(t varchar) LANGUAGE sql AS "
        "$$ INSERT INTO sessions VALUES (t) $$");
    auto connection = openPostgresConnection(db.source());
    auto call = prepare(*connection, "CALL gravasessao('abc')", StatementKind::HeldRead);
    call->execute({});
    Row row;
    EXPECT_FALSE(call->next(row));
    call->close();
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT token FROM sessions"), "abc");
}

TEST(PostgresDriver, FixedCharParameterUsesTheKeyIndex) {
    TestDatabase db(Backend::Postgres, false);
    db.exec("CREATE TABLE prod (code char(15) PRIMARY KEY, name varchar(40))");
    auto connection = openPostgresConnection(db.source());
    int next = 0;
    connection->bulkInsert("prod", {"code", "name"}, [&](std::vector<ParamValue>& row) {
        ++next;
        row = {"P" + std::to_string(next), "name " + std::to_string(next)};
        return next <= 5000;
    });
    db.exec("ANALYZE prod");

    const std::string text = "SELECT code, name FROM prod WHERE code = $1";
    auto byCode =
        prepare(*connection, text, StatementKind::SingleRead, {binding(ParamType::FixedChar, 15)});
    EXPECT_EQ(readAll(*byCode, {std::string("P42")}),
              (std::vector<Row>{{std::string("P42            "), std::string("name 42")}}));

    auto prepared = prepare(*connection,
                            "SELECT name, parameter_types::text FROM pg_prepared_statements"
                            " WHERE statement = $1",
                            StatementKind::SingleRead, {binding(ParamType::VarChar, 200)});
    const std::vector<Row> found = readAll(*prepared, {text});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][1], Cell{std::string("{character}")});

    auto explain =
        prepare(*connection, "EXPLAIN EXECUTE " + std::get<std::string>(found[0][0]) + "('P42')",
                StatementKind::MultiRead);
    std::string plan;
    for (const Row& line : readAll(*explain))
        plan += std::get<std::string>(line[0]) + "\n";
    EXPECT_NE(plan.find("Index"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
}

TEST(PostgresDriver, ValuesTravelAndComeBackAsTheyWere) {
    test::ScopedLocale locale("pt_BR.UTF-8");  // a decimal comma must not leak into values
    ASSERT_TRUE(locale.available());
    TestDatabase db(Backend::Postgres, false);
    db.exec(
        "CREATE TABLE v (id smallint, qty numeric(15,4), day date, code char(6), note varchar(60),"
        " stamp timestamp)");
    auto connection = openPostgresConnection(db.source());
    auto insert = prepare(
        *connection, "INSERT INTO v VALUES ($1, $2, $3, $4, $5)", StatementKind::Write,
        {binding(ParamType::Int16), binding(ParamType::Decimal, 0, 4), binding(ParamType::Date),
         binding(ParamType::FixedChar, 6), binding(ParamType::VarChar, 60)});
    const std::string hostile = "'; DROP TABLE v; -- \\ \"x\" ação\t$1";
    insert->execute(
        {std::int64_t{1}, 1234.5678, std::string("0001-01-01"), std::string("ab"), hostile});
    insert->execute(
        {std::int64_t{2}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}});
    connection->commit();
    db.exec("UPDATE v SET stamp = '2024-03-05 07:08:09.75' WHERE id = 1");

    auto select = prepare(*connection, "SELECT id, qty, day, stamp, code, note FROM v ORDER BY id",
                          StatementKind::MultiRead);
    EXPECT_EQ(
        readAll(*select),
        (std::vector<Row>{{std::int64_t{1}, 1234.5678, std::string("0001-01-01"),
                           std::string("2024-03-05 07:08:09"), std::string("ab    "), hostile},
                          {std::int64_t{2}, std::monostate{}, std::monostate{}, std::monostate{},
                           std::monostate{}, std::monostate{}}}));
    EXPECT_EQ(db.scalar("SELECT qty FROM v WHERE id = 1"), "1234.5678");
}

TEST(PostgresDriver, ServerDateTimeIsTheServersClock) {
    TestDatabase db(Backend::Postgres, false);
    auto connection = openPostgresConnection(db.source());
    const std::regex format(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(connection->serverDateTime(), format));
    run(*connection, "SELECT 1");  // inside an open transaction as well
    EXPECT_TRUE(std::regex_match(connection->serverDateTime(), format));
}

TEST(PostgresDriver, ScriptsAndBulkLoadsCommitWholeOrNothing) {
    TestDatabase db(Backend::Postgres, false);
    auto connection = openPostgresConnection(db.source());
    connection->executeScript(
        "CREATE TABLE b (id int PRIMARY KEY, t text, n numeric(10,2));\n"
        "CREATE INDEX b_t ON b (t);\n");
    EXPECT_THROW(connection->executeScript("CREATE TABLE lost (id int);\nSELEC 1;\n"), DbFailure);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM pg_tables WHERE tablename = 'lost'"), "0");

    const std::vector<std::string> awkward = {"back\\slash",      "tab\there", "line\nbreak",
                                              "carriage\rreturn", "\\N",       ""};
    std::int64_t id = 0;
    connection->bulkInsert("b", {"id", "t", "n"}, [&](std::vector<ParamValue>& row) {
        if (id == 100000)
            return false;
        ++id;
        row[0] = id;
        row[1] = id <= 6 ? ParamValue{awkward[static_cast<std::size_t>(id - 1)]}
                         : ParamValue{"row " + std::to_string(id)};
        row[2] = id == 7 ? ParamValue{} : ParamValue{static_cast<double>(id) / 4};
        return true;
    });
    EXPECT_EQ(db.scalar("SELECT count(*) FROM b"), "100000");
    auto read =
        prepare(*connection, "SELECT t FROM b WHERE id <= 6 ORDER BY id", StatementKind::MultiRead);
    std::vector<Row> expected;
    for (const std::string& text : awkward)
        expected.push_back({text});
    EXPECT_EQ(readAll(*read), expected);
    EXPECT_EQ(db.query("SELECT n FROM b WHERE id IN (7, 10) ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"<null>"}, {"2.50"}}));

    // A duplicate or a short row loads nothing.
    const auto oneRow = [](std::vector<ParamValue> values) {
        return [values, done = false](std::vector<ParamValue>& row) mutable {
            row = values;
            return !std::exchange(done, true);
        };
    };
    try {
        connection->bulkInsert("b", {"id", "t"}, oneRow({std::int64_t{1}, std::string("dup")}));
        ADD_FAILURE() << "the duplicate was loaded";
    } catch (const DbFailure& failure) {
        EXPECT_EQ(failure.nativeCode(), native::kDuplicateKey);
    }
    EXPECT_THROW(connection->bulkInsert("b", {"id", "t"}, oneRow({std::int64_t{200000}})),
                 DbFailure);
    EXPECT_THROW(connection->bulkInsert("b; DROP TABLE b", {"id"}, oneRow({std::int64_t{1}})),
                 DbFailure);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM b"), "100000");
}

}  // namespace
}  // namespace vx::platform::dblib
