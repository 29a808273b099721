/*
 * Tests VxDir, a folder handle whose path is set with setSource; Exists, Create, Delete, Rename,
 * the name queries and the listings each leave a numeric code in ErrCode. In these cases 0 means
 * success, 1 a blank source or pattern, 2 a missing folder, 3 an existing target, an existing
 * folder to create or a missing rename source, 4 a folder that is not empty or not a folder, and
 * -1 another rename failure. GetFiles answers VXFile objects and GetDirectories VxDir objects,
 * each with a source built from the listed folder and the entry name.
 */
#include "runtime/files/vx_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::runtime {
namespace {

namespace fs = std::filesystem;

TEST(VxDir, SourceEndsInBackslash) {
    struct Case {
        const char* path;
        const char* source;
    };
    // setSource adds one trailing backslash unless one is there, and leaves an empty path empty.
    const Case cases[] = {
        {"c:\\ventrixa", "c:\\ventrixa\\"},
        {"c:\\ventrixa\\", "c:\\ventrixa\\"},
        {"C:\\", "C:\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VxDir dir;
        dir.setSource(c.path);
        EXPECT_EQ(dir.Source(), c.source);
    }
}

TEST(VxDir, ExistsTestsThePathWithoutItsBackslash) {
    test::ScopedDrives drives;
    drives.mkdir("ventrixa");
    drives.write("vare/file.txt", "x");
    struct Case {
        const char* path;
        std::int16_t exists;
        std::int16_t code;
    };
    // The trailing backslash is stripped before testing, so both spellings match; a drive root, a
    // regular file, and paths with . or .. all count as existing.
    const Case cases[] = {
        {"c:\\ventrixa", 1, 0},
        {"C:\\VENTRIXA\\", 1, 0},
        {"C:\\", 1, 0},
        {"C:\\vare\\file.txt", 1, 0},
        {"C:\\ventrixa\\..", 1, 0},
        {"C:\\ventrixa\\.\\", 1, 0},
        {".", 1, 0},
        {"c:\\missing", 0, 2},
        {"c:\\missing\\", 0, 2},
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VxDir dir;
        dir.setSource(c.path);
        EXPECT_EQ(dir.Exists(), c.exists);
        EXPECT_EQ(dir.ErrCode(), c.code);
    }
}

TEST(VxDir, CreateReportsTheLastLevel) {
    test::ScopedDrives drives;
    drives.mkdir("vare");
    drives.write("afile", "x");
    struct Case {
        const char* path;
        std::int16_t code;
        const char* made;  // folder that must exist afterwards, "" for none
    };
    const Case cases[] = {
        {"c:\\vare", 3, "vare"},
        {"c:\\VARE\\imagens", 0, "vare/imagens"},
        {"c:\\ventrixa\\a\\b\\", 0, "ventrixa/a/b"},
        {"c:\\afile\\sub", 3, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VxDir dir;
        dir.setSource(c.path);
        dir.Create();
        EXPECT_EQ(dir.ErrCode(), c.code);
        if (*c.made != '\0') {
            EXPECT_TRUE(fs::is_directory(drives.native(c.made)));
        }
    }
    EXPECT_FALSE(fs::exists(drives.native("VARE")));
    EXPECT_TRUE(fs::is_regular_file(drives.native("afile")));
}

// The mapped drive root itself need not exist first; Create makes it too.
TEST(VxDir, CreateMakesTheDriveFolderToo) {
    test::ScopedDrives drives;
    VxDir dir;
    dir.setSource("c:\\ventrixa");
    EXPECT_EQ(dir.Exists(), 0);
    dir.Create();
    EXPECT_EQ(dir.ErrCode(), 0);
    EXPECT_EQ(dir.Exists(), 1);
}

TEST(VxDir, DeleteRemovesOnlyAnEmptyFolder) {
    test::ScopedDrives drives;
    drives.mkdir("empty");
    drives.write("full/x.txt", "x");
    drives.write("file.txt", "x");
    struct Case {
        const char* path;
        std::int16_t code;
    };
    // Only the empty folder goes; a folder with content and a plain file both answer 4 and remain.
    const Case cases[] = {
        {"C:\\EMPTY", 0}, {"C:\\full\\", 4}, {"C:\\file.txt", 4}, {"C:\\missing", 2}, {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VxDir dir;
        dir.setSource(c.path);
        dir.Delete();
        EXPECT_EQ(dir.ErrCode(), c.code);
    }
    EXPECT_FALSE(fs::exists(drives.native("empty")));
    EXPECT_TRUE(fs::exists(drives.native("full/x.txt")));
    EXPECT_TRUE(fs::exists(drives.native("file.txt")));
}

TEST(VxDir, RenameMovesTheFolderWhenTheNewNameIsFree) {
    test::ScopedDrives drives;
    drives.write("old/x.txt", "x");
    drives.mkdir("taken");
    struct Case {
        const char* source;
        const char* target;
        std::int16_t code;
    };
    // The cases share one drive and run in order, so C:\\old exists until the last case moves it.
    // A taken target, with or without a backslash, answers 3 and moves nothing, and a missing
    // source also answers 3. An empty target or a missing parent answers -1.
    const Case cases[] = {
        {"C:\\old", "C:\\TAKEN", 3},
        {"C:\\old", "C:\\taken\\", 3},
        {"C:\\missing", "C:\\other", 3},
        {"", "C:\\other", 1},
        {"C:\\old", "", -1},
        {"C:\\old", "C:\\nowhere\\new", -1},
        {"C:\\OLD\\", "C:\\new\\", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        VxDir dir;
        dir.setSource(c.source);
        dir.Rename(c.target);
        EXPECT_EQ(dir.ErrCode(), c.code);
    }
    EXPECT_FALSE(fs::exists(drives.native("old")));
    EXPECT_TRUE(fs::exists(drives.native("new/x.txt")));
    EXPECT_TRUE(fs::is_directory(drives.native("taken")));
}

// A dot-prefixed target counts as existing, so neither a folder nor a file is renamed over one.
TEST(VxDir, RenameNeverReplacesAHiddenEntry) {
    test::ScopedDrives drives;
    drives.write("old/x.txt", "x");
    drives.mkdir(".hidden");
    drives.write("file.txt", "file");
    drives.write(".kept", "kept");
    struct Case {
        const char* source;
        const char* target;
    };
    const Case cases[] = {
        {"C:\\old", "C:\\.hidden"},
        {"C:\\file.txt", "C:\\.kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        VxDir dir;
        dir.setSource(c.source);
        dir.Rename(c.target);
        EXPECT_EQ(dir.ErrCode(), 3);
    }
    EXPECT_TRUE(fs::exists(drives.native("old/x.txt")));
    EXPECT_TRUE(fs::is_directory(drives.native(".hidden")));
    EXPECT_EQ(test::readFile(drives.native("file.txt")), "file");
    EXPECT_EQ(test::readFile(drives.native(".kept")), "kept");
}

TEST(VxDir, NameQueries) {
    test::ScopedDrives drives;
    drives.mkdir("ventrixa");
    VxDir dir;
    dir.setSource("C:\\ventrixa\\");
    // GetAbsoluteName drops the trailing backslash and GetName answers the last component; for a
    // missing folder both are empty, with code 2.
    EXPECT_EQ(dir.GetAbsoluteName(), "C:\\ventrixa");
    EXPECT_EQ(dir.GetName(), "ventrixa");
    EXPECT_EQ(dir.ErrCode(), 0);
    dir.setSource("C:\\missing");
    EXPECT_EQ(dir.GetAbsoluteName(), "");
    EXPECT_EQ(dir.GetName(), "");
    EXPECT_EQ(dir.ErrCode(), 2);
}

TEST(VxDir, VxDirFileWithTheFolderAttributeFindsFolders) {
    test::ScopedDrives drives;
    drives.mkdir("d/sub");
    drives.write("d/file.txt", "x");
    VxDir dir;
    // Attribute 16 lets folders match, so s* finds sub; with 0 only files match, nothing does, and
    // the code is 2. FILE.TXT answers the stored name file.txt, and a blank pattern sets 1.
    EXPECT_EQ(dir.VxDirFile("C:\\d\\s*", 16), "sub");
    EXPECT_EQ(dir.ErrCode(), 0);
    EXPECT_EQ(dir.VxDirFile("C:\\d\\s*", 0), "");
    EXPECT_EQ(dir.ErrCode(), 2);
    EXPECT_EQ(dir.VxDirFile("C:\\d\\FILE.TXT", 0), "file.txt");
    EXPECT_EQ(dir.VxDirFile(" ", 16), "");
    EXPECT_EQ(dir.ErrCode(), 1);
}

// Keeps the listing order, so comparing against the expected vectors also checks the order.
std::vector<std::string> namesOf(const std::vector<VXFile>& files) {
    std::vector<std::string> names;
    for (const VXFile& file : files) {
        names.push_back(file.Name());
    }
    return names;
}

TEST(VxDir, GetFilesTakesAFilterWithoutStarAsAnExtension) {
    test::ScopedDrives drives;
    drives.write("d/a.txt", "1");
    drives.write("d/B.TXT", "2");
    drives.write("d/c.cfg", "3");
    drives.write("d/txt", "4");
    drives.write("d/.hidden.txt", "5");
    drives.write("d/sub.txt/inner", "6");
    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    // A filter without * is an extension, so txt matches a.txt and B.TXT but not the file named
    // txt. * or an empty filter lists every regular, non-hidden file, leaving out the folder
    // sub.txt and .hidden.txt. The expected order ignores case.
    const std::vector<Case> cases = {
        {"txt", {"a.txt", "B.TXT"}},
        {"*.txt", {"a.txt", "B.TXT"}},
        {"cfg", {"c.cfg"}},
        {"*", {"a.txt", "B.TXT", "c.cfg", "txt"}},
        {"", {"a.txt", "B.TXT", "c.cfg", "txt"}},
        {"xml", {}},
    };
    VxDir dir;
    dir.setSource("C:\\D");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::vector<VXFile> files = dir.GetFiles(c.filter);
        EXPECT_EQ(namesOf(files), c.names);
        EXPECT_EQ(dir.ErrCode(), 0);
        for (const VXFile& file : files) {
            // Each Source joins the folder as set, C:\\D\\, with the entry's name.
            EXPECT_EQ(file.Source(), "C:\\D\\" + file.Name());
        }
    }
}

// A blank source sets 1 and a missing folder 2, and in both cases the lists come back empty.
TEST(VxDir, ListingsOfABlankOrMissingFolderAreEmpty) {
    test::ScopedDrives drives;
    VxDir dir;
    EXPECT_TRUE(dir.GetFiles("txt").empty());
    EXPECT_EQ(dir.ErrCode(), 1);
    EXPECT_TRUE(dir.GetDirectories("*").empty());
    EXPECT_EQ(dir.ErrCode(), 1);
    dir.setSource("C:\\missing");
    EXPECT_TRUE(dir.GetFiles("txt").empty());
    EXPECT_EQ(dir.ErrCode(), 2);
    EXPECT_TRUE(dir.GetDirectories("*").empty());
    EXPECT_EQ(dir.ErrCode(), 2);
}

TEST(VxDir, GetDirectoriesListsSubFolders) {
    test::ScopedDrives drives;
    drives.mkdir("d/Sub1");
    drives.mkdir("d/sub2");
    drives.mkdir("d/other");
    drives.mkdir("d/.hidden");
    drives.write("d/subfile", "x");
    struct Case {
        const char* filter;
        std::vector<std::string> sources;
    };
    // Folder names are matched by wildcard, ignoring case; the hidden folder and the file subfile
    // are left out, and each Source ends in a backslash.
    const std::vector<Case> cases = {
        {"sub*", {"C:\\d\\Sub1\\", "C:\\d\\sub2\\"}},
        {"*", {"C:\\d\\other\\", "C:\\d\\Sub1\\", "C:\\d\\sub2\\"}},
        {"", {"C:\\d\\other\\", "C:\\d\\Sub1\\", "C:\\d\\sub2\\"}},
        {"none*", {}},
    };
    VxDir dir;
    dir.setSource("C:\\d\\");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<std::string> sources;
        for (const VxDir& sub : dir.GetDirectories(c.filter)) {
            sources.push_back(sub.Source());
        }
        EXPECT_EQ(sources, c.sources);
        EXPECT_EQ(dir.ErrCode(), 0);
    }
}

}  // namespace
}  // namespace vx::runtime
