/*
 * Checks that the user and workstation names are cut to the buffer length given: a length of 1
 * keeps one character and a length of 0 gives an empty name.
 */
#include "runtime/system/net_names.h"

#include <gtest/gtest.h>

#include "platform/os/system_info.h"

namespace vx::runtime {
namespace {

TEST(NetNames, NamesFitTheirBuffer) {
    const std::string user = platform::os::userName();
    ASSERT_FALSE(user.empty());
    EXPECT_EQ(NetUserName(64), user);
    EXPECT_EQ(NetUserName(1), user.substr(0, 1));
    EXPECT_EQ(WorkstationName(64), platform::os::computerName());
    EXPECT_EQ(WorkstationName(0), "");
}

}  // namespace
}  // namespace vx::runtime
