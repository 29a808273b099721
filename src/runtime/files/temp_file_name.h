// Picking names for new temporary files: a random name that nothing on disk holds yet, first in
// the temporary folder (or a folder the caller names), then in the program's own folder.
#pragma once

#include <string>
#include <string_view>

namespace vx::runtime {

// The temporary folder as a path text ending in a separator: "TEMP", then "TMP" when that is
// blank, then the system's own temporary folder.
std::string defaultTempFolder();

// `folder` with a trailing "\" unless it already ends in a separator.
std::string withTrailingSeparator(std::string_view folder);

// Whether anything (file, folder, hidden entry) exists at `windowsPath`; names are compared
// without regard to case.
bool isPathTaken(std::string_view windowsPath);

// A new name `folder` + RandomTempName() + ".TMP" that no file holds, drawn at most 11 times in
// `folder` (blank: the temporary folder) and then at most 11 times in `fallbackFolder`. When
// every draw is taken, shows "Error Cannot Open File in " + `fallbackFolder` and answers "".
std::string pickTempFileName(std::string_view folder, std::string_view fallbackFolder);

// pickTempFileName with the program's own folder as the fallback; seeds the random generator
// from the clock first.
std::string TempFileName(std::string_view folder = {});

}  // namespace vx::runtime
