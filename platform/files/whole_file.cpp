/*
 * Reads a regular file into memory under a size limit, turning each failed system call or check
 * into an outcome with a one-line reason. Type and size are taken from the open descriptor, not
 * the path, so they describe the very file that is then read, even if the name is replaced
 * meanwhile.
 */
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "platform/files/file_descriptor.h"

namespace arl {

namespace {

// The text stays empty, so bytes read before a failure are not handed out.
WholeFile failed(WholeFile::Outcome outcome, std::string reason) {
    WholeFile result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
}

WholeFile systemFailure(int err) {
    return failed(WholeFile::Outcome::Unreadable, std::strerror(err));
}

std::string notRegular(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return fmt::format("it is {}, not a regular file", kind);
}

WholeFile tooLarge(std::size_t maxSize) {
    return failed(WholeFile::Outcome::TooLarge, largerThan(maxSize));
}

}  // namespace

std::string largerThan(std::size_t maxSize) {
    return fmt::format("it is larger than {} bytes", maxSize);
}

WholeFile readWholeFile(const std::filesystem::path& file, std::size_t maxSize) {
    // Non-blocking, so that opening a named pipe returns at once, and never taking a
    // terminal as the controlling one.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return failed(WholeFile::Outcome::Missing, std::strerror(errno));
        return systemFailure(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return systemFailure(errno);
    if (!S_ISREG(info.st_mode))
        return failed(WholeFile::Outcome::NotRegular, notRegular(info.st_mode));
    // Checked before the reserve below, which therefore asks for at most maxSize bytes.
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize) return tooLarge(maxSize);

    WholeFile result;
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A signal interrupted the read before it gave any bytes, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemFailure(errno);
        // Only end of file stops the loop, not the size seen earlier: a file that shrank gives
        // what is left.
        if (n == 0) break;
        // With maxSize 100, a file grown from 80 to 150 bytes is refused here, while exactly 100
        // passes.
        result.text.append(buffer, static_cast<std::size_t>(n));
        // The file may be growing while it is read.
        if (result.text.size() > maxSize) return tooLarge(maxSize);
    }
    return result;
}

}  // namespace arl
