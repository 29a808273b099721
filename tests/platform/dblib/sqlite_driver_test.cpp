// Tests of the SQLite driver on real database files: transactions and statement atomicity,
// failure codes, lock time-outs, held reads across commits, parameter types, scripts and loads.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dblib/drivers.h"
#include "support/test_databases.h"

namespace {

namespace dblib = vx::platform::dblib;
using dblib::Cell;
using dblib::DbFailure;
using dblib::ParamSpec;
using dblib::ParamType;
using dblib::ParamValue;
using dblib::Row;
using dblib::StatementKind;
using vx::test::Backend;
using vx::test::TestDatabase;

dblib::TranslatedStatement write(const std::string& text) {
    dblib::TranslatedStatement statement;
    statement.text = text;
    return statement;
}

dblib::TranslatedStatement read(const std::string& text) {
    dblib::TranslatedStatement statement;
    statement.text = text;
    statement.returnsRows = true;
    return statement;
}

std::unique_ptr<dblib::DriverConnection> connect(const TestDatabase& database,
                                                 int lockTimeoutMs = 1000) {
    dblib::DataSource source = database.source();
    source.lockTimeoutMs = lockTimeoutMs;
    return dblib::openSqliteConnection(source);
}

std::vector<Row> readAll(dblib::DriverStatement& statement) {
    std::vector<Row> rows;
    Row row;
    while (statement.next(row))
        rows.push_back(row);
    return rows;
}

// The native code of the failure `action` throws; 0 when it succeeds.
std::int32_t failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbFailure& failure) {
        EXPECT_EQ(failure.detail().rfind("SQLite ", 0), 0u) << failure.detail();
        return failure.nativeCode();
    }
    return 0;
}

// Whether another connection can copy every committed WAL frame into the database, which an
// old snapshot still held by some reader prevents.
bool walFullyCheckpointed(const TestDatabase& database) {
    const auto checkpoint = database.query("PRAGMA wal_checkpoint(PASSIVE)");
    return checkpoint.size() == 1 && checkpoint[0][0] == "0" && checkpoint[0][1] != "-1" &&
           checkpoint[0][1] == checkpoint[0][2];
}

TEST(SqliteDriver, OpenCreatesTheFileInWalModeOnlyWhenAsked) {
    vx::test::TempDir dir;
    dblib::DataSource source;
    source.driver = dblib::DriverKind::Sqlite;
    source.database = (dir.path() / "new.db").string();
    source.createMissing = true;
    auto connection = dblib::openSqliteConnection(source);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new.db"));

    auto mode = connection->prepare(read("PRAGMA journal_mode"), StatementKind::SingleRead, {}, 1);
    mode->execute({});
    EXPECT_EQ(readAll(*mode), (std::vector<Row>{{Cell{std::string("wal")}}}));

    const std::string now = connection->serverDateTime();
    const std::string shape = "0000-00-00 00:00:00";  // 0: a digit
    ASSERT_EQ(now.size(), shape.size()) << now;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_TRUE(shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(now[i])) != 0
                                    : now[i] == shape[i])
            << now;
    }
    connection->commit();  // nothing open: no failure
}

// A file that is not there is not made up (a run would then fail on a missing table without
// saying why): opening fails naming the file, and leaves nothing behind.
TEST(SqliteDriver, OpenFailuresAreCannotOpenAndNameTheFile) {
    vx::test::TempDir dir;
    const std::string notADatabase = dir.write("junk.db", std::string(4096, 'x')).string();
    const std::string cases[] = {(dir.path() / "missing.db").string(),
                                 (dir.path() / "missing" / "x.db").string(), dir.path().string(),
                                 notADatabase};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        dblib::DataSource source;
        source.driver = dblib::DriverKind::Sqlite;
        source.database = file;
        try {
            dblib::openSqliteConnection(source);
            ADD_FAILURE() << "opened";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), dblib::native::kCannotOpenDatabase);
            EXPECT_NE(failure.message().find(file), std::string::npos) << failure.message();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.db"));
    dblib::DataSource unnamed;
    unnamed.driver = dblib::DriverKind::Sqlite;
    EXPECT_EQ(failureOf([&] { dblib::openSqliteConnection(unnamed); }),
              dblib::native::kCannotOpenDatabase);
}

