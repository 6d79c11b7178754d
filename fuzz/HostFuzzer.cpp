// The native messaging host's input as the browser sends it: framed messages, each read as
// JSON and checked by the launch rules. Whatever the host accepts must reach the program as
// the same address and mode, with a whole page snapshot in the page view only.
#include "common/Application.h"
#include "common/Text.h"
#include "host/AddressRules.h"
#include "host/JsonReader.h"
#include "host/LaunchRequest.h"
#include "host/NativeMessage.h"
#include "host/PageSnapshotCheck.h"
#include "startup/CommandLine.h"
#include "support/DocumentedAddress.h"
#include "support/MemoryFile.h"
#include "support/Properties.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

constexpr std::size_t kMostMessages = 64;

struct Framing {
    std::vector<std::string_view> messages;
    bool broken = false; // a frame cut short or too long ends the stream
};

// The documented framing: a 4-byte length in the machine's order, then that many bytes.
Framing documentedFraming(std::string_view stream) {
    Framing framing;
    while (!stream.empty() && framing.messages.size() < kMostMessages) {
        std::uint32_t length = 0;
        if (stream.size() < sizeof length)
            return {framing.messages, true};
        std::memcpy(&length, stream.data(), sizeof length);
        stream.remove_prefix(sizeof length);
        if (length > host::kMaxMessageSize || length > stream.size())
            return {framing.messages, true};
        framing.messages.push_back(stream.substr(0, length));
        stream.remove_prefix(length);
    }
    return framing;
}

void requireReadAsFramed(std::string_view stream, const Framing& expected) {
    static MemoryFile file;
    const FileDescriptor& fd = file.fill(stream);
    for (const std::string_view message : expected.messages) {
        const auto read = host::readMessage(fd);
        require(read.ok() && read->has_value() && **read == message,
                "each frame is read as one message");
    }
    if (expected.messages.size() == kMostMessages)
        return;
    const auto last = host::readMessage(fd);
    require(expected.broken ? !last.ok() : last.ok() && !last->has_value(),
            "the stream ends cleanly or on a broken frame");
}

void requireWrittenFrameReadsBack(std::string_view message) {
    static MemoryFile file;
    const FileDescriptor& fd = file.clear();
    require(host::writeMessage(fd, message).ok(), "a message can be framed");
    file.rewind();
    const auto read = host::readMessage(fd);
    require(read.ok() && read->has_value() && **read == message, "a framed message reads back");
}

// The members of a JSON object that are strings, as the host's reader gives them; nothing when
// the text is not one object.
std::optional<std::map<std::string, std::string>> stringMembers(std::string_view text) {
    if (!isValidUtf8(text))
        return std::nullopt;
    host::JsonReader json(text);
    std::map<std::string, std::string> members;
    const bool read = json.object([&](const std::string& name) {
        return json.nextIsString() ? json.string(members[name]) : json.anyValue();
    });
    if (!read || !json.atEnd())
        return std::nullopt;
    return members;
}

void requireStringMembersReadBack(const std::map<std::string, std::string>& members) {
    std::string json = "{";
    for (const auto& [name, value] : members) {
        if (json.size() > 1)
            json += ',';
        json += host::jsonString(name) + ":" + host::jsonString(value);
    }
    json += '}';
    require(stringMembers(json) == members, "string members written as JSON read back");
}

std::optional<LaunchMode> programMode(std::string_view mode) {
    if (mode == "IV")
        return LaunchMode::PageView;
    if (mode == "AI")
        return LaunchMode::AddToImageList;
    if (mode == "FA")
        return LaunchMode::AddToAlbum;
    return std::nullopt;
}

// What the program must take from the address: all of it, or for the page view what follows
// its last "//".
std::string programAddress(const std::string& address, std::string_view mode) {
    const auto cut = address.rfind("//");
    return mode == "IV" && cut != std::string::npos ? address.substr(cut + 2) : address;
}

void requireProgramAgrees(const host::LaunchRequest& request, const std::string& address,
                          const std::string& mode) {
    const std::string option(kPageSnapshotOption);
    std::vector<const char*> argv = {"brisklet"};
    if (request.pageSnapshot)
        argv.insert(argv.end(), {option.c_str(), "/run/user/1/snapshot.json"});
    argv.push_back(request.argument.c_str());
    const auto arguments = readProgramArguments(static_cast<int>(argv.size()), argv.data());
    const auto command =
        arguments ? parseCommandLine(arguments->command) : Result<LaunchCommand>(arguments.error());
    const bool agrees = command.ok() && command->mode == programMode(mode) &&
                        command->pageUrl == programAddress(address, mode) &&
                        arguments->pageSnapshotFile.has_value() == request.pageSnapshot.has_value();
    require(agrees, "the program takes the address, mode and snapshot the host accepted");
}

// A snapshot handed over is one whole snapshot, and only in the page view.
void requireWholeSnapshot(const host::LaunchRequest& request, const std::string& mode) {
    if (!request.pageSnapshot)
        return;
    require(mode == "IV", "a snapshot goes with the page view only");
    host::JsonReader json(*request.pageSnapshot);
    require(host::readPageSnapshot(json).ok() && json.atEnd(),
            "the snapshot handed over reads as one whole snapshot");
}

void checkMessage(std::string_view message) {
    requireWrittenFrameReadsBack(message);
    const auto members = stringMembers(message);
    if (members)
        requireStringMembersReadBack(*members);
    const auto request = host::readLaunchRequest(message);
    if (!request)
        return;
    require(members && members->contains("address") && members->contains("mode"),
            "an accepted message names an address and a mode");
    // Blanks around the address are the program's to trim; the host passes it trimmed.
    const std::string address = trimBlanks(members->at("address"));
    const std::string& mode = members->at("mode");
    require(request->argument == address + " " + mode,
            "the argument is the address, a blank, the mode");
    require(programMode(mode).has_value(), "the mode is AI, FA or IV");
    require(hasDocumentedScheme(address) && !holdsDocumentedControl(address) &&
                address.size() < host::kMaxAddressSize,
            "the address is a web or file address of one line, without controls");
    requireProgramAgrees(*request, address, mode);
    requireWholeSnapshot(*request, mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const Framing framing = documentedFraming(stream);
    requireReadAsFramed(stream, framing);
    for (const std::string_view message : framing.messages)
        checkMessage(message);
    // The input as one message as well: a frame's length gets in the way of most changes to
    // the text it holds.
    checkMessage(stream);
    return 0;
}
