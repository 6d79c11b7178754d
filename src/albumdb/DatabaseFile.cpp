#include "AlbumSchema.h"
#include "Database.h"
#include "DatabaseError.h"
#include "common/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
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

// Copies a regular file into the new file `to`, readable by its owner only, and flushes it to
// the disk.
Status copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    constexpr std::size_t kPiece = 64 * 1024;
    const auto in = FileDescriptor::open(from, O_RDONLY | O_CLOEXEC);
    if (!in)
        return in.error();
    const auto info = in->status();
    if (!info)
        return info.error();
    if (!S_ISREG(info->st_mode))
        return Error{EINVAL, std::strerror(EINVAL)};
    const auto out =
        FileDescriptor::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (!out)
        return out.error();
    for (;;) {
        const auto piece = in->readUpTo(kPiece);
        if (!piece)
            return piece.error();
        if (piece->empty())
            break;
        if (auto written = out->writeAll(*piece); !written)
            return written;
    }
    if (::fsync(out->get()) != 0)
        return Error{errno, std::strerror(errno)};
    return success();
}

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

// Opens a connection; the engine's answer goes to `rc`. A failed open still gives a handle, which
// carries the reason.
Connection openConnection(const std::filesystem::path& file, int flags, int& rc) {
    sqlite3* handle = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    return Connection(handle);
}

Status fillFresh(const std::filesystem::path& partial) {
    int rc = SQLITE_OK;
    const Connection db = openConnection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db.get(), std::string(albumSchemaSql()).c_str(), nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return errorOf(db.get(), rc);
    return success();
}

Status fillCopy(const std::filesystem::path& fresh, const std::filesystem::path& partial) {
    if (auto copied = copyFile(fresh, partial); !copied)
        return Error{SQLITE_CANTOPEN, copied.error().description + "."};
    return success();
}

// Copies through the engine, which reads one consistent state of a database in use, journal
// included; a copy of the bytes would miss what the journal holds.
Status fillSnapshot(const std::filesystem::path& from, const std::filesystem::path& partial) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec))
        return Error{SQLITE_CANTOPEN, "it is not a file."}; // a pipe would block the engine
    if (const auto made = FileDescriptor::open(
            partial, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        !made)
        return Error{SQLITE_CANTOPEN, made.error().description + "."};
    int rc = SQLITE_OK;
    const Connection source = openConnection(from, SQLITE_OPEN_READONLY, rc);
    if (rc != SQLITE_OK)
        return errorOf(source.get(), rc);
    sqlite3_busy_timeout(source.get(), Database::kBusyTimeoutMs);
    const Connection target = openConnection(partial, SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK)
        return errorOf(target.get(), rc);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (backup == nullptr)
        return errorOf(target.get(), sqlite3_errcode(target.get()));
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return errorOf(source.get(), rc);
    return success();
}

// Makes `file` through `fill`, which writes the new file at the path it is given, unless `file`
// already exists. Answers true when the made file took the name.
template <typename Fill>
Result<bool> makeWhole(const std::filesystem::path& file, const std::string& problem, Fill&& fill) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return false;
    const auto partial = partialFileFor(file);
    std::filesystem::remove(partial, ec);
    if (auto filled = std::forward<Fill>(fill)(partial); !filled) {
        std::filesystem::remove(partial, ec);
        return fileError(file, filled.error().code, problem + ": " + filled.error().description);
    }
    return placeWhole(partial, file, problem);
}

} // namespace

Result<bool> createAlbumDatabase(const std::filesystem::path& file) {
    return makeWhole(file, "cannot be created", fillFresh);
}

Result<bool> copyAlbumDatabase(const std::filesystem::path& fresh,
                               const std::filesystem::path& file) {
    return makeWhole(file, "cannot be started from \"" + fresh.string() + "\"",
                     [&](const auto& partial) { return fillCopy(fresh, partial); });
}

Result<bool> snapshotAlbumDatabase(const std::filesystem::path& from,
                                   const std::filesystem::path& file) {
    return makeWhole(file, "cannot be started from \"" + from.string() + "\"",
                     [&](const auto& partial) { return fillSnapshot(from, partial); });
}

} // namespace brisklet::albumdb
