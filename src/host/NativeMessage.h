#pragma once

#include "common/FileDescriptor.h"
#include "common/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet::host {

// Browsers frame each message as a 4-byte length in the machine's byte order, then that many
// bytes of UTF-8 JSON. A message with the snapshot of a large page still fits.
inline constexpr std::size_t kMaxMessageSize = 64 * 1024 * 1024;

// The next message from the input; nothing at a clean end of input. An error for a frame cut
// short or longer than kMaxMessageSize, whose body is then not read.
Result<std::optional<std::string>> readMessage(const FileDescriptor& input);

// Writes one framed message; an error when the other side is gone.
Status writeMessage(const FileDescriptor& output, std::string_view json);

} // namespace brisklet::host
