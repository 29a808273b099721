// Directory look-ups with the meaning of FindFirstFile on Windows: the last component of a path
// may hold the wildcards "*" (any run) and "?" (one character), names match without regard to
// case, and only normal entries count: hidden entries (dot-files here), system entries (anything
// that is neither a regular file nor a folder) and "." and ".." never match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::os {

enum class LookupKind {
    NormalFiles,     // regular files only
    FilesAndFolders  // regular files and folders (the folder attribute of a look-up)
};

struct FoundEntry {
    std::string name;  // the entry's name as stored, without its folder
    bool isFolder = false;
};

// Entries of the folder named by `windowsPattern` whose names match its last component, in the
// folder's order sorted by name. A failing look-up (missing folder, empty last component) gives
// an empty list.
std::vector<FoundEntry> findEntries(std::string_view windowsPattern, LookupKind kind);

// The name of the first normal file matching `windowsPattern`, or "" when none matches.
std::string findFirstFile(std::string_view windowsPattern);

// Whether `name` matches `pattern` as Windows matches file names: case folded, "*.*" matching
// every name and a pattern ending in "." matching names without an extension.
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace vx::platform::os
