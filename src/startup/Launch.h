#pragma once

#include "DataFolder.h"

#include <filesystem>
#include <string_view>

namespace brisklet {

class Desktop;

// Start-up: reads the command line, opens the user's album database (beside the executable, or
// in the user's data folder when the program folder cannot be written), records the gallery
// site's address, then runs the mode the command line names. Returns the exit status. A command
// line that is refused touches nothing.
int launch(std::string_view commandLine, const std::filesystem::path& programFolder,
           Desktop& desktop);
// The same, with what this user may do in the program folder already known.
int launch(std::string_view commandLine, const std::filesystem::path& programFolder,
           ProgramFolderAccess access, Desktop& desktop);

// The folder that holds the running executable.
std::filesystem::path runningProgramFolder();

} // namespace brisklet
