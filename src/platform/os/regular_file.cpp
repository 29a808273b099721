// Whole-file reads that look at what they opened before reading it.
#include "platform/os/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vx::platform::os {
namespace {

// Read size per call; each reading loop holds one such buffer on the stack.
constexpr std::size_t kChunk = 64 * 1024;

// ENOENT and ENOTDIR (a path that runs through something that is not a folder) count as Missing,
// so the caller treats them like an absent file. Any other error is Failed, with the system's
// message.
FileBytes failed(int error) {
    return {
        error == ENOENT || error == ENOTDIR ? FileReadOutcome::Missing : FileReadOutcome::Failed,
        {},
        std::generic_category().message(error)};
}

}  // namespace

#ifdef _WIN32

FileBytes readRegularFile(const std::filesystem::path& file, std::size_t limit) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // The path's type is checked before anything is opened, so a folder or device is never read.
    if (!std::filesystem::exists(status)) {
        return {FileReadOutcome::Missing, {}, {}};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {FileReadOutcome::NotRegular, {}, {}};
    }
    std::FILE* stream = _wfopen(file.c_str(), L"rb");
    if (stream == nullptr) {
        return failed(errno);
    }
    FileBytes result{FileReadOutcome::Read, {}, {}};
    char buffer[kChunk];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        // The test is a subtraction so that it cannot overflow with the default limit, and the
        // size never exceeds `limit`, so it cannot wrap. With limit 10 and an 11-byte file, 11 >
        // 10 - 0 gives TooLarge and drops the bytes.
        if (got > limit - result.bytes.size()) {
            result = {FileReadOutcome::TooLarge, {}, {}};
            break;
        }
        result.bytes.append(buffer, got);
    }
    if (result.outcome == FileReadOutcome::Read && std::ferror(stream) != 0) {
        result = failed(EIO);
    }
    std::fclose(stream);
    return result;
}

#else

FileBytes readRegularFile(const std::filesystem::path& file, std::size_t limit) {
    // Without blocking, so that a pipe with no writer is seen for what it is, not waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    struct stat status {};
    FileBytes result{FileReadOutcome::Read, {}, {}};
    // fstat on the opened descriptor checks the very thing that will be read, not whatever the
    // path names later.
    if (::fstat(fd, &status) != 0) {
        result = failed(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result = {FileReadOutcome::NotRegular, {}, {}};
    } else {
        char buffer[kChunk];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // A read cut short by a signal is retried, not reported.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                result = failed(errno);
                break;
            }
            if (got == 0) {
                break;
            }
            if (static_cast<std::size_t>(got) > limit - result.bytes.size()) {
                result = {FileReadOutcome::TooLarge, {}, {}};
                break;
            }
            result.bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return result;
}

#endif

}  // namespace vx::platform::os
