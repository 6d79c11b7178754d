// The command line: an address, one blank and a two-letter mode at the very end, or nothing.
// The parse is checked against the grammar as documented, written out here apart from it.
#include "startup/CommandLine.h"
#include "support/Properties.h"

#include <cstdint>
#include <vector>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

struct Expected {
    bool error = false;
    LaunchMode mode = LaunchMode::Unrecognised;
    std::string pageUrl;
};

std::string withoutEdgeBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

LaunchMode modeOf(std::string_view command) {
    const std::string_view ending = command.size() >= 2 ? command.substr(command.size() - 2) : "";
    if (ending == "IV")
        return LaunchMode::PageView;
    if (ending == "AI")
        return LaunchMode::AddToImageList;
    if (ending == "FA")
        return LaunchMode::AddToAlbum;
    return LaunchMode::Unrecognised;
}

Expected documentedParse(std::string_view command) {
    if (withoutEdgeBlanks(command).empty())
        return {false, LaunchMode::PlainStart, {}};
    const LaunchMode mode = modeOf(command);
    if (mode == LaunchMode::Unrecognised)
        return {false, mode, {}};
    if (command.size() < 3)
        return {true, mode, {}}; // a bare mode: the cut of three characters fails
    std::string address = withoutEdgeBlanks(command.substr(0, command.size() - 3));
    if (const auto cut = address.rfind("//"); mode == LaunchMode::PageView && cut != address.npos)
        address.erase(0, cut + 2);
    return {false, mode, address};
}

void requireJoinedAsTyped(std::string_view command) {
    std::vector<std::string> pieces = {"brisklet"};
    for (std::size_t start = 0;;) {
        const auto blank = command.find(' ', start);
        pieces.emplace_back(command.substr(start, blank - start));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    std::vector<const char*> argv;
    for (const auto& piece : pieces)
        argv.push_back(piece.c_str());
    if (command.find('\0') == std::string_view::npos)
        require(joinArguments(static_cast<int>(argv.size()), argv.data()) == command,
                "arguments split at blanks join back to the command");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view command(reinterpret_cast<const char*>(data), size);
    const Expected expected = documentedParse(command);
    const auto parsed = parseCommandLine(command);

    require(parsed.ok() != expected.error, "only a bare mode is an error");
    if (parsed.ok()) {
        require(parsed->mode == expected.mode, "the mode is the command's last two characters");
        require(parsed->pageUrl == expected.pageUrl, "the address is cut as documented");
    }
    requireJoinedAsTyped(command);
    return 0;
}
