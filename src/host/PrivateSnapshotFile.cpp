/*
 * Writes a snapshot to a new file in a folder private to the effective user. privateSnapshotFolder
 * chooses $XDG_RUNTIME_DIR, or else makes "brisklet-UID" under the temporary folder. In either
 * case it checks with lstat that the folder is a real directory, owned by this user, with no group
 * or other bits. createFile then makes a file of a random name with O_EXCL, drawing a new name
 * when one is taken. The snapshot is written and the file closed, and the file is removed if
 * either step fails.
 */
#include "PrivateSnapshotFile.h"

#include "common/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet::host {
namespace {

// A clash of 16 random hexadecimal digits is very unlikely; on EEXIST a new name is drawn, up to
// this many times in all.
constexpr int kNameAttempts = 16;

Error cannotWrite(const std::filesystem::path& where, const std::string& why) {
    return Error{0, "the page's snapshot cannot be written to " + where.string() + ": " + why};
}

bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat status {};
    // lstat, not stat, so a link to a folder is not taken as private; the mask 077 covers every
    // group and other bit, so 0700 passes and 0750 fails.
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

std::filesystem::path absoluteFolderIn(const char* variable) {
    const char* value = std::getenv(variable);
    // A relative or empty value counts as unset; TMPDIR="tmp" falls back to /tmp.
    return value != nullptr && *value == '/' ? std::filesystem::path(value)
                                             : std::filesystem::path();
}

// "brisklet-snapshot-" and 16 random hexadecimal digits.
Result<std::string> uniqueName() {
    unsigned char bytes[8];
    // Anything but all 8 bytes counts as a failure.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return Error{errno, std::string("no random name: ") + std::strerror(errno)};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "brisklet-snapshot-";
    for (const unsigned char byte : bytes) {
        // Each byte gives two digits, high half first, so 0xA3 gives "a3" and 8 bytes give 16
        // digits.
        name += kHex[byte >> 4];
        name += kHex[byte & 0xF];
    }
    return name + ".json";
}

struct CreatedFile {
    std::filesystem::path path;
    FileDescriptor file;
};

// A new file of a unique name, for this user alone whatever the umask.
Result<CreatedFile> createFile(const std::filesystem::path& folder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        auto name = uniqueName();
        if (!name)
            return cannotWrite(folder, name.error().description);
        auto path = folder / *name;
        auto file =
            FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (!file && file.error().code == EEXIST)
            continue;
        if (!file)
            return cannotWrite(path, file.error().description);
        // fchmod on the descriptor sets exactly 0600 whatever the umask; if it fails, the file
        // this call made is removed.
        if (::fchmod(file->get(), 0600) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            return cannotWrite(path, std::strerror(error));
        }
        return CreatedFile{std::move(path), std::move(*file)};
    }
    return cannotWrite(folder, "no unused name was found");
}

// $XDG_RUNTIME_DIR when it is this user's alone, else a folder of this user's own in the
// temporary folder.
Result<std::filesystem::path> privateSnapshotFolder() {
    if (const auto runtime = absoluteFolderIn("XDG_RUNTIME_DIR");
        !runtime.empty() && isPrivateFolder(runtime))
        return runtime;
    auto temporary = absoluteFolderIn("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    const auto folder = temporary / ("brisklet-" + std::to_string(::geteuid()));
    // EEXIST is accepted so that a folder left by an earlier run is used again; isPrivateFolder
    // below decides whether it may be.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return cannotWrite(folder, std::strerror(errno));
    if (!isPrivateFolder(folder))
        return cannotWrite(folder, "the folder is not this user's alone");
    return folder;
}

} // namespace

Result<std::filesystem::path> writePrivateSnapshotFile(std::string_view snapshot) {
    auto folder = privateSnapshotFolder();
    if (!folder)
        return folder.error();
    auto created = createFile(*folder);
    if (!created)
        return created.error();
    const auto written = created->file.writeAll(snapshot);
    const auto closed = created->file.close();
    // The close is tried even when the write failed, so the descriptor is closed either way; the
    // write's error is reported ahead of the close's.
    if (!written || !closed) {
        ::unlink(created->path.c_str());
        return cannotWrite(created->path, (written ? closed : written).error().description);
    }
    return std::move(created->path);
}

} // namespace brisklet::host
