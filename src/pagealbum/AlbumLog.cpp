#include "AlbumLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet::pagealbum {
namespace {

constexpr int kLogNotWritten = 75; // the error number of a file that cannot be written

Error logError(const std::filesystem::path& log, std::string_view reason) {
    return Error{kLogNotWritten, "The album could not be added to \"" + log.string() +
                                     "\": " + std::string(reason) + "."};
}

class LogFile {
public:
    // Opens for appending without following a link; a pipe does not hold the open up.
    explicit LogFile(const std::filesystem::path& log)
        : m_fd(::open(log.c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666)),
          m_openError(m_fd < 0 ? errno : 0) {}
    LogFile(const LogFile&) = delete;
    ~LogFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Why the open file may not be written to, or nothing.
    std::optional<std::string> refusal(struct stat& info) const {
        if (m_openError == ELOOP)
            return "it is a symbolic link";
        if (m_openError == ENXIO) // a pipe nobody reads
            return "it is not a regular file";
        if (m_openError != 0)
            return std::strerror(m_openError);
        if (::fstat(m_fd, &info) != 0)
            return std::strerror(errno);
        if (!S_ISREG(info.st_mode))
            return "it is not a regular file";
        if (info.st_nlink > 1)
            return "it is linked to another name";
        return std::nullopt;
    }

    bool write(std::string_view text) const {
        while (!text.empty()) {
            const ssize_t put = ::write(m_fd, text.data(), text.size());
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            text.remove_prefix(static_cast<std::size_t>(put));
        }
        return true;
    }

private:
    int m_fd;
    int m_openError;
};

std::filesystem::path olderAlbumLog(const std::filesystem::path& log) {
    return log.string() + ".1";
}

} // namespace

Status appendToAlbumLog(const std::filesystem::path& log, std::string_view page) {
    struct stat info {};
    std::optional<LogFile> file(std::in_place, log);
    if (auto refused = file->refusal(info))
        return logError(log, *refused);
    if (static_cast<std::uintmax_t>(info.st_size) >= kAlbumLogLimit) {
        // rename() moves the name itself, never what a link there points to.
        if (std::rename(log.c_str(), olderAlbumLog(log).c_str()) != 0)
            return logError(log, std::strerror(errno));
        file.emplace(log);
        if (auto refused = file->refusal(info))
            return logError(log, *refused);
    }
    if (!file->write(std::string(page) + "\r\n"))
        return logError(log, std::strerror(errno));
    return success();
}

} // namespace brisklet::pagealbum
