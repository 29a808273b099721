#include "platform/localdb/local_database.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::localdb {
namespace {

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
    EXPECT_EQ(errorOf([&] { LocalDatabase::create(file, ""); }), kErrorDatabaseExists);
    EXPECT_EQ(errorOf([&] { LocalDatabase::open(dir.path() / "none.mdb", false, false); }),
              kErrorFileNotFound);
    const auto garbage = dir.write("bad.mdb", std::string(4096, 'x'));
    EXPECT_NE(errorOf([&] { LocalDatabase::open(garbage, false, false); }), 0);

    LocalDatabase db = LocalDatabase::open(file, false, false);
    EXPECT_NE(errorOf([&] { db.execute("SELEC nonsense"); }), 0);
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_NE(errorOf([&] { db.execute("SELECT 1"); }), 0);
}

TEST(LocalDatabase, TableDefinitionsCreateAndExtendTables) {
    test::TempDir dir;
    LocalDatabase db = LocalDatabase::create(dir.path() / "t.mdb", "");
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
    EXPECT_NE(errorOf([&] { db.execute("INSERT INTO Items (Name, Note) VALUES ('y', '')"); }), 0);

    db.dropIndex("ByName");
    db.execute("INSERT INTO Items (Name) VALUES ('abc')");
    EXPECT_NE(errorOf([&] { db.dropIndex("ByName"); }), 0);
}

TEST(LocalDatabase, EditingHoldsTheWriteLock) {
    test::TempDir dir;
    const auto file = dir.path() / "l.mdb";
    LocalDatabase first = LocalDatabase::create(file, "");
    first.execute("CREATE TABLE t (v INTEGER)");
    LocalDatabase second = LocalDatabase::open(file, false, false);
    first.beginEdit();
    EXPECT_EQ(errorOf([&] { second.beginEdit(); }), kErrorLocked);
    first.endEdit();
    second.beginEdit();
    second.execute("INSERT INTO t VALUES (1)");
    second.endEdit();
}

}  // namespace
}  // namespace vx::platform::localdb
