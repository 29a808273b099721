// Whole-file replacement through a temporary file, a flush to the disk and a rename.
#include "platform/os/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vx::platform::os {
namespace {

namespace fs = std::filesystem;

// Every write failure ends here, with the file's name in the message.
[[noreturn]] void failWrite(const fs::path& file, const std::string& reason) {
    throw std::runtime_error("Cannot write the file \"" + file.string() + "\": " + reason);
}

// A name for a new file beside `file`.
fs::path temporaryBeside(const fs::path& file, std::random_device& random) {
    // The temporary file sits in the target's own folder so that the final rename stays within one
    // file system; a bare name uses the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A leading dot and a random number of at most nine digits keep the name apart from the
    // target; a collision is left to the caller's retry.
    return folder /
           ("." + file.filename().string() + "." + std::to_string(random() % 1000000000u) + ".tmp");
}

}  // namespace

#ifdef _WIN32

void replaceFileAtomically(const fs::path& file, std::string_view bytes, FileAccess) {
    std::random_device random;
    fs::path temporary;
    std::FILE* stream = nullptr;
    int createError = 0;
    // Up to eight random names are tried. Only a name that already exists (EEXIST) earns another
    // try; any other error ends the loop at once.
    for (int attempt = 0; attempt < 8 && stream == nullptr; ++attempt) {
        temporary = temporaryBeside(file, random);
        // The "x" mode creates the file only when nothing has that name, so an existing file is
        // never opened and overwritten.
        stream = _wfopen(temporary.c_str(), L"wbx");
        createError = errno;
        if (stream == nullptr && createError != EEXIST) {
            break;
        }
    }
    if (stream == nullptr) {
        failWrite(file, "no temporary file can be created in its folder (" +
                            std::generic_category().message(createError) + ")");
    }
    // The data must pass fwrite, the library flush and _commit, which pushes it to the disk,
    // before the rename may publish it.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                   std::fflush(stream) == 0 && _commit(_fileno(stream)) == 0;
    // fclose is evaluated first so the stream is closed even after a failed write.
    written = std::fclose(stream) == 0 && written;
    std::error_code error;
    if (!written) {
        fs::remove(temporary, error);
        failWrite(file, "the disk refused the data");
    }
    // The access argument is unused here: an existing file's permissions are copied to the
    // temporary file before the rename, and a failed status leaves the defaults.
    const fs::file_status old = fs::status(file, error);
    if (!error && fs::exists(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    // std::filesystem::rename replaces an existing target, so readers see either the old bytes or
    // the new ones.
    fs::rename(temporary, file, error);
    if (error) {
        // The message is kept before the removal reuses the same error code.
        const std::string reason = error.message();
        fs::remove(temporary, error);
        failWrite(file, reason);
    }
}

#else

namespace {

// write may take fewer bytes than asked. The loop sends the rest, retries after a signal (EINTR)
// and treats a zero return as failure so it cannot spin.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const fs::path& folder) {
    // Failures here are ignored: the data is already on the disk, and only the rename's durability
    // is at stake.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void replaceFileAtomically(const fs::path& file, std::string_view bytes, FileAccess access) {
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    // Private from the first byte unless nothing private can be in it: a new file written
    // under Keep gets the default mode (the process's umask applies) at creation.
    const mode_t createMode = access == FileAccess::Keep && !existed ? 0666 : 0600;
    std::random_device random;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryBeside(file, random);
        // O_EXCL makes creation fail on an existing name, so another file is never taken over, and
        // createMode applies from the moment of creation.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    // errno still holds the last open's error, whether the loop stopped on a non-EEXIST error or
    // after eight collisions.
    if (fd < 0) {
        failWrite(file, "no temporary file can be created in its folder (" +
                            std::generic_category().message(errno) + ")");
    }
    // fsync comes before the rename so the new name never points at data still held in memory.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (written && access == FileAccess::Keep && existed) {
        // The old file's permissions, given before the name is, so they never widen late.
        written = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // close is evaluated before written so the descriptor is closed on every path.
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        failWrite(file, "the disk refused the data");
    }
    // rename swaps the name in one step; on failure the temporary file is removed and the old file
    // stays whole.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string reason = std::generic_category().message(errno);
        ::unlink(temporary.c_str());
        failWrite(file, reason);
    }
    syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

#endif

}  // namespace vx::platform::os
