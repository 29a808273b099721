/*
 * Tests wildcardMatch against Windows matching rules, and lookups of Windows-style paths. Those
 * lookups run under a temporary folder set by setDriveRoot, in which the subfolder "c" serves
 * drive C, and they match names regardless of case.
 */
#include "platform/os/file_lookup.h"

#include <gtest/gtest.h>

#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::platform::os {
namespace {

TEST(WildcardMatch, MatchesAsWindowsDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Matching ignores case, and "?" needs exactly one character. A "*.*" pattern also matches a
    // name with no dot, while "*." matches only such names.
    const Case cases[] = {
        {"*", "anything.txt", true},
        {"*.*", "noextension", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"RUVUDODA?.cfg", "ruvudoda1.cfg", true},
        {"RUVUDODA?.cfg", "ruvudoda10.cfg", false},
        {"*.", "README", true},
        {"*.", "a.txt", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"?", "", false},
        {"\u00E7*", "\u00C7AO", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

TEST(FindEntries, OnlyNormalEntriesCount) {
    test::TempDir dir;
    // The drive root is process-wide, so it is saved here and set back at the end of the test.
    const std::filesystem::path saved = driveRoot();
    setDriveRoot(dir.path());
    dir.write("c/Data/B.txt", "1");
    dir.write("c/Data/a.TXT", "1");
    dir.write("c/Data/.hidden.txt", "1");
    std::filesystem::create_directories(dir.path() / "c/Data/folder.txt");

    // Both lookups leave out the dot-named file. NormalFiles also leaves out the folder named
    // folder.txt, while FilesAndFolders includes it and it sorts last here.
    const auto files = findEntries("C:\\data\\*.txt", LookupKind::NormalFiles);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "a.TXT");  // in case-insensitive order, as Windows lists them
    EXPECT_EQ(files[1].name, "B.txt");

    const auto withFolders = findEntries("C:\\data\\*.txt", LookupKind::FilesAndFolders);
    ASSERT_EQ(withFolders.size(), 3u);
    EXPECT_TRUE(withFolders[2].isFolder);

    EXPECT_EQ(findFirstFile("c:\\DATA\\b.TXT"), "B.txt");
    EXPECT_EQ(findFirstFile("C:\\data\\folder.txt"), "");  // a folder is not a file
    EXPECT_EQ(findFirstFile("C:\\data\\"), "");            // no name to look for
    EXPECT_EQ(findFirstFile("C:\\missing\\*.txt"), "");
    // There is no folder for drive Q under the root, so nothing is found and the result is an
    // empty name.
    EXPECT_EQ(findFirstFile("Q:\\*"), "");
    setDriveRoot(saved);
}

}  // namespace
}  // namespace vx::platform::os
