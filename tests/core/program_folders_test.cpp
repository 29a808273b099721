/*
 * Checks that readProgramFolders takes the data and graphics folders from the settings file and
 * ends each with a backslash, and that applyPathSettings moves the process-wide drive root to the
 * configured folder.
 */
#include "core/program_folders.h"

#include <gtest/gtest.h>

#include "platform/os/profile.h"
#include "platform/os/windows_path.h"
#include "support/test_support.h"

namespace vx::core {
namespace {

TEST(ProgramFolders, ReadsTheFoldersAndTheDriveRoot) {
    test::TempDir dir;
    const auto settings =
        dir.write("s.ini",
                  "[VXFiles]\nDataPath=/srv/dados\nGraphPath=C:\\vare\\imagens\\\n"
                  "[Paths]\nDriveRoot=" +
                      (dir.path() / "drives").string() + "\n");
    // The drive root is process-wide, so it is saved here and put back at the end, and later tests
    // do not see this temporary folder.
    const auto savedRoot = platform::os::driveRoot();
    platform::os::setProgramSettingsFile(settings);

    const ProgramFolders folders = readProgramFolders();
    // A path without a trailing backslash gains one, while one that already ends in a backslash
    // comes back unchanged.
    EXPECT_EQ(folders.dataPath, "/srv/dados\\");
    EXPECT_EQ(folders.graphPath, "C:\\vare\\imagens\\");
    EXPECT_EQ(folders.menuPath, programFolder());
    EXPECT_EQ(folders.auxPath.back(), '\\');

    applyPathSettings();
    EXPECT_EQ(platform::os::driveRoot(), dir.path() / "drives");

    // Both settings are restored, so no later test reads this file or this drive root.
    platform::os::setProgramSettingsFile({});
    platform::os::setDriveRoot(savedRoot);
}

}  // namespace
}  // namespace vx::core
