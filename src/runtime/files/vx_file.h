// One file named by a full path, the object through which procedures test, create, copy,
// rename and delete files. Operations record their outcome in an error code instead of
// throwing, except Create and Copy, whose file-system failures reach the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/dates/date_time.h"

namespace vx::runtime {

class VXFile {
public:
    // Error codes.
    static constexpr std::int16_t kFound = 0;
    static constexpr std::int16_t kBlankSource = 1;
    static constexpr std::int16_t kNotFound = 2;
    static constexpr std::int16_t kTargetExists = 3;
    static constexpr std::int16_t kUnknownError = -1;
    static constexpr std::int16_t kSystemError = -100;

    // An object with a blank Source and code 0.
    VXFile() = default;

    // The file's full path.
    const std::string& Source() const { return m_source; }
    void setSource(std::string_view source) { m_source = source; }

    // The file name without folder as the last look-up found it.
    const std::string& Name() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }

    // The code of the last look-up or operation, and its text.
    std::int16_t ErrCode() const { return m_errCode; }
    std::string ErrDescription() const;

    // Always "\".
    static std::string Separator() { return "\\"; }

    // The name of the first normal file matching `path` ("*" and "?" allowed): code 0 and that
    // name; code 2 and "" when none matches; code 1 and "" for a blank path.
    std::string VxDirFile(std::string_view path);

    // 1 when Source names an existing normal file (Name refreshed), else 0.
    std::int16_t Exists();

    // Creates Source empty when it is missing; an existing file is left unchanged. Throws
    // VxError when the file cannot be opened.
    void Create();

    // Deletes every file matching Source when one is found; failures are swallowed.
    void Delete();

    // Copies the file found for Source to `destination`, overwriting it; code 2 when Source
    // names no file. Throws VxError when the copy fails.
    void Copy(std::string_view destination);

    // Renames Source to `newPath`: code 0 when done, 3 when `newPath` exists, -1 when the
    // renaming fails, 2 (or 1) when Source names no file. Source itself is not changed.
    void Rename(std::string_view newPath);

    // Name of the file found for Source, "" when none.
    std::string GetName();

    // Source when it names an existing file, else "".
    std::string GetAbsoluteName();

    // The folder part of GetAbsoluteName with its trailing "\" ("" when the file is missing).
    std::string GetPath();

    // Size in bytes (capped at the 32-bit maximum) of the file found, nullopt when none.
    std::optional<std::int32_t> GetLength();

    // Last-modified date-time, in local time, of the file found; nullopt when none.
    std::optional<DateTime> GetLastModified();

    // Replaces Source's extension (from the first "." of its last component) by "." +
    // `extension`; without one, appends "." + `extension` to Source and to Name.
    void SetExt(std::string_view extension);

    // `prefix` + "0" and four random digits + `suffix`.
    std::string RandomName(std::string_view prefix, std::string_view suffix);

    // Points Source at a new name `folder` + RandomName(prefix, suffix) that no file holds,
    // drawn at most 51 times (blank `folder`: the temporary folder), with code 0. When all 51
    // draws are taken, code -1 and Source and Name stay as they were.
    void GetTemporaryName(std::string_view prefix, std::string_view suffix,
                          std::string_view folder);

private:
    // The path of the file the last look-up found: Source's folder + Name.
    std::string foundPath() const;

    std::string m_source;
    std::string m_name;
    std::int16_t m_errCode = kFound;
};

}  // namespace vx::runtime
