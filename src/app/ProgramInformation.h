#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brisklet {

// What `brisklet --help` and `brisklet --version` print (each the one argument), read without
// opening or creating anything; nothing for any other command line.
std::optional<std::string> programInformation(int argc, const char* const* argv,
                                              const std::filesystem::path& programFolder);

// The help: the plain start and the three modes, and where the albums and settings live.
std::string helpText(const std::filesystem::path& dataFolder, const std::string& settingsFile);

} // namespace brisklet
