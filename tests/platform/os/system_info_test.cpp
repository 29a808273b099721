/*
 * Tests machine and process facts: which environment variable gives the temporary folder, the
 * computer name, environment lookups, and the program's own name and folder. test::ScopedEnv sets
 * a variable for one scope, or clears it when given nullptr.
 */
#include "platform/os/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace vx::platform::os {
namespace {

TEST(SystemInfo, TemporaryFolderPrefersTempThenTmp) {
    {
        test::ScopedEnv temp("TEMP", "/from-temp");
        test::ScopedEnv tmp("TMP", "/from-tmp");
        EXPECT_EQ(temporaryFolder(), "/from-temp");
    }
    {
        // A TEMP of only blanks is passed over, so TMP is used.
        test::ScopedEnv temp("TEMP", "  ");
        test::ScopedEnv tmp("TMP", "/from-tmp");
        EXPECT_EQ(temporaryFolder(), "/from-tmp");
    }
    {
        test::ScopedEnv temp("TEMP", nullptr);
        test::ScopedEnv tmp("TMP", nullptr);
        // With both variables cleared, some folder is still returned, though its value is not
        // checked.
        EXPECT_FALSE(temporaryFolder().empty());
    }
}

TEST(SystemInfo, MachineAndProgramFacts) {
    const std::string name = computerName();
    EXPECT_FALSE(name.empty());
    // The name must not contain a dot, so a dotted domain name fails.
    EXPECT_EQ(name.find('.'), std::string::npos);
    test::ScopedEnv var("VX_TEST_VARIABLE", "value");
    EXPECT_EQ(environmentVariable("VX_TEST_VARIABLE"), "value");
    EXPECT_EQ(environmentVariable("VX_TEST_VARIABLE_UNSET"), "");
    // The expected name is that of this test binary.
    EXPECT_EQ(executableName(), "platform_os_tests");
    EXPECT_TRUE(std::filesystem::is_directory(executableFolder()));
}

}  // namespace
}  // namespace vx::platform::os
