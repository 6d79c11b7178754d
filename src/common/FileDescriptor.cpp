/*
 * Owns one POSIX file descriptor and closes it in the destructor, with -1 meaning none. A move
 * hands the number over and leaves -1 behind, so the descriptor is never closed twice. Writes and
 * reads loop around partial transfers and EINTR. Every failure becomes an Error carrying errno and
 * strerror's text.
 */
#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace brisklet {
namespace {

// Reads are made in pieces of this size, so that a large bound costs memory only as the input
// fills it.
constexpr std::size_t kReadPiece = 64 * 1024;

Error systemError(int number) {
    return Error{number, std::strerror(number)};
}

} // namespace

// The source is left at -1, so its destructor closes nothing.
FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // A close failure of the old descriptor is dropped here; a caller who needs it calls close()
    // first.
    if (this != &other) {
        (void)close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    (void)close();
}

Result<FileDescriptor> FileDescriptor::open(const std::filesystem::path& file, int flags,
                                            mode_t mode) {
    const int fd = ::open(file.c_str(), flags, mode);
    if (fd < 0)
        return systemError(errno);
    return FileDescriptor(fd);
}

Result<struct stat> FileDescriptor::status() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return systemError(errno);
    return info;
}

Status FileDescriptor::writeAll(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_fd, bytes.data(), bytes.size());
        // Interrupted before anything was written, so the same bytes are offered again.
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return systemError(errno);
        if (put == 0) // nothing more can go: retrying would only spin
            return systemError(EIO);
        // After a partial write the loop goes on with what remains.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return success();
}

Result<std::string> FileDescriptor::readUpTo(std::size_t limit) const {
    std::string bytes;
    while (bytes.size() < limit) {
        const std::size_t had = bytes.size();
        // For a limit of 100000 the first piece is 65536 bytes and the second 34464.
        const std::size_t piece = std::min(limit - had, kReadPiece);
        bytes.resize(had + piece);
        const ssize_t got = ::read(m_fd, bytes.data() + had, piece);
        // errno is saved right after read(), before any later call can change it.
        const int error = errno;
        // The string is cut back to the bytes actually read; an error's -1 counts as zero.
        bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            return systemError(error);
        // End of input. A limit of 0 returns an empty string without reading.
        if (got == 0)
            break;
    }
    return bytes;
}

Status FileDescriptor::close() {
    if (m_fd < 0)
        return success();
    // Linux frees the descriptor even when close() fails, so it is never closed twice.
    const int closed = ::close(std::exchange(m_fd, -1));
    if (closed != 0)
        return systemError(errno);
    return success();
}

} // namespace brisklet
