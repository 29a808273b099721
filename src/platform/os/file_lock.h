// An exclusive lock that serialises the writers of one file across processes and threads: it
// is taken on a lock file beside the file (the file itself is replaced by every write, so it
// cannot carry the lock). The lock file is left in place; it holds nothing.
#pragma once

#include <filesystem>

namespace vx::platform::os {

class FileLock {
public:
    // Waits for and takes the lock of `file`, on "." + its name + ".lock" in its folder (created
    // when missing). Throws std::runtime_error, naming the file and its lock file, when it cannot
    // be taken.
    explicit FileLock(const std::filesystem::path& file);
    // Lets the lock go.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock file of `file`.
    static std::filesystem::path lockFileOf(const std::filesystem::path& file);

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

}  // namespace vx::platform::os
