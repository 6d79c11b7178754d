#pragma once

#include "common/Result.h"
#include "pages/PictureFilter.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

// `--pictures ADDRESS` and what goes with it.
struct PicturesRequest {
    std::string address;
    bool json = false;
    PictureFilter filter;
    std::optional<std::string> downloadFolder;
};

// The command line split into its options (arguments beginning with "--", with their values)
// and the rest, which keeps the context-menu grammar.
struct CommandOptions {
    bool help = false;
    std::optional<PicturesRequest> pictures;
    // `--snapshot FILE`: the private file in which the browser's host left the page to show.
    std::optional<std::filesystem::path> pageSnapshotFile;
    std::vector<std::string> rest;
};

// An unknown option, a missing or bad value, an option given twice, a picture option without
// --pictures, or --snapshot with --pictures is an error that names it.
Result<CommandOptions> parseCommandOptions(const std::vector<std::string>& arguments);

// The part of `--help` about `--pictures` and its options.
std::string picturesHelp();

} // namespace brisklet
