#include "CommandLine.h"

#include "common/Text.h"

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

    const LaunchMode mode = modeOf(command.substr(command.size() - 2));
    if (mode == LaunchMode::Unrecognised)
        return LaunchCommand{mode, {}};
    if (command.size() < 3)
        return Error{5, "The command line \"" + std::string(command) +
                            "\" names no address before its mode."};

    // The character before the mode is the separating blank, whatever it is.
    std::string address = trimBlanks(command.substr(0, command.size() - 3));
    if (mode == LaunchMode::PageView)
        address = withoutScheme(std::move(address));
    return LaunchCommand{mode, std::move(address)};
}

} // namespace brisklet
