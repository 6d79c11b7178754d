#pragma once

#include "common/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace brisklet {

// A file descriptor of this program's own, closed when its owner lets it go. Errors are the
// system's: the errno as the code and its text.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // open(2) with the caller's flags and, for a file it creates, mode.
    static Result<FileDescriptor> open(const std::filesystem::path& file, int flags,
                                       mode_t mode = 0);

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // What fstat(2) says of the open file.
    Result<struct stat> status() const;
    // Writes all of `bytes`, however many calls that takes.
    Status writeAll(std::string_view bytes) const;
    // Reads until `limit` bytes have come or the input ends, whichever is first.
    Result<std::string> readUpTo(std::size_t limit) const;
    // Closes now, for a caller that must know the close succeeded: a written file may report
    // its failure only here. Closed either way.
    Status close();

private:
    int m_fd = -1;
};

} // namespace brisklet
