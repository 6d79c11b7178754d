#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisklet::site {

// The address of the embedded player for a video key as the request pages send it: a video ID
// with any player options after it ("abc123", "abc123?start=5", "abc123&hl=en"), or a whole
// YouTube address the request left as it found it (an https or "/v/" player, a watch page).
// Nothing when the key names no video.
std::optional<std::string> videoPlayerAddress(std::string_view key);

} // namespace brisklet::site
