/*
 * Opens a path for reading only when it names a regular file, checking its kind once by name
 * before opening and again on the opened descriptor, then hands the descriptor to a QFile that
 * closes it. Any refusal comes back as an Error with an errno value and a readable message.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet {
namespace {

// Names the kind of a refused entry for the message, e.g. a mode with S_IFIFO gives "a FIFO".
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

Error notRegular(const QString& path, mode_t mode) {
    return Error{EINVAL, path.toStdString() + " is " + kindOf(mode) + ", not a regular file"};
}

Error cannotOpen(const QString& path, int error) {
    return Error{error, "cannot open " + path.toStdString() + ": " + std::strerror(error)};
}

} // namespace

Status openRegularFile(const QString& path, QFile& file) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // stat follows links, so a link to a regular file passes.
    if (::stat(name.constData(), &info) != 0)
        return cannotOpen(path, errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(path, info.st_mode);
    // The name may have been given to something else meanwhile: opening does not wait, and
    // what was opened is looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(path, errno);
    struct stat opened {};
    // Checked on the descriptor rather than the name, so the verdict holds for what was actually
    // opened.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notRegular(path, opened.st_mode);
    }
    // On success the QFile owns the descriptor and closes it itself; on failure it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Error{EIO,
                     "cannot open " + path.toStdString() + ": " + file.errorString().toStdString()};
    }
    return success();
}

} // namespace brisklet
