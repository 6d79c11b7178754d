#pragma once

#include "CommandLine.h"
#include "DataFolder.h"

#include <filesystem>

namespace brisklet {

class Desktop;

// Start-up: reads the command line, takes the page's snapshot file of the page view when one is
// named, opens the user's album database (beside the executable, or in the user's data folder
// when the program folder cannot be written), records the gallery site's address, then runs
// the mode the command line names. Returns the exit status. A command line that is refused
// touches nothing.
int launch(const ProgramArguments& arguments, const std::filesystem::path& programFolder,
           Desktop& desktop);
// The same, with what this user may do in the program folder already known.
int launch(const ProgramArguments& arguments, const std::filesystem::path& programFolder,
           ProgramFolderAccess access, Desktop& desktop);

// Shows an error that ends the start, titled with the application's name; answers the exit
// status of such a run.
int reportStartupError(Desktop& desktop, const Error& error);

// The folder that holds the running executable.
std::filesystem::path runningProgramFolder();

} // namespace brisklet
