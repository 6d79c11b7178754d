#pragma once

#include <filesystem>
#include <string_view>

namespace brisklet {

class Desktop;

// Start-up: opens the album database beside the executable, records the gallery site's
// address, then runs the mode the command line names. Returns the exit status.
int launch(std::string_view commandLine, const std::filesystem::path& programFolder,
           Desktop& desktop);

// The folder that holds the running executable.
std::filesystem::path runningProgramFolder();

} // namespace brisklet
