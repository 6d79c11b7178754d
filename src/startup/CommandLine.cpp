/*
 * Reads the program's arguments and the context-menu command. parseCommandOptions takes out the
 * "--" options, and the remaining arguments are joined by single blanks into one command. The
 * command's last two characters pick a mode from kModes. parseCommandLine then cuts off the mode
 * and its separator and checks the address: it strips the scheme for page view and requires a web
 * or file address for the two collecting modes.
 */
#include "CommandLine.h"

#include "common/AddressScheme.h"
#include "common/Text.h"

#include <algorithm>
#include <array>

namespace brisklet {
namespace {

struct ModeName {
    std::string_view ending;
    LaunchMode mode;
    std::string_view does;
};

// The endings are compared exactly, so lower-case endings such as "ai" are not modes.
constexpr std::array<ModeName, 3> kModes = {{
    {"IV", LaunchMode::PageView, "opens the main window on a page open in your browser"},
    {"AI", LaunchMode::AddToImageList, "adds the picture to the slide-show list"},
    {"FA", LaunchMode::AddToAlbum, "saves the picture into one of your albums"},
}};

Error noModeError() {
    std::string text = "The command line does not end in a mode. After the address and one "
                       "blank it ends in one of these, in capital letters:\n";
    // Lists each mode's ending and what it does, in kModes order.
    for (const ModeName& mode : kModes)
        text += "  " + std::string(mode.ending) + "  " + std::string(mode.does) + "\n";
    return Error{kInvalidArgument, text + "Try \"brisklet --help\"."};
}

// The address typed before the mode and its separator, trimmed of blanks.
Result<std::string> typedAddress(std::string_view beforeMode, std::string_view modeText) {
    if (!isValidUtf8(beforeMode))
        return Error{kInvalidArgument, "The address on the command line is not valid UTF-8 text."};
    // The character before the mode is the separating blank, whatever it is.
    const auto typed = withoutLastCharacter(beforeMode);
    // Such an address would not reach the pages and the store as it was given, or would show as
    // another one.
    if (hasControlCharacter(typed))
        return Error{kInvalidArgument, "The address on the command line holds a line break or "
                                       "another control character."};
    // Blanks around the address are dropped. Only blanks before the separator make the address
    // empty.
    std::string address = trimBlanks(typed);
    if (address.empty())
        return Error{kInvalidArgument, "The command line names no address before its mode \"" +
                                           std::string(modeText) + "\"."};
    return address;
}

// The page view names pages without their scheme: cut up to the last "//".
std::string withoutScheme(std::string address) {
    const auto slashes = address.rfind("//");
    if (slashes != std::string::npos)
        address.erase(0, slashes + 2);
    return address;
}

} // namespace

Result<ProgramArguments> readProgramArguments(int argc, const char* const* argv) {
    // Skips the program's name. With argc 0 the range is empty, since both ends are argv.
    auto options = parseCommandOptions({argv + std::min(argc, 1), argv + argc});
    if (!options)
        return options.error();
    ProgramArguments arguments;
    for (std::size_t i = 0; i < options->rest.size(); ++i)
        arguments.command += (i == 0 ? "" : " ") + options->rest[i];
    arguments.pageSnapshotFile = std::move(options->pageSnapshotFile);
    arguments.help = options->help;
    arguments.pictures = std::move(options->pictures);
    // With --help the command is not checked. Otherwise a missing mode is refused here, at
    // start-up; the mode itself is read again by parseCommandLine.
    if (!arguments.help) {
        if (auto mode = readLaunchMode(arguments.command); !mode)
            return mode.error();
    }
    return arguments;
}

Result<LaunchMode> readLaunchMode(std::string_view command) {
    if (trimBlanks(command).empty())
        return LaunchMode::PlainStart;
    const auto ending = command.substr(command.size() - std::min<std::size_t>(command.size(), 2));
    const auto known = std::ranges::find(kModes, ending, &ModeName::ending);
    if (known == kModes.end())
        return noModeError();
    return known->mode;
}

Result<LaunchCommand> parseCommandLine(std::string_view command) {
    const auto mode = readLaunchMode(command);
    if (!mode)
        return mode.error();
    if (*mode == LaunchMode::PlainStart)
        return LaunchCommand{};
    // At least two characters are present here, because any mode other than PlainStart matched a
    // two-character ending.
    const auto modeText = command.substr(command.size() - 2);
    auto address = typedAddress(command.substr(0, command.size() - 2), modeText);
    if (!address)
        return address.error();
    // Page view keeps any scheme-less address. Only the collecting modes check the scheme, after
    // the checks that all modes share.
    if (*mode == LaunchMode::PageView)
        return LaunchCommand{*mode, withoutScheme(std::move(*address))};
    if (!hasWebOrFileScheme(*address))
        return Error{kInvalidArgument, "The address on the command line cannot be collected: " +
                                           std::string(kWebOrFileAddressesTaken) + " with \"" +
                                           std::string(modeText) + "\"."};
    return LaunchCommand{*mode, std::move(*address)};
}

} // namespace brisklet
