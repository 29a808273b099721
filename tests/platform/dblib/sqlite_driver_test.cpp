// Tests of what is the SQLite driver's own, on real database files: the file it creates in WAL
// mode, the failures of opening one, a unique index told from a key, and reads that hold no
// snapshot of the WAL. What every driver does is in driver_contract_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dblib/driver_test_helpers.h"
#include "platform/dblib/drivers.h"
#include "support/test_databases.h"

namespace vx::platform::dblib {
namespace {

using test::Backend;
using test::TestDatabase;

// The native code of the failure `action` throws; 0 when it succeeds.
template <typename Action>
std::int32_t failureOf(Action action) {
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
    test::TempDir dir;
    DataSource source;
    source.driver = DriverKind::Sqlite;
    source.database = (dir.path() / "new.db").string();
    source.createMissing = true;
    auto connection = openSqliteConnection(source);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "new.db"));

    auto mode = prepareNative(*connection, "PRAGMA journal_mode", StatementKind::SingleRead, {}, 1);
    EXPECT_EQ(readAll(*mode), (std::vector<Row>{{Cell{std::string("wal")}}}));
}

// A file that is not there is not made up (a run would then fail on a missing table without
// saying why): opening fails naming the file, and leaves nothing behind.
TEST(SqliteDriver, OpenFailuresAreCannotOpenAndNameTheFile) {
    test::TempDir dir;
    const std::string notADatabase = dir.write("junk.db", std::string(4096, 'x')).string();
    const std::string cases[] = {(dir.path() / "missing.db").string(),
                                 (dir.path() / "missing" / "x.db").string(), dir.path().string(),
                                 notADatabase};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        DataSource source;
        source.driver = DriverKind::Sqlite;
        source.database = file;
        try {
            openSqliteConnection(source);
            ADD_FAILURE() << "opened";
        } catch (const DbFailure& failure) {
            EXPECT_EQ(failure.nativeCode(), native::kCannotOpenDatabase);
            EXPECT_NE(failure.message().find(file), std::string::npos) << failure.message();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.db"));
    DataSource unnamed;
    unnamed.driver = DriverKind::Sqlite;
    EXPECT_EQ(failureOf([&] { openSqliteConnection(unnamed); }), native::kCannotOpenDatabase);
}

TEST(SqliteDriver, UniqueIndexIsToldFromTheKey) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec(
        "CREATE TABLE item (id INTEGER PRIMARY KEY, code TEXT);"
        "CREATE UNIQUE INDEX item_code ON item (code);"
        "INSERT INTO item VALUES (1, 'A');");
    auto connection = openSqliteConnection(database.source());
    auto insert = prepareNative(*connection, "INSERT INTO item VALUES (?, ?)", StatementKind::Write,
                                {{ParamType::Int32}, {ParamType::VarChar, 0, 0, 5}}, 1);
    EXPECT_EQ(failureOf([&] {
                  insert->execute({std::int64_t{2}, std::string("A")});
              }),
              native::kDuplicateIndex);
    EXPECT_EQ(failureOf([&] {
                  insert->execute({std::int64_t{1}, std::string("B")});
              }),
              native::kDuplicateKey);
}

TEST(SqliteDriver, HeldReadHoldsNoSnapshotAcrossCommits) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec(
        "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
        " INSERT INTO item SELECT i, 'item ' || i FROM n;");
    auto connection = openSqliteConnection(database.source());
    auto held = prepareNative(*connection, "SELECT id FROM item ORDER BY -id",
                              StatementKind::HeldRead, {}, 100);
    auto touch = prepareNative(*connection, "UPDATE item SET name = 'seen' WHERE id = ?",
                               StatementKind::Write, {{ParamType::Int32}}, 1);

    held->execute({});
    Row row;
    std::int64_t expected = 1000;
    while (held->next(row)) {
        ASSERT_EQ(row, Row{Cell{expected}});
        touch->execute({expected});
        if (expected == 500) {
            connection->commit();
            EXPECT_TRUE(walFullyCheckpointed(database));
        }
        --expected;
    }
    EXPECT_EQ(expected, 0);
}

TEST(SqliteDriver, ReadWhoseRowsWereTakenHoldsNoSnapshot) {
    TestDatabase database(Backend::Sqlite, false);
    database.exec("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT)");
    auto connection = openSqliteConnection(database.source());
    auto insert = prepareNative(*connection, "INSERT INTO item (id, name) VALUES (?, 'x')",
                                StatementKind::Write, {{ParamType::Int32}}, 1);
    insert->execute({std::int64_t{1}});
    connection->commit();
    auto single = prepareNative(*connection, "SELECT name FROM item WHERE id = ?",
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

}  // namespace
}  // namespace vx::platform::dblib
