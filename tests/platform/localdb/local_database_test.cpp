/*
 * Tests LocalDatabase and LocalStatement on real files in a temporary folder. It covers creating
 * and opening files and the error numbers those report, building and widening tables from
 * TableDef, and reading field types and per-table indexes back. It also covers binding and reading
 * each kind of value, and the edit lock between two handles on one file. Failures are checked
 * through errorOf, which turns a thrown LocalDatabaseError into its number.
 */
#include "platform/localdb/local_database.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::localdb {
namespace {

// Returns the number of the LocalDatabaseError that action throws, or 0 when it returns normally;
// any other exception passes through, so a check against 0 fails only when nothing was thrown.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const LocalDatabaseError& e) {
        return e.number();
    }
    return 0;
}

TEST(LocalDatabase, CreateOpenAndTheirErrors) {
    test::TempDir dir;
    const auto file = dir.path() / "VX_DATA.MDB";
    {
        LocalDatabase db = LocalDatabase::create(file, ";LANGID=0x0409;CP=1252;COUNTRY=0");
        EXPECT_TRUE(db.isOpen());
    }
    // Creating over an existing file fails with kErrorDatabaseExists, whatever the second
    // argument.
    EXPECT_EQ(errorOf([&] { LocalDatabase::create(file, ""); }), kErrorDatabaseExists);
    EXPECT_EQ(errorOf([&] { LocalDatabase::open(dir.path() / "none.mdb", false, false); }),
              kErrorFileNotFound);
    // 4096 bytes of 'x' make a file that exists but is no database; only a nonzero error is
    // required, not a particular number.
    const auto garbage = dir.write("bad.mdb", std::string(4096, 'x'));
    EXPECT_NE(errorOf([&] { LocalDatabase::open(garbage, false, false); }), 0);

    LocalDatabase db = LocalDatabase::open(file, false, false);
    EXPECT_NE(errorOf([&] { db.execute("SELEC nonsense"); }), 0);
    // After close, execute must still throw rather than run on the closed handle.
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_NE(errorOf([&] { db.execute("SELECT 1"); }), 0);
}

TEST(LocalDatabase, TableDefinitionsCreateAndExtendTables) {
    test::TempDir dir;
    LocalDatabase db = LocalDatabase::create(dir.path() / "t.mdb", "");
    // Name is Text of size 5 and carries the index ByName; the test treats the second insert of
    // 'abc' as refused by that index, and 'toolong', 7 characters, as too long for the field.
    TableDef def{"Items",
                 {{"Id", FieldType::Long, 0, kAutoIncrementAttribute, false},
                  {"Name", FieldType::Text, 5, 0, true}},
                 {{"ByName", {"Name"}, true, false}}};
    db.applyTable(def);
    db.execute("INSERT INTO Items (Name) VALUES ('abc')");
    EXPECT_NE(errorOf([&] { db.execute("INSERT INTO Items (Name) VALUES ('abc')"); }),
              0);  // unique
    EXPECT_NE(errorOf([&] { db.execute("INSERT INTO Items (Name) VALUES ('toolong')"); }), 0);

    def.fields.push_back({"Note", FieldType::Memo, 0, 0, false});
    db.applyTable(def);  // adds the new field, keeps the rows
    db.execute("INSERT INTO Items (Name, Note) VALUES ('x', 'note')");
    // Note's last flag is false, unlike Name's, and an empty string in it is expected to be
    // refused.
    EXPECT_NE(errorOf([&] { db.execute("INSERT INTO Items (Name, Note) VALUES ('y', '')"); }), 0);

    // Once ByName is gone, the duplicate 'abc' goes in; dropping the same index a second time is
    // an error.
    db.dropIndex("Items", "ByName");
    db.execute("INSERT INTO Items (Name) VALUES ('abc')");
    EXPECT_NE(errorOf([&] { db.dropIndex("Items", "ByName"); }), 0);
}

