/*
 * Makes a uniquely named program folder holding a fresh album database, can copy the built program
 * into it, and removes it all with the object. For TempPlace::BuildTree the base is the build
 * folder, else HOME. Either is used only if it and every folder above it pass
 * writableOnlyByOwners; otherwise the constructor throws.
 */
#include "TempProgramFolder.h"

#include "albumdb/Database.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brisklet::test {
namespace {

// No folder from `folder` up to the root is writable by others than its owner and root.
bool writableOnlyByOwners(std::filesystem::path folder) {
    // Climbs one parent at a time up to the root, whose parent is itself; a relative path ends at
    // an empty path, which stat rejects, so it yields false.
    for (;; folder = folder.parent_path()) {
        struct stat info {};
        // A folder fails if stat fails, if group or others may write it, or if it is owned by
        // anyone but root or the effective user.
        if (stat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
            (info.st_uid != 0 && info.st_uid != geteuid()))
            return false;
        if (folder == folder.parent_path())
            return true;
    }
}

std::filesystem::path privateBase() {
    const std::filesystem::path build(BRISKLET_TEST_BUILD_DIR);
    if (writableOnlyByOwners(build))
        return build;
    const char* home = std::getenv("HOME");
    if (home == nullptr || !writableOnlyByOwners(home))
        throw std::runtime_error("no folder writable only by the tests' user and root");
    return home;
}

} // namespace

TempProgramFolder::TempProgramFolder(TempPlace place) {
    const std::filesystem::path base =
        place == TempPlace::BuildTree ? privateBase() : std::filesystem::temp_directory_path();
    std::string pattern = (base / "brisklet-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
    if (!albumdb::createAlbumDatabase(database()))
        throw std::runtime_error("cannot create the album database");
}

void TempProgramFolder::installBuiltProgram() const {
    for (const auto& entry : std::filesystem::directory_iterator(BRISKLET_PROGRAM_DIR)) {
        // The database file is skipped so the fresh one made by the constructor is not
        // overwritten.
        if (entry.path().filename() != database().filename())
            std::filesystem::copy(entry.path(), m_path / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
    }
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace brisklet::test
