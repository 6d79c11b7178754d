#pragma once

#include "common/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brisklet::host {

// Browsers frame each message as a 4-byte length in the machine's byte order, then that many
// bytes of UTF-8 JSON. A message with the snapshot of a large page still fits.
inline constexpr std::size_t kMaxMessageSize = 64 * 1024 * 1024;

// The next message from the file descriptor; nothing at a clean end of input. An error for a
// frame cut short or longer than kMaxMessageSize, whose body is then not read.
Result<std::optional<std::string>> readMessage(int fd);

// Writes one framed message; false when the other side is gone.
bool writeMessage(int fd, std::string_view json);

} // namespace brisklet::host
