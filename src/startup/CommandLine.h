#pragma once

#include "CommandOptions.h"
#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet {

// The error number of a refused argument: an invalid procedure argument.
inline constexpr int kInvalidArgument = 5;

enum class LaunchMode {
    PlainStart,     // empty command line: main window, modal
    PageView,       // "IV": main window on a page open in the browser
    AddToImageList, // "AI": collect a picture for the slide show
    AddToAlbum,     // "FA": save a picture into an album
    Unrecognised,   // any other ending: nothing opens
};

struct LaunchCommand {
    LaunchMode mode = LaunchMode::Unrecognised;
    std::string pageUrl;
};

// The program's arguments: options, which begin with "--", and the command.
struct ProgramArguments {
    // The other arguments as one string, joined by one blank, so that
    // `brisklet "http://host/a.jpg AI"` and `brisklet http://host/a.jpg AI` read alike.
    std::string command;
    // `--snapshot FILE`: the private file in which the browser's host left the page to show.
    std::optional<std::filesystem::path> pageSnapshotFile;
    bool help = false;
    std::optional<PicturesRequest> pictures;
};

// Reads the arguments after the program's name. The options are refused as
// parseCommandOptions() refuses them.
Result<ProgramArguments> readProgramArguments(int argc, const char* const* argv);

// An address, one blank and a two-letter mode at the very end (case-sensitive, no trailing
// blank), or nothing. Before a mode, an address that is missing (blanks only), not valid UTF-8
// or holding a control character is an error.
Result<LaunchCommand> parseCommandLine(std::string_view command);

} // namespace brisklet
