/*
 * Splits the command line into "--" options and the remaining arguments, and checks how the
 * options combine. parseCommandOptions walks the arguments once. Each known option is recorded in
 * a set to catch repeats and given to apply, which fills either the CommandOptions or a
 * PicturesRequest under construction. After the walk it settles combinations: --help ends the
 * checks, --snapshot stands alone, and every other option needs --pictures. The request is kept
 * only when --pictures was given.
 */
#include "CommandOptions.h"

#include "CommandLine.h"
#include "common/Application.h"
#include "common/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace brisklet {
namespace {

// The upper bound for --min-width and --min-height; 0 is allowed.
constexpr std::int64_t kLargestSize = 1'000'000'000;

Error refused(const std::string& why) {
    return Error{kInvalidArgument, why + " Try \"brisklet --help\"."};
}

bool isOption(const std::string& argument) {
    return argument.starts_with("--");
}

Result<std::int64_t> sizeValue(const std::string& option, const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be digits. "12px" stops at 'p', a leading blank or '+' stops
    // from_chars at once, and "-5" parses but is below zero; all of these are refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kLargestSize)
        return refused(option + " takes a number of pixels, not \"" + text + "\".");
    return value;
}

Result<std::vector<std::string>> typeList(const std::string& text) {
    std::vector<std::string> types;
    std::string::size_type start = 0;
    // The <= lets a trailing comma or an empty text produce one last, empty entry, which
    // isFilterType then checks. For example, "JPEG, png" gives "jpg" and "png".
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        std::string type = trimBlanks(text.substr(start, comma - start));
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Folded to lower case first, so "JPEG" and "Jpeg" also become "jpg".
        if (type == "jpeg")
            type = "jpg";
        if (!isFilterType(type))
            return refused("--type takes jpg, png, gif, webp, svg or other, separated by commas, "
                           "not \"" +
                           text + "\".");
        types.push_back(type);
        start = comma + 1;
    }
    return types;
}

Status checkedAddress(const std::string& address) {
    // The address has to be valid UTF-8, hold no control character and not be only blanks. apply
    // stores it trimmed.
    if (!isValidUtf8(address) || hasControlCharacter(address) || trimBlanks(address).empty())
        return refused("--pictures takes the address of a page.");
    return success();
}

// Applies one option and its value to `options`.
Status apply(CommandOptions& options, PicturesRequest& request, const std::string& option,
             const std::string& value) {
    if (option == "--pictures") {
        if (auto checked = checkedAddress(value); !checked)
            return checked;
        request.address = trimBlanks(value);
    } else if (option == "--min-width" || option == "--min-height") {
        auto size = sizeValue(option, value);
        if (!size)
            return size.error();
        (option == "--min-width" ? request.filter.minWidth : request.filter.minHeight) = *size;
    } else if (option == "--type") {
        auto types = typeList(value);
        if (!types)
            return types.error();
        request.filter.types = std::move(*types);
    } else if (option == "--match") {
        // Stored as given, neither trimmed nor checked, so an empty text is accepted.
        request.filter.match = value;
    } else if (option == "--download") {
        if (value.empty() || hasControlCharacter(value))
            return refused("--download takes a folder.");
        request.downloadFolder = value;
    } else if (option == kPageSnapshotOption) {
        // Stored as a path without any check.
        options.pageSnapshotFile = value;
    } else if (option == "--json") {
        request.json = true;
    } else if (option == "--help") {
        options.help = true;
    }
    return success();
}

bool takesValue(const std::string& option) {
    static const std::set<std::string> withValue{"--pictures",
                                                 "--min-width",
                                                 "--min-height",
                                                 "--type",
                                                 "--match",
                                                 "--download",
                                                 std::string(kPageSnapshotOption)};
    // Options that read the next argument as their value. --json and --help take none.
    return withValue.count(option) > 0;
}

bool isKnown(const std::string& option) {
    return takesValue(option) || option == "--json" || option == "--help";
}

} // namespace

Result<CommandOptions> parseCommandOptions(const std::vector<std::string>& arguments) {
    CommandOptions options;
    PicturesRequest request;
    std::set<std::string> given;
    // Arguments that do not begin with "--" go into rest in their order, wherever they stand among
    // the options.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!isOption(argument)) {
            options.rest.push_back(argument);
            continue;
        }
        if (!isKnown(argument))
            return refused("Unknown option \"" + argument + "\".");
        // Any repeat is refused, --json and --help included, before its value is read.
        if (!given.insert(argument).second)
            return refused(argument + " is given twice.");
        std::string value;
        if (takesValue(argument)) {
            // A next argument that begins with "--" counts as a missing value, so no value can
            // start with "--". For example, "--match --x" is refused.
            if (i + 1 == arguments.size() || isOption(arguments[i + 1]))
                return refused(argument + " needs a value.");
            value = arguments[++i];
        }
        if (auto applied = apply(options, request, argument, value); !applied)
            return applied.error();
    }
    // The loop has already refused unknown, repeated or badly valued options. --help still skips
    // every combination rule below.
    if (options.help)
        return options;
    const bool picturesGiven = given.count("--pictures") > 0;
    const std::string snapshot(kPageSnapshotOption);
    if (picturesGiven && given.count(snapshot) > 0)
        return refused(snapshot + " does not go with --pictures.");
    // Without --pictures, any option other than --snapshot is refused. For example, "--json" alone
    // names itself in the error, while "--snapshot F" alone passes.
    for (const std::string& option : given)
        if (!picturesGiven && option != snapshot)
            return refused(option + " goes with --pictures ADDRESS.");
    // With --pictures, no plain argument may remain, so no context-menu command can come along
    // with it.
    if (picturesGiven && !options.rest.empty())
        return refused("\"" + options.rest.front() + "\" is not an option of --pictures.");
    if (picturesGiven)
        options.pictures = std::move(request);
    return options;
}

// Fixed text; the exit statuses it names are the ones the rest of the program is expected to
// return.
std::string picturesHelp() {
    return "--pictures ADDRESS lists every picture of the page at ADDRESS: the page open in\n"
           "your browser (through its remote-debugging endpoint) when there is one, else the\n"
           "page loaded out of sight. One line per picture, tab-separated:\n"
           "  natural width, natural height, kilobytes, kind, address\n"
           "where \"-\" stands for what could not be learnt, and kind is one of page, srcset,\n"
           "lazy, link, background, svg, poster, og:image.\n"
           "\n"
           "Options of --pictures:\n"
           "  --json             one JSON object per line instead (null for what is unknown)\n"
           "  --min-width N      only pictures at least N pixels wide\n"
           "  --min-height N     only pictures at least N pixels high\n"
           "                     (a picture whose size is unknown does not pass these)\n"
           "  --type LIST        only these types, separated by commas:\n"
           "                     jpg, png, gif, webp, svg, other\n"
           "  --match TEXT       only addresses holding TEXT (letter case aside)\n"
           "  --download FOLDER  save the pictures listed into FOLDER (numbered names, nothing\n"
           "                     replaced) and report what was saved and what failed\n"
           "\n"
           "Exit status: 0 when the pictures were listed (with --download: when every one was\n"
           "saved), 1 otherwise, 2 for a command line that cannot be read.\n";
}

} // namespace brisklet
