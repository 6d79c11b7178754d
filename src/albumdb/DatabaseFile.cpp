#include "AlbumSchema.h"
#include "Database.h"
#include "DatabaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace brisklet::albumdb {
namespace {

// A name beside `file` that only this process uses while it makes the file.
std::filesystem::path partialFileFor(const std::filesystem::path& file) {
    return file.string() + ".new-" + std::to_string(getpid());
}

// Gives the finished `partial` the name `file`. link() refuses an existing name, so a file
// another run placed meanwhile is kept. Answers true when `partial` took the name.
Result<bool> placeWhole(const std::filesystem::path& partial, const std::filesystem::path& file,
                        std::string_view problem) {
    const bool linked = ::link(partial.c_str(), file.c_str()) == 0;
    const int linkErrno = errno;
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    if (!linked && linkErrno != EEXIST)
        return fileError(file, SQLITE_CANTOPEN,
                         std::string(problem) + ": " + std::strerror(linkErrno) + ".");
    return linked;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Copies a regular file into the new file `to`, readable by its owner only, and flushes it to
// the disk. Answers 0, or the errno of the step that failed.
int copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EINVAL;
    const FileDescriptor out(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return errno;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out.get(), buffer + written, got - written);
            if (put < 0 && errno != EINTR)
                return errno;
            written += put > 0 ? put : 0;
        }
    }
    return ::fsync(out.get()) == 0 ? 0 : errno;
}
} // namespace

Result<bool> createAlbumDatabase(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return false;
    const auto partial = partialFileFor(file);
    std::filesystem::remove(partial, ec);

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, std::string(albumSchemaSql()).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    const Error failure = rc == SQLITE_OK ? Error{} : errorOf(handle, rc);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(partial, ec);
        return fileError(file, failure.code, "cannot be created: " + failure.description);
    }
    return placeWhole(partial, file, "cannot be created");
}

Result<bool> copyAlbumDatabase(const std::filesystem::path& fresh,
                               const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return false;
    const std::string problem = "cannot be started from \"" + fresh.string() + "\"";
    const auto partial = partialFileFor(file);
    std::filesystem::remove(partial, ec);
    if (const int failed = copyFile(fresh, partial); failed != 0) {
        std::filesystem::remove(partial, ec);
        return fileError(file, SQLITE_CANTOPEN,
                         problem + ": " + std::string(std::strerror(failed)) + ".");
    }
    return placeWhole(partial, file, problem);
}

} // namespace brisklet::albumdb
