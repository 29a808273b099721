// Reading and writing of INI ("profile") files with the semantics of GetPrivateProfileStringA
// and WritePrivateProfileStringA, on which the program's settings rely: section and key names
// match without regard to case, the default answers for a missing file, section or key, the
// value fits a caller's buffer, and a write changes one line and keeps everything else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/atomic_file.h"

namespace vx::platform::os {

// The value of `key` in `section` of the INI file at `file` (a native path), decoded to UTF-8
// (see decodeTextFile). Blanks around the value are removed, and so is one pair of matching
// quotes around it. A missing file, section or key gives `defaultValue` without its trailing
// blanks; so does what is no readable regular file (a folder, a device, a pipe). The answer is cut
// to `bufferSize` - 1 characters, as the buffer of the Windows call cuts it; a value may hold a
// NUL, which the caller cuts at.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize = 2048);

// Sets `key` in `section` of the INI file at `file` (a native path) to `value`, as
// WritePrivateProfileStringA does: creates the file and the section when missing, replaces the
// value of the first matching key of the first matching section (names matched without regard
// to case) or adds the key at the end of the section, and keeps every other line, section and
// comment byte for byte, with the file's encoding (a Windows-1252 file becomes UTF-8 only when
// the new text has a character that code page lacks). A value with blanks around it or with
// matching quotes around it is written in quotes so that readProfileString gives it back. The
// file is replaced atomically (a temporary file in the same folder, then a rename): a failure
// leaves the old file whole. Throws std::invalid_argument for an empty section or key, a line
// break or NUL in any of the texts, "=" in the key, a key that starts with ";" or "[", or "]"
// in the section; std::runtime_error, naming the file, when it cannot be read or written or is
// not a regular file. The read, the change and the rename run under the file's lock (see
// FileLock), so that writers at once lose none of each other's entries. `access` says who may
// read the file written: OwnerOnly for a file that receives a secret.
void writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value,
                        FileAccess access = FileAccess::Keep);

// The value of `key` in `section` when `serves` accepts it; otherwise `makeUp`'s value, which is
// stored there (as writeProfileString stores it, with `access`) and answered. The second look
// and the write run under the file's lock, so that of callers that find no value at once, in
// any process, one makes up and stores the value and all answer that one. Throws as
// writeProfileString.
std::string readOrStoreProfileString(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key,
                                     const std::function<bool(std::string_view)>& serves,
                                     const std::function<std::string()>& makeUp, FileAccess access);

// The names of the sections of the INI file at `file`, in file order; none for a missing file
// or what is no readable regular file.
std::vector<std::string> readProfileSectionNames(const std::filesystem::path& file);

// The program's settings file: the INI file named after the executable in the executable's
// folder (found without regard to case), unless another one was set for this process.
std::filesystem::path programSettingsFile();
void setProgramSettingsFile(const std::filesystem::path& file);
bool hasProgramSettingsFileOverride();

}  // namespace vx::platform::os
