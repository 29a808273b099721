/*
 * Tests ReadIniPath, which looks up a key, ignoring case, in the [VXFiles] section of
 * RUNTIME_TESTS.ini in the given folder, or in the file set by setProgramSettingsFile. It answers
 * the value with one trailing backslash, or the folder itself when the key or file is missing.
 */
#include "runtime/files/ini_path.h"

#include <gtest/gtest.h>

#include "platform/os/profile.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

// The INI file is looked for beside the folder given, named after this test program.
class ReadIniPathTest : public ::testing::Test {
protected:
    std::string folder() const { return m_dir.path().string(); }
    void writeIni(const std::string& content) const { m_dir.write("RUNTIME_TESTS.ini", content); }

    test::TempDir m_dir;
};

TEST_F(ReadIniPathTest, ValuesEndInABackslash) {
    writeIni("[VXFiles]\nDataPath=C:\\dados\nGraphPath=C:\\imagens\\\nAuxPath=\n");
    EXPECT_EQ(ReadIniPath(folder(), "DataPath"), "C:\\dados\\");
    EXPECT_EQ(ReadIniPath(folder(), "graphpath"), "C:\\imagens\\");
    EXPECT_EQ(ReadIniPath(folder(), "AuxPath"), "\\");  // present but empty
    EXPECT_EQ(ReadIniPath(folder(), "MenuPath"), folder() + "\\");
    // A folder already ending in a backslash does not get a second one.
    EXPECT_EQ(ReadIniPath(folder() + "\\", "MenuPath"), folder() + "\\");
}

TEST_F(ReadIniPathTest, MissingFileGivesTheFolderAndNulCutsTheValue) {
    EXPECT_EQ(ReadIniPath(folder(), "DataPath"), folder() + "\\");
    // Bytes after the embedded NUL are dropped, so the value is C:\\a plus the added backslash.
    writeIni(std::string("[VXFiles]\nDataPath=C:\\a") + '\0' + "junk\n");
    EXPECT_EQ(ReadIniPath(folder(), "DataPath"), "C:\\a\\");
}

TEST_F(ReadIniPathTest, AnotherSettingsFileReplacesTheProgramsOwn) {
    const auto other = m_dir.write("other.ini", "[VXFiles]\nDataPath=/srv/dados\n");
    platform::os::setProgramSettingsFile(other);
    EXPECT_EQ(ReadIniPath(folder(), "DataPath"), "/srv/dados\\");
    // Clearing the override afterwards sends later tests back to the program's own file.
    platform::os::setProgramSettingsFile({});
}

}  // namespace
}  // namespace vx::runtime
