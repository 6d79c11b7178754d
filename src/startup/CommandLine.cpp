#include "CommandLine.h"

#include "common/Text.h"

namespace brisklet {
namespace {

constexpr int kInvalidArgument = 5; // the error number of an invalid procedure argument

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

std::string joinArguments(int argc, const char* const* argv) {
    std::string command;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command += ' ';
        command += argv[i];
    }
    return command;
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
