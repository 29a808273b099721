/*
 * Tests temporary-file naming. TempFileName and pickTempFileName draw names such as 0dddd_vx.TMP
 * until one is free in a folder, defaultTempFolder reads TEMP and then TMP, isPathTaken reports
 * any existing entry, and withTrailingSeparator adds a separator to folders. Names come from the
 * runtime's seeded random generator. takeNextNames reseeds it, creates every file the coming draws
 * will propose and reseeds again, so the code under test replays the same sequence and finds only
 * taken names.
 */
#include "runtime/files/temp_file_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/os/windows_path.h"
#include "runtime/numbers/random.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

// Five digits with a leading 0, then _vx.TMP; for example 03817_vx.TMP matches.
const std::regex kTempName("0[0-9]{4}_vx\\.TMP");

std::string nameAfter(const std::string& path, const std::string& folder) {
    // Answers the part after folder, or empty when path does not start with it, so a wrong folder
    // makes the regex fail.
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : std::string();
}

// Creates, in `folder`, the files that the next `draws` names of seed `seed` will ask for.
void takeNextNames(const fs::path& folder, double seed, int draws) {
    RandomSeed(seed);
    for (int draw = 0; draw < draws; ++draw) {
        std::ofstream(folder / (RandomTempName() + ".TMP"));
    }
    // Reseeding to the same value makes the next caller draw exactly the names just created.
    RandomSeed(seed);
}

TEST(TempFileName, NamesAFreeFileInTheGivenFolder) {
    test::ScopedDrives drives;
    drives.mkdir("work");
    for (const char* folder : {"C:\\work\\", "C:\\work"}) {
        SCOPED_TRACE(folder);
        const std::string path = TempFileName(folder);
        const std::string name = nameAfter(path, "C:\\work\\");
        EXPECT_TRUE(std::regex_match(name, kTempName)) << path;
        EXPECT_FALSE(isPathTaken(path));
    }
}

// TEMP wins over TMP, and a TEMP of one blank counts as unset and falls to TMP; with neither set,
// some non-empty folder ending in a separator is still answered.
TEST(TempFileName, WithoutAFolderUsesTempThenTmp) {
    test::TempDir temp;
    test::TempDir tmp;
    {
        test::ScopedEnv useTemp("TEMP", temp.path().string().c_str());
        test::ScopedEnv useTmp("TMP", tmp.path().string().c_str());
        EXPECT_EQ(defaultTempFolder(), temp.path().string() + "\\");
        const std::string path = TempFileName();
        EXPECT_TRUE(std::regex_match(nameAfter(path, temp.path().string() + "\\"), kTempName))
            << path;
    }
    {
        test::ScopedEnv blankTemp("TEMP", " ");
        test::ScopedEnv useTmp("TMP", tmp.path().string().c_str());
        EXPECT_EQ(defaultTempFolder(), tmp.path().string() + "\\");
    }
    {
        test::ScopedEnv noTemp("TEMP", nullptr);
        test::ScopedEnv noTmp("TMP", nullptr);
        const std::string folder = defaultTempFolder();
        EXPECT_FALSE(folder.empty());
        EXPECT_TRUE(folder.back() == '\\' || folder.back() == '/');
    }
}

TEST(TempFileName, TheNameCanBeCreated) {
    test::TempDir temp;
    const std::string path = TempFileName(temp.path().string());
    std::ofstream(platform::os::toNativePath(path)) << "x";
    EXPECT_TRUE(isPathTaken(path));
    EXPECT_EQ(fs::path(platform::os::toNativePath(path)).parent_path(), temp.path());
}

TEST(TempFileName, FallsBackToTheSecondFolderWhenTheFirstIsFull) {
    test::ScopedDrives drives;
    drives.mkdir("first");
    drives.mkdir("second");
    // Eleven taken names use up the draws the first folder gets, so the second folder is used,
    // with no message shown.
    takeNextNames(drives.native("first"), 77, 11);
    test::RecordingMessageBoxes boxes;
    const std::string path = pickTempFileName("C:\\first", "C:\\second");
    EXPECT_TRUE(std::regex_match(nameAfter(path, "C:\\second\\"), kTempName)) << path;
    EXPECT_FALSE(isPathTaken(path));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST(TempFileName, NeverAnswersATakenName) {
    test::ScopedDrives drives;
    drives.mkdir("first");
    drives.mkdir("second");
    // The first folder takes draws 1 to 11, the second the next 11.
    RandomSeed(99);
    for (int draw = 0; draw < 22; ++draw) {
        const char* folder = draw < 11 ? "first" : "second";
        std::ofstream(drives.native(folder) / (RandomTempName() + ".TMP"));
    }
    RandomSeed(99);
    test::RecordingMessageBoxes boxes;
    // With all 22 draws taken, the answer is empty and exactly one Information/Ok message names
    // the second folder with its backslash added.
    EXPECT_EQ(pickTempFileName("C:\\first\\", "C:\\second"), "");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Error Cannot Open File in C:\\second\\");
    EXPECT_EQ(boxes.shown()[0].icon, platform::events::MessageIcon::Information);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::events::MessageButtons::Ok);
}

TEST(TempFileName, AnythingAtAPathTakesIt) {
    test::ScopedDrives drives;
    drives.mkdir("d/Folder");
    std::ofstream(drives.native("d/File.TMP"));
    std::ofstream(drives.native("d/.hidden"));
    struct Case {
        const char* path;
        bool taken;
    };
    // A folder, a hidden file and a differently cased name all count as taken; a missing parent
    // folder means free.
    const Case cases[] = {
        {"C:\\d\\File.TMP", true}, {"c:\\D\\file.tmp", true},  {"C:\\d\\folder", true},
        {"C:\\d\\.hidden", true},  {"C:\\d\\free.TMP", false}, {"C:\\none\\x.TMP", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isPathTaken(c.path), c.taken);
    }
}

TEST(TempFileName, TrailingSeparatorIsAddedOnce) {
    struct Case {
        const char* folder;
        const char* expected;
    };
    // Empty input gives a lone backslash, and an existing forward slash is kept, not doubled.
    const Case cases[] = {
        {"C:\\tmp", "C:\\tmp\\"},
        {"C:\\tmp\\", "C:\\tmp\\"},
        {"/tmp/", "/tmp/"},
        {"", "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withTrailingSeparator(c.folder), c.expected) << c.folder;
    }
}

}  // namespace
}  // namespace vx::runtime
