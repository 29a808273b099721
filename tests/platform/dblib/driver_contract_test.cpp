// The contract every database driver keeps, run on each backend (SQLite, PostgreSQL, and
// PostgreSQL through ODBC) with statements written and translated as the library writes and
// translates them: the server's clock runs on inside a transaction, a failed statement undoes
// only itself, failures come as SQL Server numbers, a locked row fails with 1222 until it is let
// go, a held read survives the writes and commits made while it is open, values come back as
// they went, and scripts and bulk loads go whole or not at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dblib/admin.h"
#include "platform/dblib/dialect.h"
#include "platform/dblib/driver.h"
#include "platform/dblib/driver_test_helpers.h"
#include "support/test_databases.h"
#include "support/test_support.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::TestDatabase;
using Table = std::vector<std::vector<std::string>>;

class DriverContract : public ::testing::TestWithParam<Backend> {
protected:
    // A connection of the backend's driver to `source`.
    static std::unique_ptr<DriverConnection> open(DataSource source, int lockTimeoutMs = 1000) {
        source.lockTimeoutMs = lockTimeoutMs;
        return openDriverConnection(source);
    }

    // `text`, written as the program writes its statements, translated as the library
    // translates it for the connection and prepared.
    std::unique_ptr<DriverStatement> prepare(DriverConnection& connection, const std::string& text,
                                             StatementKind kind,
                                             const std::vector<ParamSpec>& params = {},
                                             int fetchSize = 100) const {
        const Placeholders placeholders =
            GetParam() == Backend::Postgres ? Placeholders::Numbered : Placeholders::Question;
        return connection.prepare(translateStatement(text, connection.dialect(), placeholders),
                                  kind, params, fetchSize);
    }

    // Prepares `text` as a write and runs it once.
    void run(DriverConnection& connection, const std::string& text,
             const std::vector<ParamSpec>& params = {},
             const std::vector<ParamValue>& values = {}) const {
        auto statement = prepare(connection, text, StatementKind::Write, params);
        statement->execute(values);
        statement->close();
    }

    // The native code of the failure `action` throws, 0 when it succeeds. The failure carries
    // the database's message and names the driver's code: `sqlState` on the servers, or
    // `odbcDetail` when the ODBC driver refuses the value itself.
    std::int32_t failureOf(const std::function<void()>& action, const std::string& sqlState,
                           const char* odbcDetail = nullptr) const {
        try {
            action();
        } catch (const DbFailure& failure) {
            EXPECT_FALSE(failure.message().empty());
            if (GetParam() == Backend::Sqlite)
                EXPECT_EQ(failure.detail().rfind("SQLite ", 0), 0u) << failure.detail();
            else if (GetParam() == Backend::Odbc && odbcDetail != nullptr)
                EXPECT_EQ(failure.detail(), odbcDetail);
            else
                EXPECT_EQ(failure.detail(), "SQLSTATE " + sqlState);
            return failure.nativeCode();
        }
        return 0;
    }

    // SQLite keeps one write lock for the whole database, and takes any value in any column.
    bool isSqlite() const { return GetParam() == Backend::Sqlite; }

    // `text` as a char(`width`) column gives it back: the servers pad it, SQLite does not.
    std::string fixedChar(const std::string& text, std::size_t width) const {
        return isSqlite() ? text : text + std::string(width - text.size(), ' ');
    }
};

TEST_P(DriverContract, ServerClockRunsOnInsideATransaction) {
    TestDatabase db(GetParam(), false);
    db.exec("CREATE TABLE t (k int)");
    auto connection = open(db.source());
    connection->commit();  // nothing to commit is no failure
    const std::regex format(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    EXPECT_TRUE(std::regex_match(connection->serverDateTime(), format));

    // Transactions stay open until the program commits: the clock must not stop at their start.
    run(*connection, "INSERT INTO t (k) VALUES (1)");
    const std::string start = connection->serverDateTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    const std::string later = connection->serverDateTime();
    EXPECT_TRUE(std::regex_match(later, format));
    EXPECT_GT(later, start);
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "1");
}

