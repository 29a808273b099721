// Maps the Windows paths that the program keeps as written ("C:\vare\imagens\Ok.bmp",
// ".\imagens\ventrixa.ini", a folder read from the settings file followed by "\") to paths of
// the machine it runs on. On Windows the mapping is the identity. Elsewhere a drive path
// "X:\a\b" lives under a configurable drive root as "<root>/x/a/b", "\" separates components
// like "/", and every component is resolved without regard to case, as the Windows file system
// resolves it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx::platform::os {

// The folder under which drive letters live. Defaults to "$XDG_DATA_HOME/utilestduplica/drives"
// (or "~/.local/share/utilestduplica/drives"); the settings key DriveRoot of section [Paths]
// replaces it at start-up.
std::filesystem::path driveRoot();
void setDriveRoot(const std::filesystem::path& root);

// The native path that `windowsPath` names. Components that exist under another case resolve
// to the existing entry; components that do not exist are kept as written, so that creating a
// file creates it with the name the program gave. UNC paths ("\\server\share\x") map to
// "<root>/unc/server/share/x". Native absolute paths ("/home/...") are taken as they are.
std::filesystem::path toNativePath(std::string_view windowsPath);

// True when `windowsPath` names something absolute: a drive path, a UNC path, or (off Windows)
// a native absolute path.
bool isAbsoluteWindowsPath(std::string_view windowsPath);

// A file name with its letters folded to lower case as Windows folds them for comparison
// (ASCII and Latin-1 letters).
std::u32string foldedFileName(std::string_view name);

// Case-insensitive comparison of two file names, as Windows compares them.
bool sameFileName(std::string_view a, std::string_view b);

}  // namespace vx::platform::os
