// Small file functions of the standard library: the folder part of a path, existence tests,
// finding and deleting files by pattern, reading a file as text, saving a text to a new
// temporary file, and the path of a picture in the graphics folder. None of them throws; a
// failed look-up answers 0, false or "".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::runtime {

// The folder part of a path with its trailing separator ("\" or "/"), or for "C:name" the
// drive's root, where a look-up reads it; "" when it has neither.
std::string folderOf(std::string_view path);

// 1 when at least one normal file (not a folder, hidden or system entry) matches `path`, "*"
// and "?" allowed in its last part; 0 otherwise and when the look-up fails.
std::int16_t FileExists(std::string_view path);

// The same test as FileExists.
std::int16_t FileFound(std::string_view path);

// Name (without folder) of the first normal file matching `pattern`; "" when none.
std::string FindFile(std::string_view pattern);

// Deletes every normal file matching `pattern`; true when at least one matched and every match
// was deleted.
bool KillFile(std::string_view pattern);

// The whole file, each byte read as a Windows-1252 character, when FileExists(path) is 1;
// "" otherwise or when it cannot be read.
std::string ReadFileText(std::string_view path);

// ReadFileText of the trimmed path; "" for a blank path.
std::string LoadFileText(std::string_view path);

// Writes `text` as Windows-1252 bytes to a new file named by TempFileName(folder) (blank: the
// temporary folder) and answers its path; "" for an empty text or when no file could be made.
std::string SaveTextToFile(std::string_view text, std::string_view folder);

// The graphics folder (ending in "\") that PicturePath looks in; set once at start-up.
void setPictureFolder(std::string graphPath);
const std::string& pictureFolder();

// The full path of an existing picture file: a bare name is looked for in the graphics folder,
// a path with ":\" or "\\" (or, off Windows, one starting with "/") is taken as it stands.
// "" for a blank name or when no normal file exists there.
std::string PicturePath(std::string_view name);

}  // namespace vx::runtime