TEST_P(DriverContract, FailedStatementUndoesOnlyItself) {
    TestDatabase db(GetParam(), false);
    std::vector<DataSource> sources = {db.source()};
    if (GetParam() == Backend::Odbc) {
        // psqlODBC asked to roll back whole transactions: the driver overrides it.
        sources.push_back(db.source());
        sources.back().connectionString += "Protocol=7.4-1;";
    }
    for (const DataSource& source : sources) {
        SCOPED_TRACE(source.connectionString);
        db.exec("DROP TABLE IF EXISTS t; CREATE TABLE t (k int PRIMARY KEY, v varchar(20))");
        auto connection = open(source);
        auto insert =
            prepare(*connection, "INSERT INTO t (k, v) VALUES (?, ?)", StatementKind::Write,
                    {{dblib::ParamType::Int32}, textParam(dblib::ParamType::VarChar, 20)});

        insert->execute({std::int64_t{1}, std::string("one")});
        EXPECT_EQ(failureOf(
                      [&] {
                          insert->execute({std::int64_t{1}, std::string("again")});
                      },
                      "23505"),
                  native::kDuplicateKey);
        insert->execute({std::int64_t{2}, std::string("two")});
        // Nothing is committed before commit().
        EXPECT_EQ(db.scalar("SELECT count(*) FROM t"), "0");
        connection->commit();
        EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k"), (Table{{"1", "one"}, {"2", "two"}}));

        // The first statement of a transaction failing leaves the next ones free to go on.
        EXPECT_EQ(failureOf(
                      [&] {
                          insert->execute({std::int64_t{2}, std::string("dup")});
                      },
                      "23505"),
                  native::kDuplicateKey);
        insert->execute({std::int64_t{3}, std::string("three")});
        connection->commit();
        EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k"),
                  (Table{{"1", "one"}, {"2", "two"}, {"3", "three"}}));
    }
}

TEST_P(DriverContract, FailuresMapToSqlServerNumbers) {
    TestDatabase db(GetParam(), false);
    db.exec(
        "CREATE TABLE parent (id int PRIMARY KEY);"
        "CREATE TABLE child (id int PRIMARY KEY, parent_id int REFERENCES parent (id),"
        " name varchar(5) NOT NULL, qty numeric(6,2), small smallint, day date);"
        "INSERT INTO parent VALUES (1)");
    auto connection = open(db.source());
    run(*connection, "INSERT INTO child (id, parent_id, name) VALUES (10, 1, 'kept')");

    struct Case {
        const char* name;
        const char* text;
        std::vector<ParamSpec> params;
        std::vector<ParamValue> values;
        std::int32_t native;
        const char* sqlState;
        bool serversOnly;  // SQLite takes any value in any column and divides by zero to NULL
        const char* odbcDetail = nullptr;
    };
    const ParamSpec int32{dblib::ParamType::Int32};
    const Case cases[] = {
        {"duplicate key",
         "INSERT INTO parent (id) VALUES (?)",
         {int32},
         {std::int64_t{1}},
         native::kDuplicateKey,
         "23505",
         false},
        {"foreign key",
         "INSERT INTO child (id, parent_id, name) VALUES (2, ?, 'a')",
         {int32},
         {std::int64_t{99}},
         native::kForeignKey,
         "23503",
         false},
        {"not null",
         "INSERT INTO child (id, parent_id, name) VALUES (3, 1, ?)",
         {textParam(dblib::ParamType::VarChar, 5)},
         {std::monostate{}},
         native::kNotNull,
         "23502",
         false},
        {"missing table",
         "SELECT id FROM nowhere WHERE id = ?",
         {int32},
         {std::int64_t{1}},
         native::kMissingObject,
         "42P01",
         false},
        {"missing column",
         "SELECT missing FROM parent",
         {},
         {},
         native::kMissingColumn,
         "42703",
         false},
        // A name in brackets reaches the database quoted: it must not read as a text.
        {"missing column named in brackets",
         "SELECT [missing] FROM [parent]",
         {},
         {},
         native::kMissingColumn,
         "42703",
         false},
        {"syntax", "SELEC id FROM parent", {}, {}, native::kSyntax, "42601", false},
        {"text for a number",
         "UPDATE child SET small = ? WHERE id = 10",
         {int32},
         {std::string("abc")},
         native::kConversion,
         "22P02",
         true,
         "ODBC parameter 1"},
        {"impossible date",
         "UPDATE child SET day = ? WHERE id = 10",
         {{dblib::ParamType::Date}},
         {std::string("2024-02-30")},
         native::kConversion,
         "22008",
         true},
        {"decimal overflow",
         "UPDATE child SET qty = ? WHERE id = 10",
         {{dblib::ParamType::Decimal, 15, 2}},
         {123456.0},
         native::kOverflow,
         "22003",
         true},
        {"integer overflow",
         "UPDATE child SET small = ? WHERE id = 10",
         {int32},
         {std::int64_t{70000}},
         native::kOverflow,
         "22003",
         true},
        {"text too long",
         "UPDATE child SET name = ? WHERE id = 10",
         {textParam(dblib::ParamType::VarChar, 20)},
         {std::string("too long")},
         native::kTruncation,
         "22001",
         true},
        {"division by zero",
         "SELECT 1 / ?",
         {int32},
         {std::int64_t{0}},
         native::kDivideByZero,
         "22012",
         true},
        {"object exists",
         "CREATE TABLE parent (id int)",
         {},
         {},
         native::kObjectExists,
         "42P07",
         true},
    };
    for (const Case& c : cases) {
        if (c.serversOnly && isSqlite())
            continue;
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { run(*connection, c.text, c.params, c.values); }, c.sqlState,
                            c.odbcDetail),
                  c.native);
    }
    // Every failure undid only itself.
    connection->commit();
    EXPECT_EQ(db.query("SELECT id, name FROM child"), (Table{{"10", "kept"}}));
}

