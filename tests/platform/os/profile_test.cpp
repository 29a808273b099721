/*
 * Tests reading and writing profile files under Windows profile rules. Section and key names match
 * regardless of case, values are trimmed and lose one pair of quotes, only the first section of a
 * name is read, and values are cut to a buffer size. Windows-1252 and UTF-16LE text is decoded,
 * and writes keep that encoding. A write changes one line, keeps every other byte, leaves no .tmp
 * file, and can make the file owner-only. Concurrent writers lose nothing, and
 * readOrStoreProfileString stores a single made-up value for all concurrent callers.
 */
#include "platform/os/profile.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace vx::platform::os {
namespace {

TEST(ReadProfileString, FollowsTheWindowsProfileRules) {
    test::TempDir dir;
    // Lines end in CRLF. Blanks around key and value are trimmed, a value keeps any "=" after the
    // first, and blanks inside a section header are trimmed, so "[ Other ]" is Other.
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
    // The default is trimmed too, so "dflt  " gives "dflt"; Late is not found because it sits in a
    // second header of an already-seen name.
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
    // A missing file gives the default instead of an error.
    EXPECT_EQ(readProfileString(dir.path() / "none.ini", "VXFiles", "DataPath", "d"), "d");
}

TEST(ReadProfileString, CutsToTheBufferAndDecodes) {
    test::TempDir dir;
    // Long holds 3000 x's, Nul holds a zero byte between a and b, and Word holds bytes above 0x7F
    // that the reader decodes as Windows-1252.
    const auto ini = dir.write("p.ini", "[S]\nLong=" + std::string(3000, 'x') + "\nNul=a" +
                                            std::string(1, '\0') + "b\nWord=a\xE7\xE3o\n");
    // With no size given, the value is cut to 2047 bytes; a size of 10 gives 9 bytes, one less
    // than the size.
    EXPECT_EQ(readProfileString(ini, "S", "Long", "").size(), 2047u);
    EXPECT_EQ(readProfileString(ini, "S", "Long", "", 10), std::string(9, 'x'));
    // The zero byte stays inside the value; reading does not stop at it.
    EXPECT_EQ(readProfileString(ini, "S", "Nul", ""), std::string("a\0b", 3));
    EXPECT_EQ(readProfileString(ini, "S", "Word", ""), "a\u00E7\u00E3o");  // Windows-1252 file

    // Eighteen bytes: the FF FE mark, then UTF-16LE text at two bytes per character, low byte
    // first; section and key are looked up in lower case.
    const auto utf16 = dir.write("u.ini", std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0\xE7\0\n\0", 18));
    EXPECT_EQ(readProfileString(utf16, "s", "k", ""), "\u00E7");
}

TEST(WriteProfileString, ChangesOneLineAndKeepsTheRest) {
    // A comment line, blank lines between sections, and a last line with no line end, so an append
    // to Last must first end that line.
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
    // Each case starts from a fresh copy. An existing key becomes name=value with no blanks,
    // keeping the name as stored; a new key goes after the section's last entry, before the blank
    // line; a new section is appended under its trimmed name.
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
        // No file with the .tmp extension may remain in the folder once the write returns.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind";
        }
    }
}

