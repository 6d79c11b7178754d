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
    PlainStart,     // blanks only: main window, modal
    PageView,       // "IV": main window on a page open in the browser
    AddToImageList, // "AI": collect a picture for the slide show
    AddToAlbum,     // "FA": save a picture into an album
};

struct LaunchCommand {
    LaunchMode mode = LaunchMode::PlainStart;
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
// parseCommandOptions() refuses them, a command without its mode as readLaunchMode() does.
Result<ProgramArguments> readProgramArguments(int argc, const char* const* argv);

// The mode a command ends in: its last two characters, "IV", "AI" or "FA" in capitals (no
// trailing blank); the main window for a command of blanks only. Any other ending is an error
// that tells the modes.
Result<LaunchMode> readLaunchMode(std::string_view command);

// An address, one blank and a mode (readLaunchMode()), or blanks only. Before a mode, an
// address that is missing (blanks only), not valid UTF-8 or holding a control character
// (hasControlCharacter()) is an error; so is one that "AI" and "FA" do not collect: anything
// but an http, https or file address.
Result<LaunchCommand> parseCommandLine(std::string_view command);

} // namespace brisklet