TEST(SqliteDriver, FailedStatementUndoesOnlyItself) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
    auto connection = connect(database);
    auto insert =
        connection->prepare(write("INSERT INTO item (id, name) VALUES (?, ?)"),
                            StatementKind::Write, {{ParamType::Int32}, {ParamType::VarChar}}, 1);

    insert->execute({std::int64_t{1}, std::string("first")});
    EXPECT_EQ(failureOf([&] {
                  insert->execute({std::int64_t{1}, std::string("again")});
              }),
              dblib::native::kDuplicateKey);
    insert->execute({std::int64_t{2}, std::string("second")});
    EXPECT_EQ(database.scalar("SELECT count(*) FROM item"), "0");  // not committed yet

    connection->commit();
    EXPECT_EQ(database.query("SELECT id, name FROM item ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", "first"}, {"2", "second"}}));
}

TEST(SqliteDriver, FailuresMapToServerCodes) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec(
        "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
        "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL"
        " REFERENCES parent (id), code TEXT);"
        "CREATE UNIQUE INDEX child_code ON child (code);"
        "INSERT INTO parent VALUES (1);"
        "INSERT INTO child VALUES (1, 1, 'A');");
    auto connection = connect(database);
    struct Case {
        const char* text;
        bool returnsRows;
        std::vector<ParamValue> values;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"INSERT INTO child VALUES (?, 1, 'B')",
         false,
         {std::int64_t{1}},
         dblib::native::kDuplicateKey},
        {"INSERT INTO child VALUES (2, 1, ?)",
         false,
         {std::string("A")},
         dblib::native::kDuplicateIndex},
        {"INSERT INTO child VALUES (3, ?, 'C')",
         false,
         {std::int64_t{9}},
         dblib::native::kForeignKey},
        {"INSERT INTO child VALUES (4, ?, 'D')",
         false,
         {std::monostate{}},
         dblib::native::kNotNull},
        {"SELECT * FROM nowhere WHERE id = ?",
         true,
         {std::int64_t{1}},
         dblib::native::kMissingObject},
        {"SELECT missing FROM child WHERE id = ?",
         true,
         {std::int64_t{1}},
         dblib::native::kMissingColumn},
        {"SELEC id FROM child WHERE id = ?", true, {std::int64_t{1}}, dblib::native::kSyntax},
    };
    for (const Case& c : cases) {
        const auto statement = c.returnsRows ? read(c.text) : write(c.text);
        EXPECT_EQ(failureOf([&] {
                      auto prepared = connection->prepare(statement, StatementKind::MultiRead,
                                                          {{ParamType::Int32}}, 1);
                      prepared->execute(c.values);
                  }),
                  c.expected)
            << c.text;
    }
    connection->commit();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM child"), "1");
}