TEST(WriteProfileString, CreatesTheFileAndGivesEveryValueBack) {
    test::TempDir dir;
    const auto ini = dir.path() / "new.ini";
    // The empty string, outer blanks, quotes, "=" and ";" must each read back exactly as written,
    // despite the reader's trimming and quote removal; an empty value reads back as empty, not as
    // the default.
    const char* values[] = {"",    "plain", "  blanks around  ", "\"quoted\"",
                            "'q'", "a=b;c", "a\u00E7\u00E3o"};
    for (const char* value : values) {
        writeProfileString(ini, "S", "K", value);
        EXPECT_EQ(readProfileString(ini, "S", "K", "dflt"), value);
    }
    // Seven writes to one key leave a single section in the new file.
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
    // The new entry is written in UTF-16LE after the existing line, under the section found as
    // "s", with the key stored as given, lower-case k.
    writeProfileString(utf16, "s", "k", "\u00E7");
    EXPECT_EQ(test::readFile(utf16), std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE7\0\n\0", 18));
}

TEST(WriteProfileString, RefusesBadNamesAndFailsClearlyWhenItCannotWrite) {
    test::TempDir dir;
    const auto ini = dir.write("p.ini", "[S]\nK=old\n");
    // Refused names are an empty section, a key of only blanks, and names with "]", "=", a leading
    // ";" or "[", or a line break. Each throws std::invalid_argument, as does a value with a line
    // break, and none of these calls changes the file.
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

// What is not a regular file reads as a missing one, and a write into it fails naming the file;
// nothing escapes as an exception of the streams, nothing waits for a writer.
TEST(ReadProfileString, WhatIsNoRegularFileReadsAsMissing) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.ini");
    ASSERT_EQ(mkfifo((dir.path() / "fifo.ini").c_str(), 0600), 0);
    // The FIFO has no writer, so reading it as a file would wait; the test only finishes if no
    // call does that.
    const std::filesystem::path paths[] = {dir.path() / "folder.ini", dir.path() / "fifo.ini",
                                           "/dev/null"};
    for (const std::filesystem::path& path : paths) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(readProfileString(path, "S", "K", "dflt"), "dflt");
        EXPECT_TRUE(readProfileSectionNames(path).empty());
        try {
            writeProfileString(path, "S", "K", "v");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    // The failed write leaves the folder in place instead of replacing it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.ini"));
}

// Sets the process's file-creation mask for a scope.
class ScopedUmask {
public:
    // ::umask installs the new mask and returns the old one, which the destructor restores.
    explicit ScopedUmask(mode_t mask) : m_saved(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_saved); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_saved;
};

// Returns the permission bits, setuid, setgid and sticky included (07777); a failing stat records
// a test failure and yields the zero-initialised mode.
mode_t modeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

TEST(WriteProfileString, OwnerOnlyFilesAreMadeAndKeptPrivate) {
    // With a 022 mask, a file made under Keep comes out 0644, as the "new, default" case expects.
    // OwnerOnly must give 0600 whatever the mask or the earlier mode.
    const ScopedUmask mask(022);
    test::TempDir dir;
    struct Case {
        const char* name;
        int existingMode;  // -1: no file yet
        FileAccess access;
        mode_t expected;
    };
    const Case cases[] = {
        {"new, private", -1, FileAccess::OwnerOnly, 0600},
        {"readable by all, made private", 0644, FileAccess::OwnerOnly, 0600},
        {"group-readable, made private", 0640, FileAccess::OwnerOnly, 0600},
        {"new, default", -1, FileAccess::Keep, 0644},
        {"kept as it was", 0640, FileAccess::Keep, 0640},
        {"private stays private", 0600, FileAccess::Keep, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ini = dir.path() / (std::string(c.name) + ".ini");
        // A mode of -1 means the call starts with no file; the other cases write one and set that
        // mode first.
        if (c.existingMode >= 0) {
            dir.write(ini.filename().string(), "[S]\nOld=1\n");
            ASSERT_EQ(::chmod(ini.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        writeProfileString(ini, "S", "K", "v", c.access);
        EXPECT_EQ(modeOf(ini), c.expected);
        EXPECT_EQ(readProfileString(ini, "S", "K", ""), "v");
    }
}

// Writers of one file, each in its own thread, lose none of each other's entries: every
// read-edit-rename runs under the file's lock.
TEST(WriteProfileString, ConcurrentWritersLoseNothing) {
    test::TempDir dir;
    const auto ini = dir.path() / "shared.ini";
    // Four writers with 25 keys each make 100 entries, each valued w*1000+k; for example, writer
    // 2's key 7 is W2K7 with value 2007.
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&ini, w] {
            for (int k = 0; k < kKeysEach; ++k) {
                writeProfileString(ini, "S", "W" + std::to_string(w) + "K" + std::to_string(k),
                                   std::to_string(w * 1000 + k));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // An entry lost to an overlapping rewrite would read back as "lost".
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            EXPECT_EQ(readProfileString(ini, "S", "W" + std::to_string(w) + "K" + std::to_string(k),
                                        "lost"),
                      std::to_string(w * 1000 + k));
        }
    }
}

// A value made up under the lock: of threads that find it missing at once, one stores it and
// all answer that one.
TEST(ReadOrStoreProfileString, EveryCallerAnswersTheOneStored) {
    test::TempDir dir;
    const auto ini = dir.path() / "made-up.ini";
    constexpr int kCallers = 8;
    std::vector<std::string> answers(kCallers);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
        callers.emplace_back([&ini, &answers, i] {
            // Any non-empty stored value is accepted, and each caller would make up "value-i".
            // Which thread's value gets stored is not fixed, so only agreement with the stored
            // value is checked.
            answers[i] = readOrStoreProfileString(
                ini, "Secrets", "Made", [](std::string_view v) { return !v.empty(); },
                [i] { return "value-" + std::to_string(i); }, FileAccess::OwnerOnly);
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    const std::string stored = readProfileString(ini, "Secrets", "Made", "");
    EXPECT_FALSE(stored.empty());
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, stored);
    }
    // The file made with OwnerOnly has mode 0600.
    EXPECT_EQ(modeOf(ini), 0600u);
    // A stored value that serves is answered as it stands and nothing is written.
    EXPECT_EQ(readOrStoreProfileString(
                  ini, "Secrets", "Made", [](std::string_view v) { return !v.empty(); },
                  [] { return std::string("other"); }, FileAccess::OwnerOnly),
              stored);
}

TEST(ReadProfileSectionNames, ListsSectionsInOrder) {
    test::TempDir dir;
    // Names come back in file order, with blanks inside the brackets trimmed; a missing file gives
    // an empty list.
    const auto ini = dir.write("p.ini", "[VXFiles]\nA=1\n[ DataSource razuzARU ]\nDriver=sqlite\n");
    EXPECT_EQ(readProfileSectionNames(ini),
              (std::vector<std::string>{"VXFiles", "DataSource razuzARU"}));
    EXPECT_TRUE(readProfileSectionNames(dir.path() / "none.ini").empty());
}

}  // namespace
}  // namespace vx::platform::os
