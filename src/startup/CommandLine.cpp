#include "CommandLine.h"

#include "common/Application.h"
#include "common/Text.h"

#include <algorithm>

namespace brisklet {
namespace {

LaunchMode modeOf(std::string_view ending) {
    if (ending == "IV")
        return LaunchMode::PageView;
    if (ending == "AI")
        return LaunchMode::AddToImageList;
    if (ending == "FA")
        return LaunchMode::AddToAlbum;
    return LaunchMode::Unrecognised;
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
    auto options = parseCommandOptions({argv + std::min(argc, 1), argv + argc});
    if (!options)
        return options.error();
    ProgramArguments arguments;
    for (std::size_t i = 0; i < options->rest.size(); ++i)
        arguments.command += (i == 0 ? "" : " ") + options->rest[i];
    arguments.pageSnapshotFile = std::move(options->pageSnapshotFile);
    arguments.help = options->help;
    arguments.pictures = std::move(options->pictures);
    return arguments;
}

Result<LaunchCommand> parseCommandLine(std::string_view command) {
    if (trimBlanks(command).empty())
        return LaunchCommand{LaunchMode::PlainStart, {}};
    if (command.size() < 2)
        return LaunchCommand{LaunchMode::Unrecognised, {}};

    const auto modeText = command.substr(command.size() - 2);
    const LaunchMode mode = modeOf(modeText);
    if (mode == LaunchMode::Unrecognised)
        return LaunchCommand{mode, {}};

    const auto beforeMode = command.substr(0, command.size() - 2);
    if (!isValidUtf8(beforeMode))
        return Error{kInvalidArgument, "The address on the command line is not valid UTF-8 text."};
    // The character before the mode is the separating blank, whatever it is.
    const auto typed = withoutLastCharacter(beforeMode);
    // Such an address would not reach the pages and the store as it was given.
    if (hasControlCharacter(typed))
        return Error{kInvalidArgument, "The address on the command line holds a line break or "
                                       "another control character."};
    std::string address = trimBlanks(typed);
    if (address.empty())
        return Error{kInvalidArgument, "The command line names no address before its mode \"" +
                                           std::string(modeText) + "\"."};
    if (mode == LaunchMode::PageView)
        address = withoutScheme(std::move(address));
    return LaunchCommand{mode, std::move(address)};
}

} // namespace brisklet
