#pragma once

#include "common/Result.h"

#include <string>
#include <string_view>

namespace brisklet {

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

// Everything after the program's name as one string, arguments joined by one blank, so that
// `brisklet "http://host/a.jpg AI"` and `brisklet http://host/a.jpg AI` read alike.
std::string joinArguments(int argc, const char* const* argv);

// An address, one blank and a two-letter mode at the very end (case-sensitive, no trailing
// blank), or nothing. Before a mode, an address that is missing (blanks only), not valid UTF-8
// or holding a control character is an error.
Result<LaunchCommand> parseCommandLine(std::string_view command);

} // namespace brisklet
