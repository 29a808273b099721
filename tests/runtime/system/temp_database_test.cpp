/*
 * Tests the temporary work database and the local database helpers. TempDatabase(1) creates one
 * database under TEMP; -1 keeps the one already open; 0 closes it and deletes its file.
 * TempDatabaseObject returns the open database, or null when none is open. A failure to create the
 * database shows a message box and throws ProgramEnd. The helpers build field and index
 * definitions, run statements while ignoring their failures, and retry an edit while a lock is
 * held.
 */
#include "runtime/system/temp_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include <QTimer>

#include "runtime/program_end.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace localdb = platform::localdb;

class TempDatabaseTest : public ::testing::Test {
protected:
    // Closing after every test keeps a failed test from leaving the database open for the next
    // one.
    void TearDown() override { TempDatabase(0); }

    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            out.push_back(entry.path());
        }
        return out;
    }

    test::TempDir m_dir;
    // TEMP points at this test's folder, which is built first because m_dir is declared first.
    // That lets files() see only the database made here.
    test::ScopedEnv m_temp{"TEMP", m_dir.path().c_str()};
};

TEST_F(TempDatabaseTest, OpensOnceAndDeletesItsFileOnClose) {
    TempDatabase(0);  // closing what is not open does nothing
    TempDatabase(1);
    ASSERT_NE(TempDatabaseObject(), nullptr);
    TempDatabaseObject()->execute("CREATE TABLE work (v INTEGER)");
    TempDatabase(-1);  // already open: the same database
    TempDatabaseObject()->execute("INSERT INTO work VALUES (1)");

    const auto created = files();
    ASSERT_EQ(created.size(), 1u);
    // The name is "0", four digits and "_vx.MDB".
    EXPECT_TRUE(std::regex_match(created[0].filename().string(), std::regex("0[0-9]{4}_vx\\.MDB")));
    TempDatabase(0);
    EXPECT_EQ(TempDatabaseObject(), nullptr);
    EXPECT_TRUE(files().empty());
}

TEST_F(TempDatabaseTest, AnEngineFailureIsShownAndEndsTheProgram) {
    // Pointing TEMP at a folder that does not exist makes creation fail. This setting overrides
    // the fixture's one until the test ends.
    test::ScopedEnv missing("TEMP", (m_dir.path() / "no" / "such" / "folder").c_str());
    test::RecordingMessageBoxes boxes;
    EXPECT_THROW(TempDatabase(1), ProgramEnd);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The message text starts with the engine's error number.
    EXPECT_EQ(boxes.shown()[0].text.rfind(" Error no. 3051 ", 0), 0u) << boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].icon, platform::events::MessageIcon::Information);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::events::MessageButtons::Ok);
    EXPECT_EQ(TempDatabaseObject(), nullptr);
}

TEST(LocalHelpers, DefineTablesAndIgnoreWhatTheySay) {
    test::TempDir dir;
    localdb::LocalDatabase db = localdb::LocalDatabase::create(dir.path() / "c.mdb", "");
    localdb::TableDef def{"Cat", {}, {}};
    // A counter field is stored as Long with the auto-increment attribute. Text and memo fields
    // allow zero-length values.
    LocalAddField(def, "Id", localdb::FieldType::Counter, 0);
    LocalAddField(def, "Code", localdb::FieldType::Text, 3);
    LocalAddField(def, "Note", localdb::FieldType::Memo, 0);
    ASSERT_EQ(def.fields.size(), 3u);
    EXPECT_EQ(def.fields[0].type, localdb::FieldType::Long);
    EXPECT_EQ(def.fields[0].attributes, localdb::kAutoIncrementAttribute);
    EXPECT_EQ(def.fields[1].size, 3);
    EXPECT_TRUE(def.fields[1].allowZeroLength);
    EXPECT_TRUE(def.fields[2].allowZeroLength);
    db.applyTable(def);

    LocalExecute(&db, "INSERT INTO Cat (Code, Note) VALUES ('', '')");  // empty texts allowed
    // Seven characters exceed the size of 3, and the failure is swallowed. A null database is
    // ignored in the same way.
    LocalExecute(&db, "INSERT INTO Cat (Code) VALUES ('toolong')");     // ignored failure
    LocalExecute(nullptr, "anything");
    LocalAddIndex(db, "Cat", "ByCode", {"Code"}, true, false);
    // Adding an index with a name that already exists replaces the earlier index.
    LocalAddIndex(db, "Cat", "ByCode", {"Code", "Note"}, true, false);  // replaced, not doubled
    // Under the first, Code-only unique index this row would clash with the earlier empty Code.
    LocalExecute(&db, "INSERT INTO Cat (Code, Note) VALUES ('', 'x')");
    db.close();
    localdb::LocalDatabase check = localdb::LocalDatabase::open(dir.path() / "c.mdb", false, true);
    EXPECT_NO_THROW(check.execute("SELECT Id FROM Cat"));
}

TEST(LocalEditRetry, WaitsForALockHeldElsewhere) {
    test::TempDir dir;
    const auto file = dir.path() / "l.mdb";
    localdb::LocalDatabase holder = localdb::LocalDatabase::create(file, "");
    localdb::LocalDatabase waiter = localdb::LocalDatabase::open(file, false, false);
    holder.beginEdit();
    bool released = false;
    QTimer::singleShot(100, [&] {
        holder.endEdit();
        released = true;
    });
    // The retry keeps handling events, so the timer releases the lock after 100 ms while it waits.
    EXPECT_TRUE(LocalEditRetry(waiter));
    EXPECT_TRUE(released);  // the timer ran inside the wait
    waiter.endEdit();

    waiter.close();
    // On a closed database the error is not a lock, so it gives up without retrying.
    EXPECT_FALSE(LocalEditRetry(waiter));  // not a lock: gives up at once
}

}  // namespace
}  // namespace vx::runtime
