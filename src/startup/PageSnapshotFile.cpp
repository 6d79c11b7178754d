#include "PageSnapshotFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet {
namespace {

constexpr int kFileAccessError = 75; // the error number of a path or file access error

Error refused(const std::filesystem::path& file, const std::string& why) {
    return Error{kFileAccessError,
                 "Brisklet cannot show the page from \"" + file.string() + "\": " + why + "."};
}

// Closes the descriptor however the reading ends.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

std::string whyNotTheHosts(const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return "it is not a regular file";
    if (status.st_uid != ::geteuid())
        return "it belongs to another user";
    if ((status.st_mode & 07777) != 0600)
        return "it is not open to you alone (0600)";
    if (status.st_nlink != 1)
        return "it has other names (hard links)";
    if (status.st_size > static_cast<off_t>(kMaxPageSnapshotSize))
        return "it is larger than " + std::to_string(kMaxPageSnapshotSize) + " bytes";
    return {};
}

// Up to one byte more than the largest snapshot, so that a file that grew is seen.
Result<std::string> readAll(int fd) {
    std::string text;
    char buffer[65536];
    while (text.size() <= kMaxPageSnapshotSize) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error{errno, std::strerror(errno)};
        if (n == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return Error{0, "it is larger than " + std::to_string(kMaxPageSnapshotSize) + " bytes"};
}

} // namespace

Result<std::string> takePageSnapshotFile(const std::filesystem::path& file) {
    // Non-blocking: a pipe in its place must not hold the start up.
    const OpenFile opened(
        ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.fd() < 0)
        return refused(file, errno == ELOOP ? "it is a link" : std::strerror(errno));
    struct stat status {};
    if (::fstat(opened.fd(), &status) != 0)
        return refused(file, std::strerror(errno));
    if (const auto why = whyNotTheHosts(status); !why.empty())
        return refused(file, why);
    auto text = readAll(opened.fd());
    if (!text)
        return refused(file, text.error().description);
    // What was read is kept; a file that cannot be removed stays the user's alone.
    ::unlink(file.c_str());
    return text;
}

} // namespace brisklet
