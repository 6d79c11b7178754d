#include "PageSnapshotFile.h"

#include "common/FileDescriptor.h"

#include <cerrno>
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

std::string tooLarge() {
    return "it is larger than " + std::to_string(kMaxPageSnapshotSize) + " bytes";
}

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
        return tooLarge();
    return {};
}

} // namespace

Result<std::string> takePageSnapshotFile(const std::filesystem::path& file) {
    // Non-blocking: a pipe in its place must not hold the start up.
    const auto opened =
        FileDescriptor::open(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (!opened)
        return refused(file,
                       opened.error().code == ELOOP ? "it is a link" : opened.error().description);
    const auto status = opened->status();
    if (!status)
        return refused(file, status.error().description);
    if (const auto why = whyNotTheHosts(*status); !why.empty())
        return refused(file, why);
    // Up to one byte more than the largest snapshot, so that a file that grew is seen.
    auto text = opened->readUpTo(kMaxPageSnapshotSize + 1);
    if (!text)
        return refused(file, text.error().description);
    if (text->size() > kMaxPageSnapshotSize)
        return refused(file, tooLarge());
    // What was read is kept; a file that cannot be removed stays the user's alone.
    ::unlink(file.c_str());
    return text;
}

} // namespace brisklet
