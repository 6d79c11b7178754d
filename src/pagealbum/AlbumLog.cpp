#include "AlbumLog.h"

#include "common/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace brisklet::pagealbum {
namespace {

constexpr int kLogNotWritten = 75; // the error number of a file that cannot be written

Error logError(const std::filesystem::path& log, std::string_view reason) {
    return Error{kLogNotWritten, "The album could not be added to \"" + log.string() +
                                     "\": " + std::string(reason) + "."};
}

struct OpenLog {
    FileDescriptor file;
    std::uintmax_t size = 0;
};

// Opens for appending without following a link; a pipe does not hold the open up. Anything but
// a regular file of this one name is refused with the reason.
Result<OpenLog> openLog(const std::filesystem::path& log) {
    auto opened = FileDescriptor::open(
        log, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (!opened) {
        switch (opened.error().code) {
        case ELOOP:
            return logError(log, "it is a symbolic link");
        case ENXIO: // a pipe nobody reads
            return logError(log, "it is not a regular file");
        default:
            return logError(log, opened.error().description);
        }
    }
    const auto info = opened->status();
    if (!info)
        return logError(log, info.error().description);
    if (!S_ISREG(info->st_mode))
        return logError(log, "it is not a regular file");
    if (info->st_nlink > 1)
        return logError(log, "it is linked to another name");
    return OpenLog{std::move(*opened), static_cast<std::uintmax_t>(info->st_size)};
}

std::filesystem::path olderAlbumLog(const std::filesystem::path& log) {
    return log.string() + ".1";
}

} // namespace

Status appendToAlbumLog(const std::filesystem::path& log, std::string_view page) {
    auto opened = openLog(log);
    if (opened && opened->size >= kAlbumLogLimit) {
        // rename() moves the name itself, never what a link there points to.
        if (std::rename(log.c_str(), olderAlbumLog(log).c_str()) != 0)
            return logError(log, std::strerror(errno));
        opened = openLog(log);
    }
    if (!opened)
        return opened.error();
    if (auto written = opened->file.writeAll(std::string(page) + "\r\n"); !written)
        return logError(log, written.error().description);
    return success();
}

} // namespace brisklet::pagealbum
