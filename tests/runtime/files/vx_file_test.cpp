/*
 * Tests VXFile, a handle on a file path set with setSource, whose operations report through
 * ErrCode and ErrDescription. Exists resolves the source, wildcards and case differences included,
 * to a regular non-hidden file and stores the on-disk name in Name. Length, Copy and Delete then
 * act on that resolved file. Create and Copy throw VxError when the write fails, while the other
 * calls set codes: 0 success, 1 blank source, 2 not found, 3 target exists, -1 another failure.
 * SetExt, RandomName and GetTemporaryName build names, the last two from the runtime's seeded
 * generator.
 */
#include "runtime/files/vx_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/os/windows_path.h"
#include "runtime/numbers/random.h"
#include "runtime/vx_error.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

TEST(VXFile, NewObjectIsBlank) {
    VXFile file;
    EXPECT_EQ(file.Source(), "");
    EXPECT_EQ(file.Name(), "");
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_EQ(file.ErrDescription(), "");
    // Separator is called without an object and answers a single backslash.
    EXPECT_EQ(VXFile::Separator(), "\\");
}

TEST(VXFile, ExistsLooksUpNormalFilesWithoutRegardToCase) {
    test::ScopedDrives drives;
    drives.write("ventrixa/RUVUDODA.cfg", "x");
    drives.write("ventrixa/.hidden.cfg", "x");
    fs::create_directories(drives.native("ventrixa/folder.cfg"));
    struct Case {
        const char* source;
        std::int16_t exists;
        const char* name;
        std::int16_t code;
        const char* description;
    };
    // Every found case records RUVUDODA.cfg as spelled on disk; a folder, a hidden file, a missing
    // folder and a non-matching name give 2, and an empty or all-blank source gives 1.
    const Case cases[] = {
        {"C:\\ventrixa\\RUVUDODA.cfg", 1, "RUVUDODA.cfg", 0, ""},
        {"c:\\ventrixa\\ruvudoda.cfg", 1, "RUVUDODA.cfg", 0, ""},
        {"C:\\VENTRIXA\\Ruvudoda.CFG", 1, "RUVUDODA.cfg", 0, ""},
        {"c:\\ventrixa\\ruvu*.cfg", 1, "RUVUDODA.cfg", 0, ""},
        {"c:\\ventrixa\\ruvudoda.cf?", 1, "RUVUDODA.cfg", 0, ""},
        {"c:\\ventrixa\\ruvudoda1.cfg", 0, "", 2, "File Does Not Exists"},
        {"c:\\ventrixa\\folder.cfg", 0, "", 2, "File Does Not Exists"},
        {"c:\\ventrixa\\.hidden.cfg", 0, "", 2, "File Does Not Exists"},
        {"c:\\nowhere\\ruvudoda.cfg", 0, "", 2, "File Does Not Exists"},
        {"", 0, "", 1, "Invalid File Instance"},
        {"   ", 0, "", 1, "Invalid File Instance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        VXFile file;
        file.setSource(c.source);
        EXPECT_EQ(file.Exists(), c.exists);
        EXPECT_EQ(file.Name(), c.name);
        EXPECT_EQ(file.ErrCode(), c.code);
        EXPECT_EQ(file.ErrDescription(), c.description);
    }
}

// Each Exists call resolves the current source again, and a success clears the earlier
// description.
TEST(VXFile, SharedInstanceFollowsItsSource) {
    test::ScopedDrives drives;
    drives.write("ventrixa/RUVUDODA.cfg", "x");
    VXFile file;
    file.setSource("c:\\ventrixa\\missing.cfg");
    EXPECT_EQ(file.Exists(), 0);
    EXPECT_EQ(file.ErrDescription(), "File Does Not Exists");
    file.setSource("c:\\ventrixa\\ruvudoda.cfg");
    EXPECT_EQ(file.Exists(), 1);
    EXPECT_EQ(file.ErrDescription(), "");
}

TEST(VXFile, CreateMakesAnEmptyFileAndKeepsAnExistingOne) {
    test::ScopedDrives drives;
    fs::create_directories(drives.native("ventrixa"));
    VXFile file;
    file.setSource("C:\\ventrixa\\New.txt");
    file.Create();
    ASSERT_TRUE(fs::exists(drives.native("ventrixa/New.txt")));
    EXPECT_EQ(fs::file_size(drives.native("ventrixa/New.txt")), 0u);

    drives.write("ventrixa/Kept.txt", "content");
    // Different casing still finds Kept.txt, so its content is kept and no kept.TXT twin is made.
    file.setSource("c:\\VENTRIXA\\kept.TXT");
    file.Create();
    EXPECT_EQ(test::readFile(drives.native("ventrixa/Kept.txt")), "content");
    EXPECT_FALSE(fs::exists(drives.native("ventrixa/kept.TXT")));
}

TEST(VXFile, CreateInAMissingFolderThrows) {
    test::ScopedDrives drives;
    VXFile file;
    file.setSource("C:\\missing\\New.txt");
    EXPECT_THROW(file.Create(), VxError);
}

// Every file matching the pattern is removed, ignoring case; when nothing matches, the code is 2.
TEST(VXFile, DeleteRemovesEveryMatchingFile) {
    test::ScopedDrives drives;
    drives.write("d/a.tmp", "1");
    drives.write("d/B.TMP", "2");
    drives.write("d/c.txt", "3");
    VXFile file;
    file.setSource("C:\\d\\*.tmp");
    file.Delete();
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_FALSE(fs::exists(drives.native("d/a.tmp")));
    EXPECT_FALSE(fs::exists(drives.native("d/B.TMP")));
    EXPECT_TRUE(fs::exists(drives.native("d/c.txt")));

    file.setSource("C:\\d\\gone.tmp");
    file.Delete();
    EXPECT_EQ(file.ErrCode(), 2);
}

// The length, the copy and the delete all use the x.tmp on the mapped drive root, not the one in
// the working directory; 5 is the byte count of drive.
TEST(VXFile, ADrivePathWithoutBackslashActsOnTheFileItFound) {
    test::ScopedDrives drives;
    drives.write("x.tmp", "drive");
    test::TempDir cwd;
    cwd.write("x.tmp", "elsewhere");
    const fs::path saved = fs::current_path();
    fs::current_path(cwd.path());
    VXFile file;
    file.setSource("C:x.tmp");
    const std::optional<std::int32_t> length = file.GetLength();
    EXPECT_NO_THROW(file.Copy("C:\\copy.tmp"));
    file.Delete();
    fs::current_path(saved);
    EXPECT_EQ(length, std::optional<std::int32_t>(5));
    EXPECT_EQ(test::readFile(drives.native("copy.tmp")), "drive");
    EXPECT_FALSE(fs::exists(drives.native("x.tmp")));
    EXPECT_EQ(test::readFile(cwd.path() / "x.tmp"), "elsewhere");
}

TEST(VXFile, CopyOntoItselfKeepsTheContent) {
    test::ScopedDrives drives;
    drives.write("a/x.txt", "content");
    VXFile file;
    file.setSource("C:\\a\\x.txt");
    // The destination is the source under other casing, so Copy throws instead of truncating it.
    EXPECT_THROW(file.Copy("c:\\A\\X.TXT"), VxError);
    EXPECT_EQ(test::readFile(drives.native("a/x.txt")), "content");
}

// The existing destination is found ignoring case and overwritten under its stored name
// RUVUDODA.cfg; the source stays, and a new destination name is created as given.
TEST(VXFile, CopyOverwritesTheDestination) {
    test::ScopedDrives drives;
    drives.write("vare/imagens/RUVUDODA.xml", "<new/>");
    drives.write("ventrixa/RUVUDODA.cfg", "<old/>");
    VXFile file;
    file.setSource("c:\\vare\\imagens\\ruvudoda.xml");
    file.Copy("c:\\ventrixa\\ruvudoda.cfg");
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_EQ(test::readFile(drives.native("ventrixa/RUVUDODA.cfg")), "<new/>");
    EXPECT_EQ(test::readFile(drives.native("vare/imagens/RUVUDODA.xml")), "<new/>");

    file.Copy("C:\\ventrixa\\RUVUDODA1.cfg");
    EXPECT_EQ(test::readFile(drives.native("ventrixa/RUVUDODA1.cfg")), "<new/>");
}

// A missing source sets 2 and creates nothing, not even the destination folder; an empty source
// also gives 2 here, not 1.
TEST(VXFile, CopyOfAMissingFileSetsCodeTwo) {
    test::ScopedDrives drives;
    VXFile file;
    file.setSource("c:\\vare\\imagens\\ruvudoda.xml");
    file.Copy("c:\\ventrixa\\ruvudoda.cfg");
    EXPECT_EQ(file.ErrCode(), 2);
    EXPECT_FALSE(fs::exists(drives.native("ventrixa")));

    file.setSource("");
    file.Copy("c:\\ventrixa\\ruvudoda.cfg");
    EXPECT_EQ(file.ErrCode(), 2);
}

TEST(VXFile, CopyThatFailsThrows) {
    test::ScopedDrives drives;
    drives.write("a/x.txt", "x");
    VXFile file;
    file.setSource("C:\\a\\x.txt");
    EXPECT_THROW(file.Copy("C:\\missing\\x.txt"), VxError);
}

// Rename moves the file on disk, but Source keeps the old text, so further calls on the new file
// need setSource.
TEST(VXFile, RenameMovesTheFileAndKeepsSource) {
    test::ScopedDrives drives;
    drives.write("a/old.txt", "data");
    VXFile file;
    file.setSource("C:\\A\\OLD.txt");
    file.Rename("C:\\a\\new.txt");
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_EQ(file.Source(), "C:\\A\\OLD.txt");
    EXPECT_FALSE(fs::exists(drives.native("a/old.txt")));
    EXPECT_EQ(test::readFile(drives.native("a/new.txt")), "data");
}

TEST(VXFile, RenameNeverReplacesAnExistingEntry) {
    test::ScopedDrives drives;
    drives.write("a/old.txt", "old");
    drives.write("a/Taken.txt", "taken");
    drives.write("a/.hidden", "hidden");
    fs::create_directories(drives.native("a/folder"));
    struct Case {
        const char* target;
        std::int16_t code;
    };
    // Any existing entry, found ignoring case, hidden files and folders included, blocks the
    // rename with 3; an empty target or a missing parent gives -1. In every case the source stays
    // in place.
    const Case cases[] = {
        {"C:\\a\\taken.TXT", 3},      {"C:\\a\\.hidden", 3}, {"C:\\a\\folder", 3}, {"", -1},
        {"C:\\missing\\new.txt", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        VXFile file;
        file.setSource("C:\\a\\old.txt");
        file.Rename(c.target);
        EXPECT_EQ(file.ErrCode(), c.code);
        EXPECT_EQ(test::readFile(drives.native("a/old.txt")), "old");
    }
    EXPECT_EQ(test::readFile(drives.native("a/Taken.txt")), "taken");
    EXPECT_EQ(test::readFile(drives.native("a/.hidden")), "hidden");

    VXFile error;
    error.setSource("C:\\a\\old.txt");
    error.Rename("");
    // Code -1 pairs with the description Unknown Error.
    EXPECT_EQ(error.ErrDescription(), "Unknown Error");
}

// The lookup of the source fails first, so its code 2 is what remains.
TEST(VXFile, RenameOfAMissingFileLeavesTheLookUpCode) {
    test::ScopedDrives drives;
    VXFile file;
    file.setSource("C:\\a\\none.txt");
    file.Rename("C:\\a\\new.txt");
    EXPECT_EQ(file.ErrCode(), 2);
}

TEST(VXFile, NameAndPathQueries) {
    test::ScopedDrives drives;
    drives.write("ventrixa/RUVUDODA.cfg", "12345");
    VXFile file;
    file.setSource("c:\\ventrixa\\ruvudoda.cfg");
    // GetName gives the on-disk casing, while GetAbsoluteName and GetPath keep the source's
    // spelling, GetPath with its backslash; 5 is the length of 12345.
    EXPECT_EQ(file.GetName(), "RUVUDODA.cfg");
    EXPECT_EQ(file.GetAbsoluteName(), "c:\\ventrixa\\ruvudoda.cfg");
    EXPECT_EQ(file.GetPath(), "c:\\ventrixa\\");
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_EQ(file.GetLength(), std::optional<std::int32_t>(5));

    file.setSource("c:\\ventrixa\\missing.cfg");
    EXPECT_EQ(file.GetName(), "");
    EXPECT_EQ(file.GetAbsoluteName(), "");
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(file.ErrCode(), 2);
}

TEST(VXFile, LengthOfAMissingFileIsNoValueThatCountsAsZero) {
    test::ScopedDrives drives;
    drives.write("v/empty.xml", "");
    VXFile file;
    file.setSource("C:\\v\\empty.xml");
    EXPECT_EQ(file.GetLength(), std::optional<std::int32_t>(0));
    file.setSource("C:\\v\\missing.xml");
    const std::optional<std::int32_t> length = file.GetLength();
    // A missing file answers an empty optional rather than 0, so an empty file (0) can be told
    // apart from a missing one; value_or(0) gives the zero a caller would use.
    EXPECT_FALSE(length.has_value());
    EXPECT_EQ(length.value_or(0), 0);
    EXPECT_EQ(file.ErrCode(), 2);
}

TEST(VXFile, LastModifiedIsLocalTime) {
    test::ScopedDrives drives;
    const fs::path native = drives.write("v/stamp.txt", "x");
    std::tm local{};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    // tm_mon 2 is March, since tm months count from 0, and tm_isdst -1 lets mktime settle daylight
    // saving; the stamp is set from local fields, so GetLastModified must answer local time.
    const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(native, std::chrono::file_clock::from_sys(system));

    VXFile file;
    file.setSource("C:\\V\\STAMP.TXT");
    EXPECT_EQ(file.GetLastModified(), makeDateTimeFromFields(2021, 3, 4, 5, 6, 7));
    EXPECT_EQ(file.ErrCode(), 0);
    file.setSource("C:\\v\\none.txt");
    EXPECT_FALSE(file.GetLastModified().has_value());
    EXPECT_EQ(file.ErrCode(), 2);
}

TEST(VXFile, SetExtReplacesOrAppendsTheExtension) {
    struct Case {
        const char* source;
        const char* name;
        const char* extension;
        const char* newSource;
        const char* newName;
    };
    // file.tar.gz becomes file.zip, so the whole tail from the first dot of the file name is
    // replaced; the dot in the folder C:\\a.b is not taken for an extension, and an empty source
    // becomes .tmp.
    const Case cases[] = {
        {"C:\\a\\file.txt", "file.txt", "cfg", "C:\\a\\file.cfg", "file.txt"},
        {"C:\\a\\file.tar.gz", "file.tar.gz", "zip", "C:\\a\\file.zip", "file.tar.gz"},
        {"C:\\a.b\\file", "file", "xml", "C:\\a.b\\file.xml", "file.xml"},
        {"dir.d/file", "file", "xml", "dir.d/file.xml", "file.xml"},
        {"C:\\x.d/file", "", "bak", "C:\\x.bak", ""},
        {"", "", "tmp", ".tmp", ".tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        VXFile file;
        file.setSource(c.source);
        file.setName(c.name);
        file.SetExt(c.extension);
        EXPECT_EQ(file.Source(), c.newSource);
        EXPECT_EQ(file.Name(), c.newName);
    }
}

TEST(VXFile, RandomNameHasFiveDigitsStartingWithZero) {
    VXFile file;
    const std::regex shape("pre0[0-9]{4}\\.suf");
    // Twenty draws give a stray shape, such as a missing leading 0, a chance to show up.
    for (int i = 0; i < 20; ++i) {
        const std::string name = file.RandomName("pre", ".suf");
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
    }
}

TEST(VXFile, GetTemporaryNamePointsAtAFreeName) {
    test::ScopedDrives drives;
    fs::create_directories(drives.native("tmp"));
    for (const char* folder : {"C:\\tmp", "C:\\tmp\\"}) {
        SCOPED_TRACE(folder);
        VXFile file;
        // Both folder spellings give one backslash before the name; Name and Source are set, but
        // no file is created.
        file.GetTemporaryName("vx", ".dat", folder);
        EXPECT_EQ(file.ErrCode(), 0);
        EXPECT_TRUE(std::regex_match(file.Name(), std::regex("vx0[0-9]{4}\\.dat"))) << file.Name();
        EXPECT_EQ(file.Source(), "C:\\tmp\\" + file.Name());
        EXPECT_EQ(file.Exists(), 0);
    }
}

TEST(VXFile, GetTemporaryNameNeverPointsAtAnExistingFile) {
    test::ScopedDrives drives;
    // Replaying the generator's sequence takes every name the 51 draws will produce.
    fs::create_directories(drives.native("full"));
    // Each draw below takes one name, so after reseeding all 51 names that GetTemporaryName can
    // try are taken.
    RandomSeed(4242);
    for (int draw = 0; draw < 51; ++draw) {
        std::ofstream(drives.native("full/t" + RandomFiveDigits() + ".x"));
    }
    RandomSeed(4242);
    VXFile file;
    file.setSource("C:\\mine.txt");
    file.setName("mine.txt");
    file.GetTemporaryName("t", ".x", "C:\\full\\");
    // With no free name, the code is -1 and the earlier Source and Name are kept unchanged.
    EXPECT_EQ(file.ErrCode(), -1);
    EXPECT_EQ(file.ErrDescription(), "Unknown Error");
    EXPECT_EQ(file.Source(), "C:\\mine.txt");
    EXPECT_EQ(file.Name(), "mine.txt");

    // One more free name and the same draws find it.
    RandomSeed(4242);
    for (int draw = 0; draw < 50; ++draw) {
        RandomFiveDigits();
    }
    const std::string last = "t" + RandomFiveDigits() + ".x";
    fs::remove(drives.native("full/" + last));
    RandomSeed(4242);
    // With only the 51st name freed, the search reaches that draw and answers it, so it tries at
    // least 51 names before giving up.
    file.GetTemporaryName("t", ".x", "C:\\full\\");
    EXPECT_EQ(file.ErrCode(), 0);
    EXPECT_EQ(file.Source(), "C:\\full\\" + last);
}

}  // namespace
}  // namespace vx::runtime
