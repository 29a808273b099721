#include "runtime/files/file_functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

// Restores the graphics folder at the end of the scope.
class ScopedPictureFolder {
public:
    // Reads the current folder before replacing it so the destructor can restore exactly that
    // value; copying is deleted so only one object restores it.
    explicit ScopedPictureFolder(std::string folder) : m_saved(pictureFolder()) {
        setPictureFolder(std::move(folder));
    }
    ~ScopedPictureFolder() { setPictureFolder(m_saved); }
    ScopedPictureFolder(const ScopedPictureFolder&) = delete;
    ScopedPictureFolder& operator=(const ScopedPictureFolder&) = delete;

private:
    std::string m_saved;
};

TEST(FileFunctions, FolderOfKeepsTheSeparatorOrTheDriveRoot) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // Either separator ends the folder and is kept; a drive-relative name like C:file.txt yields
    // the drive root C:\\, and a bare name or empty string yields empty.
    const Case cases[] = {
        {"C:\\data\\file.txt", "C:\\data\\"},
        {"/tmp/a/b.txt", "/tmp/a/"},
        {"a\\b/c", "a\\b/"},
        {"C:file.txt", "C:\\"},
        {"file.txt", ""},
        {"", ""},
        {"C:\\", "C:\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
}

TEST(FileFunctions, FileExistsCountsOnlyNormalFiles) {
    test::ScopedDrives drives;
    drives.write("ventrixa/RUVUDODA.cfg", "x");
    drives.write("ventrixa/.hidden", "x");
    fs::create_directories(drives.native("vare/imagens"));
    struct Case {
        const char* path;
        std::int16_t found;
        const char* name;
    };
    // Matching ignores case, and * or ? patterns answer the real on-disk name; a directory, a
    // dot-prefixed file, an unknown drive, a folder path ending in a backslash and an empty string
    // all count as not found.
    const Case cases[] = {
        {"C:\\ventrixa\\RUVUDODA.cfg", 1, "RUVUDODA.cfg"},
        {"c:\\ventrixa\\ruvudoda.cfg", 1, "RUVUDODA.cfg"},
        {"c:\\ventrixa\\*.CFG", 1, "RUVUDODA.cfg"},
        {"c:\\ventrixa\\ruvudod?.cfg", 1, "RUVUDODA.cfg"},
        {"c:\\ventrixa\\ruvudoda1.cfg", 0, ""},
        {"c:\\vare\\imagens", 0, ""},
        {"c:\\ventrixa\\.hidden", 0, ""},
        {"q:\\nowhere\\x.cfg", 0, ""},
        {"c:\\ventrixa\\", 0, ""},
        {"", 0, ""},
    };
    // All three lookups must agree on each case; FindFile answers the stored name, never the
    // pattern.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.found);
        EXPECT_EQ(FileFound(c.path), c.found);
        EXPECT_EQ(FindFile(c.path), c.name);
    }
}

TEST(FileFunctions, KillFileDeletesEveryMatch) {
    test::ScopedDrives drives;
    drives.write("d/a.tmp", "1");
    drives.write("d/B.TMP", "2");
    drives.write("d/keep.txt", "3");
    // The pattern removes a.tmp and B.TMP regardless of case; a repeat finds nothing and answers
    // false, as does an empty path.
    EXPECT_TRUE(KillFile("C:\\d\\*.tmp"));
    EXPECT_FALSE(fs::exists(drives.native("d/a.tmp")));
    EXPECT_FALSE(fs::exists(drives.native("d/B.TMP")));
    EXPECT_TRUE(fs::exists(drives.native("d/keep.txt")));
    EXPECT_FALSE(KillFile("C:\\d\\*.tmp"));
    EXPECT_FALSE(KillFile(""));
}

TEST(FileFunctions, KillFileOfADrivePathWithoutBackslashDeletesWhatItFound) {
    test::ScopedDrives drives;
    drives.write("x.tmp", "drive");
    test::TempDir cwd;
    cwd.write("x.tmp", "elsewhere");
    const fs::path saved = fs::current_path();
    fs::current_path(cwd.path());
    const bool killed = KillFile("C:x.tmp");
    // The working directory is put back right after the call, before any check runs.
    fs::current_path(saved);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(fs::exists(drives.native("x.tmp")));
    EXPECT_EQ(test::readFile(cwd.path() / "x.tmp"), "elsewhere");
}

