/*
 * Picks the folder that holds the album database and log: the program folder when this user may
 * write to it, otherwise a per-user data folder found from XDG_DATA_HOME or the home folder.
 * prepareDataFolder() drives the work. It finds the user folder and makes any missing folders with
 * mode 0700. It then starts the database there only when no file of that name exists, preferring a
 * snapshot of an earlier ~/.local install, then a copy of the one beside the executable, then a
 * new one.
 */
#include "DataFolder.h"

#include "albumdb/Database.h"
#include "common/Application.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet {
namespace {

constexpr int kPathNotFound = 76; // the error number of a folder that cannot be reached

// Only a set value that begins with '/' counts. Unset, empty and relative values all give nothing,
// so a relative XDG_DATA_HOME such as "data" is passed over.
std::optional<std::filesystem::path> absoluteFolderIn(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> homeFolder() {
    if (auto home = absoluteFolderIn("HOME"))
        return home;
    // When HOME is missing or relative, the password entry of the real user id is used instead,
    // under the same absolute-path rule.
    const passwd* user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir != '/')
        return std::nullopt;
    return std::filesystem::path(user->pw_dir);
}

Error folderError(const std::filesystem::path& folder, std::string_view reason) {
    return Error{kPathNotFound, "Brisklet cannot keep your albums in \"" + folder.string() +
                                    "\": " + std::string(reason) + "."};
}

// Makes the folder and any missing folder above it, each open to this user alone.
Status makeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // An existing folder is left as it is, mode included. A failed check (ec set) counts as no
    // folder.
    if (std::filesystem::is_directory(folder, ec))
        return success();
    // Recursion stops at the root, whose parent is itself. For /home/u/.local/share/brisklet with
    // only /home/u present, .local is made first, then share, then brisklet.
    if (folder.parent_path() != folder) {
        if (auto parent = makeFolder(folder.parent_path()); !parent)
            return parent;
    }
    // EEXIST is let through because the name may have appeared since the check. The test below
    // then refuses it if it is a file rather than a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folderError(folder, std::strerror(errno));
    if (!std::filesystem::is_directory(folder, ec))
        return folderError(folder, "it is not a folder");
    return success();
}

// The album database of an earlier install of the user's own, `cmake --install` into ~/.local.
std::optional<std::filesystem::path> earlierInstallDatabase() {
    const auto home = homeFolder();
    if (!home)
        return std::nullopt;
    auto database = *home / ".local/lib/brisklet" / kAlbumDatabaseFileName;
    std::error_code ec;
    // symlink_status is used so that a link counts as present even when it points nowhere.
    if (!std::filesystem::exists(std::filesystem::symlink_status(database, ec)))
        return std::nullopt;
    return database;
}

// Starts the user's own album database unless it is there; see prepareDataFolder().
Status startUserDatabase(const std::filesystem::path& programFolder,
                         const std::filesystem::path& database) {
    std::error_code ec;
    // Any file at the database path, even a dangling link, means the database was started before,
    // and it is not touched again.
    if (std::filesystem::exists(std::filesystem::symlink_status(database, ec)))
        return success();
    const auto shipped = programFolder / kAlbumDatabaseFileName;
    // Only success matters here; the bool that the albumdb calls answer is dropped.
    const auto started = [&]() -> Result<bool> {
        if (const auto earlier = earlierInstallDatabase())
            return albumdb::snapshotAlbumDatabase(*earlier, database);
        if (std::filesystem::exists(std::filesystem::symlink_status(shipped, ec)))
            return albumdb::copyAlbumDatabase(shipped, database);
        return albumdb::createAlbumDatabase(database);
    }();
    if (!started)
        return started.error();
    return success();
}

} // namespace

ProgramFolderAccess programFolderAccess(const std::filesystem::path& programFolder) {
    // AT_EACCESS checks with the effective ids, and both write and search are needed. Any failure,
    // such as a missing folder or a read-only mount, counts as ReadOnly.
    return ::faccessat(AT_FDCWD, programFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0
               ? ProgramFolderAccess::Writable
               : ProgramFolderAccess::ReadOnly;
}

Result<std::filesystem::path> userDataFolder() {
    if (auto data = absoluteFolderIn("XDG_DATA_HOME"))
        return *data / "brisklet";
    if (auto home = homeFolder())
        return *home / ".local/share/brisklet";
    return Error{kPathNotFound, "Brisklet cannot find your home folder to keep your albums in: "
                                "set HOME or XDG_DATA_HOME."};
}

Result<std::filesystem::path> prepareDataFolder(const std::filesystem::path& programFolder,
                                                ProgramFolderAccess access) {
    // The program folder is used as it is: no folder is made and no database is started.
    if (access == ProgramFolderAccess::Writable)
        return programFolder;
    auto folder = userDataFolder();
    if (!folder)
        return folder.error();
    // The folder must exist before the database can be copied or created inside it.
    if (auto made = makeFolder(*folder); !made)
        return made.error();
    if (auto started = startUserDatabase(programFolder, *folder / kAlbumDatabaseFileName); !started)
        return started.error();
    return folder;
}

} // namespace brisklet
