#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// What `brisklet --help` and `brisklet --version` print (each the one argument), read without
// opening or creating anything; nothing for any other command line.
std::optional<std::string> programInformation(int argc, const char* const* argv,
                                              const std::filesystem::path& programFolder);

// The whole help as `--help` prints it, alone or among other options.
std::string programHelp(const std::filesystem::path& programFolder);

// The help: the plain start, the three modes, the picture listing and its options, and where
// the albums and settings live.
std::string helpText(const std::filesystem::path& dataFolder, const std::string& settingsFile);

} // namespace brisklet
