#pragma once

#include "common/Result.h"

#include <filesystem>

namespace brisklet {

enum class ProgramFolderAccess { Writable, ReadOnly };

// Whether this user may add files to the program folder: not in a system-wide install, nor on a
// read-only medium.
ProgramFolderAccess programFolderAccess(const std::filesystem::path& programFolder);

// The user's own folder for Brisklet's data: $XDG_DATA_HOME/brisklet, else
// ~/.local/share/brisklet. A relative XDG_DATA_HOME is ignored, as the desktop's rules say.
Result<std::filesystem::path> userDataFolder();

// The folder that keeps the user's album database and album log. A writable program folder
// keeps them beside the executable. Otherwise they live in the user's data folder, made for
// this user alone, whose album database starts, the first time, as a copy of the albums of an
// earlier install of the user's own under ~/.local (which keeps them), else of the fresh one the
// program folder ships, else fresh (a package ships none).
Result<std::filesystem::path> prepareDataFolder(const std::filesystem::path& programFolder,
                                                ProgramFolderAccess access);

} // namespace brisklet