TEST_P(DriverContract, LockedRowFailsWith1222UntilReleased) {
    TestDatabase db(GetParam(), false);
    db.exec("CREATE TABLE t (k int PRIMARY KEY, v varchar(20)); INSERT INTO t VALUES (1, 'a')");
    auto connection = open(db.source(), 300);
    // Work of the connection's own that the time-outs must leave alone; on SQLite a pending
    // write would hold the database's one write lock itself, so there it is committed.
    run(*connection, "INSERT INTO t (k, v) VALUES (2, 'b')");
    if (isSqlite())
        connection->commit();
    const ParamSpec int32{dblib::ParamType::Int32};
    auto lockingRead = prepare(*connection, "SELECT [v] FROM [t] WITH (UPDLOCK) WHERE [k] = ? ",
                               StatementKind::Write, {int32});
    auto update = prepare(*connection, "UPDATE t SET v = ? WHERE k = 1", StatementKind::Write,
                          {textParam(dblib::ParamType::VarChar, 20)});
    auto count = prepare(*connection, "SELECT count(*) FROM t", StatementKind::SingleRead);

    test::LockHolder holder(db, "UPDATE t SET v = 'held' WHERE k = 1");
    EXPECT_EQ(failureOf([&] { lockingRead->execute({std::int64_t{1}}); }, "55P03"),
              native::kLockTimeout);
    EXPECT_EQ(failureOf([&] { update->execute({std::string("mine")}); }, "55P03"),
              native::kLockTimeout);
    EXPECT_EQ(readAll(*count), (std::vector<Row>{{std::int64_t{2}}}));  // reads go on beside it

    holder.release();
    EXPECT_EQ(readAll(*lockingRead, {std::int64_t{1}}), (std::vector<Row>{{std::string("held")}}));
    update->execute({std::string("mine")});
    connection->commit();
    EXPECT_EQ(db.query("SELECT k, v FROM t ORDER BY k"), (Table{{"1", "mine"}, {"2", "b"}}));
}

