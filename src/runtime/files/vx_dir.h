// One folder, the object through which procedures test, create, rename, delete and list
// folders. Operations record their outcome in an error code instead of throwing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files/vx_file.h"

namespace vx::runtime {

class VxDir {
public:
    // Error codes.
    static constexpr std::int16_t kSuccess = 0;
    static constexpr std::int16_t kBlankSource = 1;
    static constexpr std::int16_t kNotFound = 2;
    static constexpr std::int16_t kExistsOrRefused = 3;
    static constexpr std::int16_t kDeleteFailed = 4;
    static constexpr std::int16_t kUnknownError = -1;

    // The look-up attribute that lets folders match.
    static constexpr std::int16_t kFolderAttribute = 16;

    // An object with a blank Source and code 0.
    VxDir() = default;

    // The folder's path, ending in "\" once set; "" leaves the object blank.
    const std::string& Source() const { return m_source; }
    void setSource(std::string_view path);

    // The code of the last look-up or operation.
    std::int16_t ErrCode() const { return m_errCode; }

    // 1 when a folder or file exists at the path (code 0), else 0 (code 2; 1 when blank).
    std::int16_t Exists();

    // As VXFile::VxDirFile; `attributes` with the bit 16 lets folders match too.
    std::string VxDirFile(std::string_view path, std::int16_t attributes);

    // Creates the missing levels of Source; the code tells about the last level: 0 created, 3
    // existed already or could not be created; 1 for a blank Source.
    void Create();

    // Removes the (empty) folder: code 0, 2 when it is missing, 4 when the removal fails, 1 for
    // a blank Source.
    void Delete();

    // Renames the folder to `newPath`: code 0 when done, 3 when the folder is missing or
    // `newPath` exists, -1 when the renaming fails, 1 for a blank Source. Source is not changed.
    void Rename(std::string_view newPath);

    // The path without its trailing "\" when the folder exists, else "".
    std::string GetAbsoluteName();

    // The folder's own name (its last component) when it exists, else "".
    std::string GetName();

    // One new object per normal file of the folder matching `filter` (Name = the file's name,
    // Source = folder + name). A filter without "*" is an extension ("txt" means "*.txt"); an
    // empty filter lists every file. Code 1 for a blank Source, 2 for a missing folder.
    std::vector<VXFile> GetFiles(std::string_view filter);

    // One new object (Source = folder + name) per sub-folder matching `filter` (empty: all).
    // Code 1 for a blank Source, 2 for a missing folder.
    std::vector<VxDir> GetDirectories(std::string_view filter);

private:
    // Whether anything exists at `path` (no trailing separator); drive roots count as folders.
    static bool entryExists(std::string_view path);

    // Code 1 and false when Source is blank, code 2 and false when the folder is missing.
    bool checkFolder();

    std::string m_source;
    std::string m_path;  // m_source without its trailing "\", for the existence test
    std::int16_t m_errCode = kSuccess;
};

}  // namespace vx::runtime
