// Reading a whole file only when it is a regular one: a folder, a device or a pipe named where
// a settings or configuration file is expected must answer like a missing file, never block,
// never be read without end, and never escape as an exception of the streams.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace vx::platform::os {

enum class FileReadOutcome {
    Read,        // the bytes are the whole file
    Missing,     // nothing of that name
    NotRegular,  // a folder, a device, a pipe...
    TooLarge,    // more than the limit; the bytes hold nothing
    Failed,      // it could not be opened or read; `error` says why
};

struct FileBytes {
    FileReadOutcome outcome = FileReadOutcome::Missing;
    std::string bytes;
    std::string error;
};

// The bytes of `file` when it is a regular file (a link is followed) of at most `limit` bytes;
// a larger one is refused after reading at most `limit` + 1 bytes of it. Never throws for what
// the file is or holds.
FileBytes readRegularFile(const std::filesystem::path& file,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace vx::platform::os
