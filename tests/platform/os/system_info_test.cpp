#include "platform/os/system_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vx::platform::os {
namespace {

// Sets or clears an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        value == nullptr ? unsetenv(name) : setenv(name, value, 1);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(SystemInfo, TemporaryFolderPrefersTempThenTmp) {
    {
        ScopedEnv temp("TEMP", "/from-temp");
        ScopedEnv tmp("TMP", "/from-tmp");
        EXPECT_EQ(temporaryFolder(), "/from-temp");
    }
    {
        ScopedEnv temp("TEMP", "  ");
        ScopedEnv tmp("TMP", "/from-tmp");
        EXPECT_EQ(temporaryFolder(), "/from-tmp");
    }
    {
        ScopedEnv temp("TEMP", nullptr);
        ScopedEnv tmp("TMP", nullptr);
        EXPECT_FALSE(temporaryFolder().empty());
    }
}

TEST(SystemInfo, MachineAndProgramFacts) {
    const std::string name = computerName();
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('.'), std::string::npos);
    ScopedEnv var("VX_TEST_VARIABLE", "value");
    EXPECT_EQ(environmentVariable("VX_TEST_VARIABLE"), "value");
    EXPECT_EQ(environmentVariable("VX_TEST_VARIABLE_UNSET"), "");
    EXPECT_EQ(executableName(), "platform_os_tests");
    EXPECT_TRUE(std::filesystem::is_directory(executableFolder()));
}

}  // namespace
}  // namespace vx::platform::os
