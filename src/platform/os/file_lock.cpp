// The writers' lock: flock on POSIX systems (held per open file, so threads of one process
// exclude each other as processes do), LockFileEx on Windows.
#include "platform/os/file_lock.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace vx::platform::os {
namespace {

[[noreturn]] void failLock(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("Cannot lock the file \"" + file.string() +
                             "\" for writing (lock file \"" + FileLock::lockFileOf(file).string() +
                             "\"): " + reason);
}

}  // namespace

std::filesystem::path FileLock::lockFileOf(const std::filesystem::path& file) {
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return folder / ("." + file.filename().string() + ".lock");
}

#ifdef _WIN32

FileLock::FileLock(const std::filesystem::path& file) {
    const std::filesystem::path lockFile = lockFileOf(file);
    HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failLock(file, std::system_category().message(static_cast<int>(GetLastError())));
    }
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const auto error = static_cast<int>(GetLastError());
        CloseHandle(handle);
        failLock(file, std::system_category().message(error));
    }
    m_handle = handle;
}

FileLock::~FileLock() {
    OVERLAPPED whole{};
    UnlockFileEx(static_cast<HANDLE>(m_handle), 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(static_cast<HANDLE>(m_handle));
}

#else

FileLock::FileLock(const std::filesystem::path& file) {
    const std::filesystem::path lockFile = lockFileOf(file);
    // Read access is enough to lock, so that another account that may write the settings file
    // can still take the lock of a lock file it does not own.
    m_fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0) {
        failLock(file, std::generic_category().message(errno));
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(m_fd);
            failLock(file, std::generic_category().message(error));
        }
    }
}

FileLock::~FileLock() {
    // Closing lets the lock go.
    ::close(m_fd);
}

#endif

}  // namespace vx::platform::os
