// The command line: an address, one blank and a two-letter mode at the very end, or nothing.
// The parse is checked against the grammar as documented, written out here apart from it.
#include "startup/CommandLine.h"
#include "support/Properties.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// RFC 3629: the length of the well-formed character starting `text`, or 0.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = length > 1 ? byte(1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The characters of `text`, or nothing when it is not well-formed UTF-8.
std::optional<std::vector<std::string_view>> characters(std::string_view text) {
    std::vector<std::string_view> list;
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0)
            return std::nullopt;
        list.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return list;
}

// The grammar: blanks only start the window; an unknown ending does nothing; otherwise the
// text before the mode must be UTF-8, loses its last character (the separator), must hold no
// control character and must leave an address once trimmed of blanks.
Expected documentedParse(std::string_view command) {
    if (withoutEdgeBlanks(command).empty())
        return {false, LaunchMode::PlainStart, {}};
    const LaunchMode mode = modeOf(command);
    if (mode == LaunchMode::Unrecognised)
        return {false, mode, {}};
    const auto beforeMode = characters(command.substr(0, command.size() - 2));
    if (!beforeMode || beforeMode->empty())
        return {true, mode, {}};
    std::string typed;
    for (std::size_t i = 0; i + 1 < beforeMode->size(); ++i)
        typed += (*beforeMode)[i];
    for (const char c : typed)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {true, mode, {}};
    std::string address = withoutEdgeBlanks(typed);
    if (address.empty())
        return {true, mode, {}};
    if (const auto cut = address.rfind("//"); mode == LaunchMode::PageView && cut != address.npos)
        address.erase(0, cut + 2);
    return {false, mode, address};
}

// The documented reading of arguments whose only option is --snapshot: "--snapshot FILE" once,
// FILE not itself an option, the others joined with one blank.
std::optional<std::string> documentedCommand(const std::vector<std::string>& arguments,
                                             bool& snapshot) {
    std::string command;
    bool first = true;
    snapshot = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!arguments[i].starts_with("--")) {
            command += (first ? "" : " ") + arguments[i];
            first = false;
        } else if (snapshot || i + 1 == arguments.size() || arguments[i + 1].starts_with("--")) {
            return std::nullopt;
        } else {
            snapshot = true;
            ++i;
        }
    }
    return command;
}

void requireArgumentsReadAsTyped(std::string_view command) {
    if (command.find('\0') != std::string_view::npos)
        return;
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const auto blank = command.find(' ', start);
        pieces.emplace_back(command.substr(start, blank - start));
        if (blank == std::string_view::npos)
            break;
        start = blank + 1;
    }
    // The picture options have their own tests.
    for (const auto& piece : pieces)
        if (piece.starts_with("--") && piece != "--snapshot")
            return;
    std::vector<const char*> argv = {"brisklet"};
    for (const auto& piece : pieces)
        argv.push_back(piece.c_str());
    const auto read = readProgramArguments(static_cast<int>(argv.size()), argv.data());
    bool snapshot = false;
    const auto expected = documentedCommand(pieces, snapshot);
    require(read.ok() == expected.has_value(),
            "only a --snapshot given twice or without its file is refused");
    if (read.ok())
        require(read->command == *expected && read->pageSnapshotFile.has_value() == snapshot,
                "options stand apart and the other arguments join back with one blank");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view command(reinterpret_cast<const char*>(data), size);
    const Expected expected = documentedParse(command);
    const auto parsed = parseCommandLine(command);

    require(parsed.ok() != expected.error, "only the refusals of the grammar are errors");
    if (parsed.ok()) {
        require(parsed->mode == expected.mode, "the mode is the command's last two characters");
        require(parsed->pageUrl == expected.pageUrl, "the address is cut as documented");
    }
    requireArgumentsReadAsTyped(command);
    return 0;
}