TEST(SqliteDriver, LockHeldElsewhereTimesOutThenSucceeds) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec("CREATE TABLE item (id INTEGER PRIMARY KEY); INSERT INTO item VALUES (1)");
    auto connection = connect(database, 200);
    auto update = connection->prepare(write("UPDATE item SET id = ? WHERE id = 1"),
                                      StatementKind::Write, {{ParamType::Int32}}, 1);
    auto locking = read("SELECT id FROM item WHERE id = ?");
    locking.locksRows = true;
    auto lockingRead = connection->prepare(locking, StatementKind::Write, {{ParamType::Int32}}, 1);
    auto count =
        connection->prepare(read("SELECT count(*) FROM item"), StatementKind::SingleRead, {}, 1);

    vx::test::LockHolder holder(database, "INSERT INTO item VALUES (5)");
    EXPECT_EQ(failureOf([&] { update->execute({std::int64_t{2}}); }), dblib::native::kLockTimeout);
    EXPECT_EQ(failureOf([&] { lockingRead->execute({std::int64_t{1}}); }),
              dblib::native::kLockTimeout);
    count->execute({});  // reads go on beside the writer
    EXPECT_EQ(readAll(*count), (std::vector<Row>{{Cell{std::int64_t{1}}}}));

    holder.release();
    lockingRead->execute({std::int64_t{1}});
    EXPECT_EQ(readAll(*lockingRead), (std::vector<Row>{{Cell{std::int64_t{1}}}}));
    update->execute({std::int64_t{2}});
    connection->commit();
    EXPECT_EQ(database.query("SELECT id FROM item ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"2"}, {"5"}}));
}

TEST(SqliteDriver, HeldReadSurvivesCommitsWithoutPinningTheWal) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec(
        "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
        " INSERT INTO item SELECT i, 'item ' || i FROM n;");
    auto connection = connect(database);
    // Sorted against the table's own order, so that the copy must keep the sort.
    auto held = connection->prepare(read("SELECT id, name FROM item WHERE id >= ? ORDER BY -id"),
                                    StatementKind::HeldRead, {{ParamType::Int32}}, 100);
    auto insert = connection->prepare(write("INSERT INTO item (id, name) VALUES (?, 'new')"),
                                      StatementKind::Write, {{ParamType::Int32}}, 1);
    auto touch = connection->prepare(write("UPDATE item SET name = 'seen' WHERE id = ?"),
                                     StatementKind::Write, {{ParamType::Int32}}, 1);

    held->execute({std::int64_t{1}});
    Row row;
    std::int64_t expected = 1000;
    while (held->next(row)) {
        ASSERT_EQ(row.size(), 2u);
        ASSERT_EQ(row[0], Cell{expected});
        EXPECT_EQ(row[1], Cell{"item " + std::to_string(expected)});
        insert->execute({std::int64_t{100000 + expected}});
        touch->execute({expected});
        if (expected % 7 == 0)
            connection->commit();
        if (expected == 500) {
            connection->commit();
            EXPECT_TRUE(walFullyCheckpointed(database));  // the read holds no snapshot
        }
        --expected;
    }
    EXPECT_EQ(expected, 0);
    EXPECT_FALSE(held->next(row));
    connection->commit();
    EXPECT_EQ(database.scalar("SELECT count(*) FROM item WHERE name = 'seen'"), "1000");

    // Run again with another value, and let it go half-way.
    held->execute({std::int64_t{100999}});
    ASSERT_TRUE(held->next(row));
    EXPECT_EQ(row[0], Cell{std::int64_t{101000}});
    held->close();
    EXPECT_FALSE(held->next(row));
    held->execute({std::int64_t{1000}});
    EXPECT_EQ(readAll(*held).size(), 1001u);
}

TEST(SqliteDriver, ReadWhoseRowsWereTakenHoldsNoSnapshot) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
    auto connection = connect(database);
    auto insert = connection->prepare(write("INSERT INTO item (id, name) VALUES (?, 'x')"),
                                      StatementKind::Write, {{ParamType::Int32}}, 1);
    insert->execute({std::int64_t{1}});
    connection->commit();
    auto single = connection->prepare(read("SELECT name FROM item WHERE id = ?"),
                                      StatementKind::SingleRead, {{ParamType::Int32}}, 1);
    single->execute({std::int64_t{1}});
    Row row;
    ASSERT_TRUE(single->next(row));  // taken, never closed
    EXPECT_EQ(row, Row{Cell{std::string("x")}});

    insert->execute({std::int64_t{2}});
    connection->commit();
    EXPECT_TRUE(walFullyCheckpointed(database));
    EXPECT_FALSE(single->next(row));
}