TEST(FileFunctions, ReadFileTextTakesEveryByteAsAnAnsiCharacter) {
    test::ScopedDrives drives;
    // The explicit length keeps the embedded NUL in the written bytes; the expected text is built
    // with a length for the same reason, so the NUL and the y after it must be read too.
    drives.write("d/text.txt", std::string("A\xE7\xE3o \x80\r\nz\0y", 11));
    EXPECT_EQ(ReadFileText("C:\\D\\TEXT.TXT"), std::string("Ação €\r\nz\0y", 15));
    // LoadFileText trims blanks around the path and otherwise reads the same bytes; a missing file
    // and a blank path both answer empty.
    EXPECT_EQ(LoadFileText("  C:\\d\\text.txt  "), ReadFileText("C:\\d\\text.txt"));
    EXPECT_EQ(ReadFileText("C:\\d\\missing.txt"), "");
    EXPECT_EQ(LoadFileText("   "), "");
}

TEST(FileFunctions, ReadFileTextOfALargeFileIsWhole) {
    test::ScopedDrives drives;
    // The content spans several 512-byte blocks plus a partial one, so a read that stopped early
    // would show up as a shorter string.
    const std::string content(512 * 3 + 7, 'x');
    drives.write("d/big.txt", content);
    EXPECT_EQ(ReadFileText("C:\\d\\big.txt"), content);
}

TEST(FileFunctions, SaveTextToFileWritesAnsiBytesToANewFile) {
    test::ScopedDrives drives;
    fs::create_directories(drives.native("out"));
    // The folder is given without a trailing backslash, yet the answer starts with C:\\out\\; the
    // raw bytes are checked first and then read back to the original text.
    const std::string path = SaveTextToFile("Ação\r\n", "C:\\out");
    ASSERT_EQ(path.rfind("C:\\out\\", 0), 0u) << path;
    EXPECT_EQ(test::readFile(platform::os::toNativePath(path)), "A\xE7\xE3o\r\n");
    EXPECT_EQ(ReadFileText(path), "Ação\r\n");

    // A second save picks another name rather than overwriting the first, and empty text answers
    // empty.
    const std::string second = SaveTextToFile("x", "C:\\out\\");
    EXPECT_NE(second, path);
    EXPECT_EQ(SaveTextToFile("", "C:\\out"), "");
}

TEST(FileFunctions, SaveTextToFileThatCannotWriteAnswersBlank) {
    test::ScopedDrives drives;
    // Message boxes are recorded during the call; only the blank answer is checked here.
    test::RecordingMessageBoxes boxes;
    EXPECT_EQ(SaveTextToFile("x", "C:\\missing\\folder"), "");
}

TEST(FileFunctions, PicturePathLooksForBareNamesInTheGraphicsFolder) {
    test::ScopedDrives drives;
    drives.write("vare/graph/Ok.bmp", "bmp");
    drives.write("vare/imagens/Cancel.bmp", "bmp");
    ScopedPictureFolder graphics("C:\\vare\\graph\\");
    const std::string native = drives.native("vare/imagens/Cancel.bmp").string();
    struct Case {
        std::string name;
        std::string path;
    };
    // A bare name is looked up in the graphics folder and answered with blanks trimmed and the
    // caller's casing kept, so Cancel.bmp, which exists only elsewhere, is not found. A full path,
    // in drive form or native form, is checked exactly as given.
    const Case cases[] = {
        {"Ok.bmp", "C:\\vare\\graph\\Ok.bmp"},
        {"  ok.BMP ", "C:\\vare\\graph\\ok.BMP"},
        {"Cancel.bmp", ""},
        {"C:\\vare\\imagens\\Cancel.bmp", "C:\\vare\\imagens\\Cancel.bmp"},
        {"C:\\vare\\imagens\\Ok.bmp", ""},
        {native, native},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PicturePath(c.name), c.path);
    }
}

}  // namespace
}  // namespace vx::runtime
