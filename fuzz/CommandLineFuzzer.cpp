// The command line: an address, one blank and a two-letter mode at the very end, or blanks.
// The parse is checked against the grammar as documented, written out here apart from it.
#include "startup/CommandLine.h"
#include "support/DocumentedAddress.h"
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
    LaunchMode mode = LaunchMode::PlainStart;
    std::string pageUrl;
};

std::string withoutEdgeBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<LaunchMode> modeOf(std::string_view command) {
    const std::string_view ending = command.size() >= 2 ? command.substr(command.size() - 2) : "";
    if (ending == "IV")
        return LaunchMode::PageView;
    if (ending == "AI")
        return LaunchMode::AddToImageList;
    if (ending == "FA")
        return LaunchMode::AddToAlbum;
    return std::nullopt;
}

bool readable(std::string_view command) {
    return withoutEdgeBlanks(command).empty() || modeOf(command).has_value();
}

// The grammar: blanks only start the window; any other ending is refused; otherwise the text
// before the mode must be UTF-8, loses its last character (the separator), must hold no line
// break or control and must leave an address once trimmed of blanks, a web or file address
// for "AI" and "FA".
Expected documentedParse(std::string_view command) {
    if (withoutEdgeBlanks(command).empty())
        return {false, LaunchMode::PlainStart, {}};
    const auto mode = modeOf(command);
    if (!mode)
        return {true, LaunchMode::PlainStart, {}};
    const auto beforeMode = characters(command.substr(0, command.size() - 2));
    if (!beforeMode || beforeMode->empty())
        return {true, *mode, {}};
    std::string typed;
    for (std::size_t i = 0; i + 1 < beforeMode->size(); ++i) {
        if (isDocumentedControl(codePointOf((*beforeMode)[i])))
            return {true, *mode, {}};
        typed += (*beforeMode)[i];
    }
    std::string address = withoutEdgeBlanks(typed);
    if (address.empty())
        return {true, *mode, {}};
    if (*mode != LaunchMode::PageView)
        return {!hasDocumentedScheme(address), *mode, address};
    if (const auto cut = address.rfind("//"); cut != address.npos)
        address.erase(0, cut + 2);
    return {false, *mode, address};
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
    require(read.ok() == (expected && readable(*expected)),
            "only a --snapshot given twice or without its file, or a command that ends in no "
            "mode, is refused");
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