TEST(SqliteDriver, BindsParametersByTheirTypes) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec(
        "CREATE TABLE stock (code CHAR(15) PRIMARY KEY, small SMALLINT, amount NUMERIC(15,4),"
        " price REAL, note VARCHAR(40), day DATE)");
    auto connection = connect(database);
    const std::vector<ParamSpec> specs = {
        {ParamType::FixedChar, 0, 0, 15}, {ParamType::Int16, 4},
        {ParamType::Decimal, 15, 4},      {ParamType::Decimal, 15, 2},
        {ParamType::VarChar, 0, 0, 40},   {ParamType::Date}};
    auto insert = connection->prepare(write("INSERT INTO stock VALUES (?, ?, ?, ?, ?, ?)"),
                                      StatementKind::Write, specs, 1);
    insert->execute({std::string("ABC            "), 7.0, 2.345678, 10.5, std::string(" pad  "),
                     std::string("0001-01-01")});
    insert->execute({std::string("XYZ"), std::int64_t{-3}, std::monostate{}, std::monostate{},
                     std::string(""), std::string("2024-02-29")});

    auto select = connection->prepare(
        read("SELECT code, small, amount, price, note, day FROM stock WHERE code = ?"),
        StatementKind::MultiRead, {specs[0]}, 10);
    select->execute({std::string("ABC   ")});
    EXPECT_EQ(readAll(*select),
              (std::vector<Row>{{std::string("ABC"), std::int64_t{7}, 2.3457, 10.5,
                                 std::string(" pad  "), std::string("0001-01-01")}}));
    select->execute({std::string("XYZ")});  // the same prepared statement, new value
    EXPECT_EQ(readAll(*select),
              (std::vector<Row>{{std::string("XYZ"), std::int64_t{-3}, std::monostate{},
                                 std::monostate{}, std::string(""), std::string("2024-02-29")}}));
    select->execute({std::string("none")});
    Row row;
    EXPECT_FALSE(select->next(row));
}

TEST(SqliteDriver, ScriptsAndBulkLoadsAreAllOrNothing) {
    TestDatabase database(Backend::Sqlite, false);
    auto connection = connect(database);
    connection->executeScript(
        "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price REAL);\n"
        "CREATE INDEX item_name ON item (name);\n");
    EXPECT_EQ(failureOf([&] {
                  connection->executeScript(
                      "CREATE TABLE other (x INTEGER);\nINSERT INTO nowhere VALUES (1);\n");
              }),
              dblib::native::kMissingObject);
    EXPECT_EQ(database.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'other'"), "0");

    constexpr std::int64_t kRows = 120000;  // more than one batch between commits
    std::int64_t next = 0;
    connection->bulkInsert("item", {"id", "name", "price"}, [&](std::vector<ParamValue>& values) {
        if (next == kRows)
            return false;
        ++next;
        values = {next, "name " + std::to_string(next),
                  next % 2 == 0 ? ParamValue{0.5 * next} : ParamValue{}};
        return true;
    });
    EXPECT_EQ(database.query("SELECT count(*), sum(price IS NULL) FROM item"),
              (std::vector<std::vector<std::string>>{{"120000", "60000"}}));
    EXPECT_EQ(database.query("SELECT name, price FROM item WHERE id IN (119999, 120000)"),
              (std::vector<std::vector<std::string>>{{"name 119999", "<null>"},
                                                     {"name 120000", "60000.0"}}));

    // A failing row undoes the rows loaded with it.
    int given = 0;
    EXPECT_EQ(failureOf([&] {
                  connection->bulkInsert("item", {"id", "name"},
                                         [&](std::vector<ParamValue>& values) {
                                             const std::int64_t ids[] = {200001, 200002, 5};
                                             if (given == 3)
                                                 return false;
                                             values = {ids[given++], std::string("late")};
                                             return true;
                                         });
              }),
              dblib::native::kDuplicateKey);
    EXPECT_EQ(database.scalar("SELECT count(*) FROM item WHERE id > 200000"), "0");

    // The connection is not left holding the write lock.
    database.exec("INSERT INTO item (id, name) VALUES (300000, 'after')");
}

}  // namespace
