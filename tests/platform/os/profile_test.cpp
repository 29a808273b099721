#include "platform/os/profile.h"

#include <stdexcept>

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

TEST(WriteProfileString, ChangesOneLineAndKeepsTheRest) {
    const std::string original =
        "; settings\r\n"
        "[VXFiles]\r\n"
        "DataPath = C:\\dados\\\r\n"
        "; folder of pictures\r\n"
        "GraphPath=C:\\g\\\r\n"
        "\r\n"
        "[Secrets]\r\n"
        "KeyMaterial=abc\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=1";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* expected;  // the whole file afterwards
    };
    const Case cases[] = {
        {"vxfiles", "DATAPATH", "D:\\novo\\",
         "; settings\r\n[VXFiles]\r\nDataPath=D:\\novo\\\r\n; folder of pictures\r\n"
         "GraphPath=C:\\g\\\r\n\r\n[Secrets]\r\nKeyMaterial=abc\r\n\r\n[Last]\r\nx=1"},
        {"Secrets", "CallToken", "F00D",
         "; settings\r\n[VXFiles]\r\nDataPath = C:\\dados\\\r\n; folder of pictures\r\n"
         "GraphPath=C:\\g\\\r\n\r\n[Secrets]\r\nKeyMaterial=abc\r\nCallToken=F00D\r\n\r\n"
         "[Last]\r\nx=1"},
        {"Last", "y", "2",
         "; settings\r\n[VXFiles]\r\nDataPath = C:\\dados\\\r\n; folder of pictures\r\n"
         "GraphPath=C:\\g\\\r\n\r\n[Secrets]\r\nKeyMaterial=abc\r\n\r\n[Last]\r\nx=1\r\ny=2\r\n"},
        {" New ", "k", "v",
         "; settings\r\n[VXFiles]\r\nDataPath = C:\\dados\\\r\n; folder of pictures\r\n"
         "GraphPath=C:\\g\\\r\n\r\n[Secrets]\r\nKeyMaterial=abc\r\n\r\n[Last]\r\nx=1\r\n"
         "[New]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto ini = dir.write("p.ini", original);
        writeProfileString(ini, c.section, c.key, c.value);
        EXPECT_EQ(test::readFile(ini), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(readProfileString(ini, c.section, c.key, "dflt"), c.value);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left behind";
    }
}

TEST(WriteProfileString, CreatesTheFileAndGivesEveryValueBack) {
    test::TempDir dir;
    const auto ini = dir.path() / "new.ini";
    const char* values[] = {"",    "plain", "  blanks around  ", "\"quoted\"",
                            "'q'", "a=b;c", "a\u00E7\u00E3o"};
    for (const char* value : values) {
        writeProfileString(ini, "S", "K", value);
        EXPECT_EQ(readProfileString(ini, "S", "K", "dflt"), value);
    }
    EXPECT_EQ(readProfileSectionNames(ini), std::vector<std::string>{"S"});
}

TEST(WriteProfileString, KeepsTheFileEncoding) {
    test::TempDir dir;
    // Windows-1252 stays Windows-1252 while it can hold the text, and the other lines' bytes stay.
    const auto ansi = dir.write("a.ini", "[S]\nWord=a\xE7\xE3o\n");
    writeProfileString(ansi, "S", "New", "p\u00E9");
    EXPECT_EQ(test::readFile(ansi), "[S]\nWord=a\xE7\xE3o\nNew=p\xE9\n");
    writeProfileString(ansi, "S", "Greek", "\u03A9");
    EXPECT_EQ(readProfileString(ansi, "S", "Word", ""), "a\u00E7\u00E3o");
    EXPECT_EQ(readProfileString(ansi, "S", "Greek", ""), "\u03A9");

    const auto utf16 = dir.write("u.ini", std::string("\xFF\xFE[\0S\0]\0\n\0", 10));
    writeProfileString(utf16, "s", "k", "\u00E7");
    EXPECT_EQ(test::readFile(utf16), std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE7\0\n\0", 18));
}

TEST(WriteProfileString, RefusesBadNamesAndFailsClearlyWhenItCannotWrite) {
    test::TempDir dir;
    const auto ini = dir.write("p.ini", "[S]\nK=old\n");
    const char* badNames[][2] = {{"", "K"},   {"S", " "},  {"S]", "K"}, {"S", "K=1"},
                                 {"S", ";K"}, {"S", "[K"}, {"S\n", "K"}};
    for (const auto& names : badNames) {
        EXPECT_THROW(writeProfileString(ini, names[0], names[1], "v"), std::invalid_argument)
            << names[0] << "/" << names[1];
    }
    EXPECT_THROW(writeProfileString(ini, "S", "K", "two\nlines"), std::invalid_argument);
    EXPECT_EQ(test::readFile(ini), "[S]\nK=old\n");

    // A folder that cannot exist (its parent is a file) even for a privileged user.
    const auto blocked = dir.path() / "p.ini" / "x.ini";
    try {
        writeProfileString(blocked, "S", "K", "v");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(test::readFile(ini), "[S]\nK=old\n");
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
