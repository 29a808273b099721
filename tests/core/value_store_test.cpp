/*
 * Tests the process-wide value store. Put, get and remove are silent no-ops until ValueStoreCreate
 * has run. Keys match regardless of case. A get leaves its output untouched when the key is absent
 * or holds another type. Creating the store again empties it.
 */
#include "core/value_store.h"

#include <gtest/gtest.h>

#include "platform/os/system_info.h"

namespace vx::core {
namespace {

class ValueStoreTest : public ::testing::Test {
protected:
    // Releasing the store after each test leaves none behind, and the first test depends on that
    // to run with no store at all.
    void TearDown() override { ValueStoreRelease(); }
};

TEST_F(ValueStoreTest, NothingHappensBeforeTheStoreExists) {
    ValuePut("USR", std::int16_t{7});
    ValueRemove("USR");
    std::int16_t user = 3;
    std::string module = "before";
    runtime::Value any = 1.5;
    ValueGet("USR", user);
    ValueGet("MODULO", module);
    ValueGet("USR", any);
    EXPECT_EQ(user, 3);
    EXPECT_EQ(module, "before");
    EXPECT_EQ(any, runtime::Value(1.5));
}

TEST_F(ValueStoreTest, PutReplacesAndKeysIgnoreCase) {
    ValueStoreCreate();
    ValuePut("USR", std::int16_t{7});
    // Put replaces the value stored under the same key in another case: "usr" overwrites "USR", so
    // user reads 9.
    ValuePut("usr", std::int16_t{9});
    ValuePut("MODULO", std::string("ESTOQUE"));
    std::int16_t user = 0;
    std::string module;
    ValueGet("Usr", user);
    ValueGet("modulo", module);
    EXPECT_EQ(user, 9);
    EXPECT_EQ(module, "ESTOQUE");

    std::int16_t untouched = 5;
    ValueGet("NEVER", untouched);
    ValueGet("MODULO", untouched);  // a text does not go into an integer
    EXPECT_EQ(untouched, 5);

    ValueRemove("USR");
    // Removing a key that is already gone does nothing and raises nothing.
    ValueRemove("USR");
    user = 1;
    ValueGet("USR", user);
    EXPECT_EQ(user, 1);

    ValueStoreCreate();  // a new store is empty
    // The assignment runs before the call, so module holds "kept" and the empty store must leave
    // it that way.
    ValueGet("MODULO", module = "kept");
    EXPECT_EQ(module, "kept");
}

TEST(ComputerName, GivesTheMachinesName) {
    std::string name;
    ComputerName(name);
    EXPECT_EQ(name, platform::os::computerName());
}

}  // namespace
}  // namespace vx::core
