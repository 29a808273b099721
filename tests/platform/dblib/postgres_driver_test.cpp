// What is the PostgreSQL driver's own, against the throwaway test server: refused connections,
// the type a fixed-length text parameter is sent with, and timestamps read to the second. What
// every driver does is in driver_contract_test.cpp.
#include "platform/dblib/postgresql/postgres_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/dblib/driver_test_helpers.h"
#include "platform/dblib/drivers.h"
#include "support/test_databases.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::TestDatabase;

// A wrong password, a missing database and a port no server listens on each map to their own
// native code. Neither message nor detail may contain the password. The last two cases keep the
// real one, so it is checked as well.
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

// The message must keep the server's "duplicate key" text but drop its "ERROR" severity prefix.
TEST(PostgresDriver, FailureMessageIsTheServersTextWithoutItsSeverity) {
    TestDatabase db(Backend::Postgres, false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY); INSERT INTO t VALUES (1)");
    auto connection = openPostgresConnection(db.source());
    auto insert = prepareNative(*connection, "INSERT INTO t VALUES (1)", StatementKind::Write);
    try {
        insert->execute({});
        FAIL() << "the duplicate was accepted";
    } catch (const DbFailure& failure) {
        EXPECT_NE(failure.message().find("duplicate key"), std::string::npos) << failure.message();
        EXPECT_EQ(failure.message().find("ERROR"), std::string::npos) << failure.message();
    }
}

TEST(PostgresDriver, FixedCharParameterUsesTheKeyIndex) {
    TestDatabase db(Backend::Postgres, false);
    db.exec("CREATE TABLE prod (code char(15) PRIMARY KEY, name varchar(40))");
    auto connection = openPostgresConnection(db.source());
    int next = 0;
    // The callback returns true for next 1 to 5000 and false on the call after, giving the keys P1
    // to P5000.
    connection->bulkInsert("prod", {"code", "name"}, [&](std::vector<ParamValue>& row) {
        ++next;
        row = {"P" + std::to_string(next), "name " + std::to_string(next)};
        return next <= 5000;
    });
    db.exec("ANALYZE prod");

    const std::string text = "SELECT code, name FROM prod WHERE code = $1";
    auto byCode = prepareNative(*connection, text, StatementKind::SingleRead,
                                {textParam(ParamType::FixedChar, 15)});
    // The char(15) key comes back padded with blanks to its 15 characters.
    EXPECT_EQ(readAll(*byCode, {std::string("P42")}),
              (std::vector<Row>{{std::string("P42            "), std::string("name 42")}}));

    // Looks up, by its text, the statement the driver prepared on the server. Its parameter type
    // "{character}" shows the fixed-length key was sent as char, so it compares directly with the
    // char(15) index.
    auto prepared = prepareNative(*connection,
                                  "SELECT name, parameter_types::text FROM pg_prepared_statements"
                                  " WHERE statement = $1",
                                  StatementKind::SingleRead, {textParam(ParamType::VarChar, 200)});
    const std::vector<Row> found = readAll(*prepared, {text});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][1], Cell{std::string("{character}")});

    // EXECUTE of that prepared statement's name, with a key, must plan an index lookup and no
    // sequential scan.
    auto explain = prepareNative(
        *connection, "EXPLAIN EXECUTE " + std::get<std::string>(found[0][0]) + "('P42')",
        StatementKind::MultiRead);
    const std::string plan = planOf(*explain);
    EXPECT_NE(plan.find("Index"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("Seq Scan"), std::string::npos) << plan;
}

// The fraction .75 is dropped, not rounded up, so 07:08:09.75 reads as 07:08:09. A NULL comes back
// as an empty monostate cell.
TEST(PostgresDriver, TimestampsComeBackToTheSecond) {
    TestDatabase db(Backend::Postgres, false);
    db.exec(
        "CREATE TABLE v (id smallint, stamp timestamp);"
        "INSERT INTO v VALUES (1, '2024-03-05 07:08:09.75'), (2, NULL)");
    auto connection = openPostgresConnection(db.source());
    auto select =
        prepareNative(*connection, "SELECT stamp FROM v ORDER BY id", StatementKind::MultiRead);
    EXPECT_EQ(readAll(*select),
              (std::vector<Row>{{std::string("2024-03-05 07:08:09")}, {std::monostate{}}}));
}

}  // namespace
}  // namespace vx::platform::dblib
