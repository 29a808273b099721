/*
 * Tests how Windows-style paths map onto native paths. SetUp points the drive root at a temporary
 * folder, so drive letters become lowercase subfolders and UNC paths go under "unc". TearDown
 * restores the previous root so other tests see it unchanged. Existing components match without
 * regard to case, and relative paths resolve against the current folder.
 */
#include "platform/os/windows_path.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::os {
namespace {

class WindowsPathTest : public ::testing::Test {
protected:
    // The current root is saved before being replaced so that TearDown can put it back.
    void SetUp() override {
        m_saved = driveRoot();
        setDriveRoot(m_dir.path());
    }
    void TearDown() override { setDriveRoot(m_saved); }

    test::TempDir m_dir;
    std::filesystem::path m_saved;
};

TEST_F(WindowsPathTest, DrivePathsLiveUnderTheDriveRoot) {
    EXPECT_EQ(toNativePath("C:\\vare\\imagens\\Ok.bmp"),
              m_dir.path() / "c" / "vare" / "imagens" / "Ok.bmp");
    // Forward slashes work as separators, and the drive letter is lowercased to form the folder
    // name.
    EXPECT_EQ(toNativePath("d:/x"), m_dir.path() / "d" / "x");
    EXPECT_EQ(toNativePath("\\\\server\\share\\f.txt"),
              m_dir.path() / "unc" / "server" / "share" / "f.txt");
}

TEST_F(WindowsPathTest, ComponentsResolveWithoutRegardToCase) {
    // The file is created with mixed case on disk. toNativePath must return that on-disk spelling
    // whatever case the caller uses.
    const auto file = m_dir.write("c/Ventrixa/RUVUDODA.cfg", "x");
    EXPECT_EQ(toNativePath("c:\\ventrixa\\ruvudoda.cfg"), file);
    EXPECT_EQ(toNativePath("C:\\VENTRIXA\\Ruvudoda.CFG"), file);
    // A missing last component keeps the case the program gave, under the existing folder.
    EXPECT_EQ(toNativePath("C:\\VENTRIXA\\New.cfg"), m_dir.path() / "c" / "Ventrixa" / "New.cfg");
}

TEST_F(WindowsPathTest, RelativeAndNativePaths) {
    const auto cwd = std::filesystem::current_path();
    // Relative paths resolve against the process's current folder, so the test moves into the
    // temporary folder and moves back afterwards.
    std::filesystem::current_path(m_dir.path());
    m_dir.write("Imagens/ventrixa.ini", "x");
    EXPECT_EQ(toNativePath(".\\imagens\\VENTRIXA.INI"), m_dir.path() / "Imagens" / "ventrixa.ini");
    std::filesystem::current_path(cwd);

    const std::string native = m_dir.path().string();
    // A path that already starts with a native location keeps that prefix, and only its
    // backslashed remainder is converted.
    EXPECT_EQ(toNativePath(native + "\\sub\\f.txt"), m_dir.path() / "sub" / "f.txt");
}

TEST(WindowsPath, AbsolutenessAndNameComparison) {
    EXPECT_TRUE(isAbsoluteWindowsPath("C:\\x"));
    EXPECT_TRUE(isAbsoluteWindowsPath("\\\\srv\\x"));
    // A POSIX absolute path also counts as absolute.
    EXPECT_TRUE(isAbsoluteWindowsPath("/home/x"));
    EXPECT_FALSE(isAbsoluteWindowsPath(".\\imagens"));
    EXPECT_FALSE(isAbsoluteWindowsPath("imagens\\x"));
    // The comparison ignores case for non-ASCII letters as well as ASCII ones.
    EXPECT_TRUE(sameFileName("A\u00C7\u00C3O.txt", "a\u00E7\u00E3o.TXT"));
    EXPECT_FALSE(sameFileName("a.txt", "a.txt2"));
}

}  // namespace
}  // namespace vx::platform::os
