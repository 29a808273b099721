#include "platform/os/profile.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vx::platform::os {
namespace {

TEST(ReadProfileString, FollowsTheWindowsProfileRules) {
    test::TempDir dir;
    const auto ini = dir.write("p.ini",
                               "; comment\r\n"
                               "[VXFiles]\r\n"
                               "DataPath = C:\\dados \r\n"
                               "Empty=\r\n"
                               "Quoted=\"  spaced  \"\r\n"
                               "Eq=a=b\r\n"
                               "[ Other ]\r\n"
                               "DataPath=other\r\n"
                               "[vxfiles]\r\n"
                               "Late=second section of the same name is not read\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case cases[] = {
        {"VXFiles", "DataPath", "dflt", "C:\\dados"},
        {"vxfiles", "DATAPATH", "dflt", "C:\\dados"},
        {"VXFiles", "Empty", "dflt", ""},
        {"VXFiles", "Quoted", "dflt", "  spaced  "},
        {"VXFiles", "Eq", "dflt", "a=b"},
        {"Other", "DataPath", "dflt", "other"},
        {"VXFiles", "Missing", "dflt  ", "dflt"},
        {"Nowhere", "DataPath", "dflt", "dflt"},
        {"VXFiles", "Late", "dflt", "dflt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readProfileString(ini, c.section, c.key, c.defaultValue), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(readProfileString(dir.path() / "none.ini", "VXFiles", "DataPath", "d"), "d");
}

TEST(ReadProfileString, CutsToTheBufferAndDecodes) {
    test::TempDir dir;
    const auto ini = dir.write("p.ini", "[S]\nLong=" + std::string(3000, 'x') + "\nNul=a" +
                                            std::string(1, '\0') + "b\nWord=a\xE7\xE3o\n");
    EXPECT_EQ(readProfileString(ini, "S", "Long", "").size(), 2047u);
    EXPECT_EQ(readProfileString(ini, "S", "Long", "", 10), std::string(9, 'x'));
    EXPECT_EQ(readProfileString(ini, "S", "Nul", ""), std::string("a\0b", 3));
    EXPECT_EQ(readProfileString(ini, "S", "Word", ""), "a\u00E7\u00E3o");  // Windows-1252 file

    const auto utf16 = dir.write("u.ini", std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE7\0\n\0", 18));
    EXPECT_EQ(readProfileString(utf16, "s", "k", ""), "\u00E7");
}

TEST(ReadProfileSectionNames, ListsSectionsInOrder) {
    test::TempDir dir;
    const auto ini = dir.write("p.ini", "[VXFiles]\nA=1\n[ DataSource razuzARU ]\nDriver=sqlite\n");
    EXPECT_EQ(readProfileSectionNames(ini),
              (std::vector<std::string>{"VXFiles", "DataSource razuzARU"}));
    EXPECT_TRUE(readProfileSectionNames(dir.path() / "none.ini").empty());
}

}  // namespace
}  // namespace vx::platform::os