TEST_P(DriverContract, HeldReadSurvivesWritesAndCommitsOnItsConnection) {
    constexpr std::int64_t kRows = 2500;  // many fetches of 100
    TestDatabase db(GetParam(), true);    // the schema holds the session procedure
    db.exec(
        "CREATE TABLE item (id int PRIMARY KEY, name varchar(20));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500)"
        " INSERT INTO item SELECT i, 'item ' || i FROM n");
    auto connection = open(db.source());
    const ParamSpec int32{dblib::ParamType::Int32};
    // Sorted against the table's own order, so that a copy of the rows must keep the sort.
    auto held = prepare(*connection, "SELECT id, name FROM item WHERE id >= ? ORDER BY -id",
                        StatementKind::HeldRead, {int32}, 100);
    auto insert = prepare(*connection, "INSERT INTO item (id, name) VALUES (?, 'new')",
                          StatementKind::Write, {int32});
    auto touch = prepare(*connection, "UPDATE item SET name = 'seen' WHERE id = ?",
                         StatementKind::Write, {int32});
    // Kind 0 also calls procedures; the call belongs to the connection's transaction.
    auto call = prepare(*connection, "EXECUTE GRAVASESSAO 'midway'", StatementKind::HeldRead);

    held->execute({std::int64_t{1}});
    Row row;
    std::int64_t expected = kRows;
    std::string callsBeforeCommit;
    while (held->next(row)) {
        ASSERT_EQ(row.size(), 2u);
        ASSERT_EQ(row[0], Cell{expected});
        EXPECT_EQ(row[1], Cell{"item " + std::to_string(expected)});
        insert->execute({100000 + expected});
        touch->execute({expected});
        if (expected % 7 == 0)
            connection->commit();
        if (expected == kRows / 2) {
            EXPECT_TRUE(readAll(*call).empty());
            callsBeforeCommit = db.scalar("SELECT count(*) FROM gravasessao_calls");
        }
        --expected;
    }
    EXPECT_EQ(expected, 0);
    EXPECT_FALSE(held->next(row));
    connection->commit();
    EXPECT_EQ(callsBeforeCommit, "0");
    EXPECT_EQ(db.scalar("SELECT token FROM gravasessao_calls"), "midway");
    EXPECT_EQ(db.query("SELECT name, count(*) FROM item GROUP BY name ORDER BY name"),
              (Table{{"new", "2500"}, {"seen", "2500"}}));

    // Run again with another value, and let it go half-way.
    held->execute({100000 + kRows - 1});
    ASSERT_TRUE(held->next(row));
    EXPECT_EQ(row[0], Cell{100000 + kRows});
    held->close();
    EXPECT_FALSE(held->next(row));
    // A new run starts afresh.
    EXPECT_EQ(readAll(*held, {kRows}).size(), static_cast<std::size_t>(kRows + 1));
}

TEST_P(DriverContract, ValuesTravelAndComeBackAsTheyWere) {
    test::ScopedLocale locale("pt_BR.UTF-8");  // a decimal comma must not leak into values
    ASSERT_TRUE(locale.available());
    TestDatabase db(GetParam(), false);
    db.exec(
        "CREATE TABLE v (id smallint, n int, qty numeric(16,4), price double precision,"
        " code char(6), note varchar(60), day date)");
    auto connection = open(db.source());
    const ParamSpec code = textParam(dblib::ParamType::FixedChar, 6);
    auto insert =
        prepare(*connection,
                "INSERT INTO v (id, n, qty, price, code, note, day) VALUES (?, ?, ?, ?, ?, ?, ?)",
                StatementKind::Write,
                {{dblib::ParamType::Int16, 4},
                 {dblib::ParamType::Int32, 6},
                 {dblib::ParamType::Decimal, 16, 4},
                 {dblib::ParamType::Decimal, 15, 2},
                 code,
                 textParam(dblib::ParamType::VarChar, 60),
                 {dblib::ParamType::Date}});
    const std::string hostile = "'; DROP TABLE v; -- \\ \"x\" ação\t$1 ?";
    insert->execute({std::int64_t{1}, std::int64_t{123456}, 2.345678, 10.5, std::string("ab  "),
                     hostile, std::string("0001-01-01")});
    insert->execute({7.0, std::int64_t{-123456}, 1234.5678, std::int64_t{5}, std::string("ABCDEF"),
                     std::string(" pad  "), std::string("2024-02-29")});
    insert->execute({std::int64_t{-3}, std::monostate{}, std::monostate{}, std::monostate{},
                     std::monostate{}, std::string(), std::monostate{}});
    connection->commit();
    EXPECT_EQ(db.query("SELECT qty, day FROM v WHERE id = 1"), (Table{{"2.3457", "0001-01-01"}}));

    auto select =
        prepare(*connection, "SELECT id, n, qty, price, code, note, day FROM v ORDER BY id",
                StatementKind::MultiRead);
    const std::vector<Row> expected = {
        {std::int64_t{-3}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{},
         std::string(), std::monostate{}},
        {std::int64_t{1}, std::int64_t{123456}, 2.3457, 10.5, fixedChar("ab", 6), hostile,
         std::string("0001-01-01")},
        {std::int64_t{7}, std::int64_t{-123456}, 1234.5678, 5.0, std::string("ABCDEF"),
         std::string(" pad  "), std::string("2024-02-29")}};
    EXPECT_EQ(readAll(*select), expected);

    // The same prepared statement with new values; trailing blanks of a char(n) key do not count.
    auto byCode =
        prepare(*connection, "SELECT id FROM v WHERE code = ?", StatementKind::SingleRead, {code});
    EXPECT_EQ(readAll(*byCode, {std::string("ab    ")}), (std::vector<Row>{{std::int64_t{1}}}));
    EXPECT_EQ(readAll(*byCode, {std::string("ABCDEF")}), (std::vector<Row>{{std::int64_t{7}}}));
    EXPECT_TRUE(readAll(*byCode, {std::string("none")}).empty());
}

