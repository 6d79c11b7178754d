/*
 * Reads and writes the browser's native-messaging frames: a 4-byte length in the machine's order,
 * then that many bytes. Reading tells a clean end (no header byte at all) from a header or body
 * cut short, and checks the length before any body is read.
 */
#include "NativeMessage.h"

#include <cstdint>
#include <cstring>

namespace brisklet::host {
namespace {

Error cannotRead(const Error& error) {
    return Error{error.code, "the message cannot be read: " + error.description};
}

} // namespace

Result<std::optional<std::string>> readMessage(const FileDescriptor& input) {
    std::uint32_t length = 0;
    auto header = input.readUpTo(sizeof length);
    if (!header)
        return cannotRead(header.error());
    // No header bytes means the browser closed its end between messages; the empty optional makes
    // main exit normally.
    if (header->empty())
        return std::optional<std::string>();
    if (header->size() < sizeof length)
        return Error{0, "the message's length is cut short"};
    std::memcpy(&length, header->data(), sizeof length);
    // The length is checked before reading, so no body is read for a length above the bound.
    if (length > kMaxMessageSize)
        return Error{0, "the message of " + std::to_string(length) + " bytes is larger than " +
                            std::to_string(kMaxMessageSize) + " bytes"};
    auto body = input.readUpTo(length);
    if (!body)
        return cannotRead(body.error());
    if (body->size() < length)
        return Error{0, "the message is shorter than its length says"};
    return std::optional<std::string>(std::move(*body));
}

Status writeMessage(const FileDescriptor& output, std::string_view json) {
    // Example: "{}" is written as the 4 bytes of length 2 followed by the two characters, in a
    // single writeAll.
    const auto length = static_cast<std::uint32_t>(json.size());
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(json);
    return output.writeAll(frame);
}

} // namespace brisklet::host
