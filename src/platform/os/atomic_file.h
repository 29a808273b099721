// Replacing a file whole or not at all: the new bytes go into a temporary file in the same
// folder, reach the disk, and are renamed over the file, so that a crash or a full disk never
// leaves half a file. A file that holds a secret is readable by its owner only from its first
// byte: the temporary file is created so, never narrowed afterwards.
#pragma once

#include <filesystem>
#include <string_view>

namespace vx::platform::os {

// Who may read the file a write leaves.
enum class FileAccess {
    Keep,       // an existing file's permissions; a new file gets the process's default
    OwnerOnly,  // read and write by the owner only (the file holds a secret)
};

// Replaces `file` (created when missing) with `bytes`. Throws std::runtime_error, naming the
// file, when it cannot be written; the old file is then left whole and nothing else is left.
void replaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                           FileAccess access);

}  // namespace vx::platform::os