TEST_P(DriverContract, ScriptsAndBulkLoadsAreAllOrNothing) {
    TestDatabase db(GetParam(), false);
    auto connection = open(db.source());
    connection->executeScript(
        "-- two tables;\n"
        "CREATE TABLE item (id int PRIMARY KEY, name varchar(20) NOT NULL, price numeric(10,2));\n"
        "\n"
        "CREATE INDEX item_name ON item (name)\n"
        "  ;\n");
    EXPECT_EQ(failureOf(
                  [&] {
                      connection->executeScript(
                          "CREATE TABLE other (x int);\nINSERT INTO nowhere VALUES (1);\n");
                  },
                  "42P01"),
              native::kMissingObject);
    connection->executeScript("CREATE TABLE other (x int);\n");  // it was not left behind

    // More rows than any driver commits at once; texts as they are to be stored.
    constexpr std::int64_t kRows = 60000;
    const std::vector<std::string> awkward = {
        "back\\slash", "tab\there", "line\nbreak", "carriage\rreturn", "\\N", "", "ação"};
    const auto name = [&](std::int64_t id) {
        const auto index = static_cast<std::size_t>(id - 1);
        return index < awkward.size() ? awkward[index] : "name " + std::to_string(id);
    };
    const auto price = [](std::int64_t id) {
        return id % 2 == 0 ? ParamValue{static_cast<double>(id) + 0.25} : ParamValue{};
    };
    std::int64_t next = 0;
    connection->bulkInsert("item", {"id", "name", "price"}, [&](std::vector<ParamValue>& values) {
        if (next == kRows)
            return false;
        ++next;
        values = {next, name(next), price(next)};
        return true;
    });
    EXPECT_EQ(db.query("SELECT count(*), count(price) FROM item"), (Table{{"60000", "30000"}}));
    auto read =
        prepare(*connection, "SELECT id, name, price FROM item WHERE id <= ? OR id = ? ORDER BY id",
                StatementKind::MultiRead, {{dblib::ParamType::Int32}, {dblib::ParamType::Int32}});
    std::vector<Row> expected;
    for (std::int64_t id = 1; id <= static_cast<std::int64_t>(awkward.size()); ++id)
        expected.push_back({id, name(id), price(id)});
    expected.push_back({kRows, name(kRows), price(kRows)});
    EXPECT_EQ(readAll(*read, {static_cast<std::int64_t>(awkward.size()), kRows}), expected);

    // A failing row undoes the rows loaded with it, even past the connection's next commit.
    const auto rowsOf = [](std::vector<std::vector<ParamValue>> rows) {
        return [rows, given = std::size_t{0}](std::vector<ParamValue>& values) mutable {
            if (given == rows.size())
                return false;
            values = rows[given++];
            return true;
        };
    };
    EXPECT_EQ(failureOf(
                  [&] {
                      connection->bulkInsert("item", {"id", "name"},
                                             rowsOf({{std::int64_t{200001}, std::string("late")},
                                                     {std::int64_t{200002}, std::string("late")},
                                                     {std::int64_t{5}, std::string("dup")}}));
                  },
                  "23505"),
              native::kDuplicateKey);
    // A short row and a table name that is not one load nothing either.
    EXPECT_THROW(connection->bulkInsert(
                     "item", {"id", "name"},
                     rowsOf({{std::int64_t{200003}, std::string("late")}, {std::int64_t{200004}}})),
                 DbFailure);
    EXPECT_THROW(
        connection->bulkInsert("item; DROP TABLE item", {"id"}, rowsOf({{std::int64_t{200005}}})),
        DbFailure);
    connection->commit();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM item"), "60000");

    // The connection is not left holding a lock.
    db.exec("INSERT INTO item (id, name) VALUES (300000, 'after')");
}

INSTANTIATE_TEST_SUITE_P(Backends, DriverContract, ::testing::ValuesIn(test::allBackends()),
                         test::BackendParamName());

}  // namespace
}  // namespace vx::platform::dblib