TEST(LocalDatabase, FieldTypesAndIndexesReadBackPerTable) {
    test::TempDir dir;
    LocalDatabase db = LocalDatabase::create(dir.path() / "t.mdb", "");
    const std::vector<FieldType> types = {
        FieldType::Boolean,  FieldType::Byte,   FieldType::Integer, FieldType::Long,
        FieldType::Currency, FieldType::Single, FieldType::Double,  FieldType::Date,
        FieldType::Text,     FieldType::Memo};
    // Every field gets size 10 and its last flag true, and the index VX KEY on F1 belongs to table
    // A.
    TableDef def{"A", {}, {{"VX KEY", {"F1"}, false, false}}};
    for (std::size_t i = 0; i < types.size(); ++i) {
        def.fields.push_back({"F" + std::to_string(i), types[i], 10, 0, true});
    }
    db.applyTable(def);
    // Table names match regardless of case, so "a" finds A; an unknown table yields an empty list
    // rather than an error.
    const std::vector<FieldDef> read = db.fields("a");
    ASSERT_EQ(read.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(read[i].name, "F" + std::to_string(i));
        EXPECT_EQ(read[i].type, types[i]) << read[i].name;
    }
    EXPECT_TRUE(db.fields("none").empty());

    // The same index name on a second table is a second index, not a clash.
    db.applyTable({"B",
                   {{"X", FieldType::Long, 0, 0, false}, {"Y", FieldType::Long, 0, 0, false}},
                   {{"VX KEY", {"Y", "X"}, false, false}}});
    EXPECT_EQ(db.indexFields("A", "VX KEY"), std::vector<std::string>{"F1"});
    // Table and index names both match regardless of case, and index fields come back in declared
    // order, Y before X.
    EXPECT_EQ(db.indexFields("b", "vx key"), (std::vector<std::string>{"Y", "X"}));
    // Dropping A's VX KEY leaves B's index of the same name with both its fields.
    db.dropIndex("A", "VX KEY");
    EXPECT_TRUE(db.indexFields("A", "VX KEY").empty());
    EXPECT_EQ(db.indexFields("B", "VX KEY").size(), 2u);
}

TEST(LocalDatabase, StatementsBindAndReadEveryKindOfValue) {
    test::TempDir dir;
    LocalDatabase db = LocalDatabase::create(dir.path() / "s.mdb", "");
    // The columns have no declared types, and each value read back must keep the kind it was bound
    // with.
    db.execute("CREATE TABLE v (a, b, c, d)");
    {
        // Parameters are numbered from 1 while columns below are read from 0; step on the insert
        // returns false because it yields no row.
        LocalStatement insert(db, "INSERT INTO v VALUES (?, ?, ?, ?)");
        insert.bind(1, std::int64_t{-7});
        insert.bind(2, 2.5);
        insert.bind(3, std::string("n\xC3\xA3o 'x'"));
        // std::monostate binds a null, which reads back as std::monostate.
        insert.bind(4, std::monostate{});
        EXPECT_FALSE(insert.step());
    }
    LocalStatement select(db, "SELECT a, b, c, d FROM v");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnCount(), 4);
    EXPECT_EQ(select.value(0), LocalValue(std::int64_t{-7}));
    EXPECT_EQ(select.value(1), LocalValue(2.5));
    EXPECT_EQ(select.value(2), LocalValue(std::string("n\xC3\xA3o 'x'")));
    EXPECT_EQ(select.value(3), LocalValue(std::monostate{}));
    EXPECT_FALSE(select.step());
    // The syntax error surfaces from the LocalStatement constructor, with kErrorSyntax.
    EXPECT_EQ(errorOf([&] { LocalStatement bad(db, "SELEC 1"); }), kErrorSyntax);
}

TEST(LocalDatabase, EditingHoldsTheWriteLock) {
    test::TempDir dir;
    const auto file = dir.path() / "l.mdb";
    LocalDatabase first = LocalDatabase::create(file, "");
    first.execute("CREATE TABLE t (v INTEGER)");
    LocalDatabase second = LocalDatabase::open(file, false, false);
    // While first holds the edit, second's beginEdit fails at once with kErrorLocked instead of
    // waiting; after first's endEdit, second can take the lock and write.
    first.beginEdit();
    EXPECT_EQ(errorOf([&] { second.beginEdit(); }), kErrorLocked);
    first.endEdit();
    second.beginEdit();
    second.execute("INSERT INTO t VALUES (1)");
    second.endEdit();
}

}  // namespace
}  // namespace vx::platform::localdb
