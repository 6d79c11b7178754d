/*
 * Turns one browser message into Brisklet's launch argument in two passes. readMessage walks the
 * JSON object once, keeping text for "address" and "mode"; for "snapshot" it runs the snapshot
 * check and keeps the exact text that check read. readLaunchRequest then applies the rules that
 * tie members together and checks the trimmed address. A refused snapshot's own reason is reported
 * instead of the general "not a JSON object".
 */
#include "LaunchRequest.h"

#include "AddressRules.h"
#include "JsonReader.h"
#include "PageSnapshotCheck.h"
#include "common/Text.h"

#include <algorithm>
#include <array>

namespace brisklet::host {
namespace {

constexpr std::array<std::string_view, 3> kModes = {"AI", "FA", "IV"};

struct Message {
    std::optional<std::string> address;
    std::optional<std::string> mode;
    std::optional<std::string> snapshot;
};

// Text members are kept; others of the same name count as missing.
bool readText(JsonReader& json, std::optional<std::string>& text) {
    // The value is still read and checked, so an address or mode that is not text leaves the
    // optional empty and is later reported as missing, not as bad JSON.
    if (!json.nextIsString())
        return json.anyValue();
    return json.string(text.emplace());
}

Result<Message> readMessage(std::string_view text) {
    if (!isValidUtf8(text))
        return Error{0, "the message is not UTF-8"};
    JsonReader json(text);
    Message message;
    std::optional<Error> snapshotRefused;
    const bool read = json.object([&](const std::string& name) {
        if (name == "address")
            return readText(json, message.address);
        if (name == "mode")
            return readText(json, message.mode);
        if (name != "snapshot")
            return json.anyValue();
        // position() is taken after the blanks, so textSince gives exactly the snapshot's checked
        // value, which is what later goes into the private file.
        const std::size_t start = json.position();
        if (auto checked = readPageSnapshot(json); !checked) {
            snapshotRefused = checked.error();
            return false;
        }
        message.snapshot = std::string(json.textSince(start));
        return true;
    });
    // Tested before `read`: the callback answered false, so `read` is false as well, and this
    // keeps the snapshot's own reason.
    if (snapshotRefused)
        return *snapshotRefused;
    if (!read || !json.atEnd())
        return Error{0, "the message is not a JSON object"};
    return message;
}

} // namespace

Result<LaunchRequest> readLaunchRequest(std::string_view text) {
    auto message = readMessage(text);
    if (!message)
        return message.error();
    // The mode is checked before the address, so {"address":"x"} is answered with "the mode must
    // be AI, FA or IV".
    if (!message->mode || std::ranges::find(kModes, *message->mode) == kModes.end())
        return Error{0, "the mode must be AI, FA or IV"};
    if (!message->address)
        return Error{0, "the message has no address"};
    if (message->snapshot && *message->mode != "IV")
        return Error{0, "a page's snapshot goes only with the mode IV"};
    // Brisklet trims the address it is given; the host passes on exactly what it will use.
    const std::string address = trimBlanks(*message->address);
    if (auto checked = checkAddress(address); !checked)
        return checked.error();
    return LaunchRequest{address + " " + *message->mode, std::move(message->snapshot)};
}

} // namespace brisklet::host
