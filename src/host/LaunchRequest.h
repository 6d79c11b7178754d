#pragma once

#include "common/Result.h"

#include <string>
#include <string_view>

namespace brisklet::host {

// Addresses this long or longer are refused.
inline constexpr std::size_t kMaxAddressSize = 64 * 1024;

// From a message {"address": "...", "mode": "AI" | "FA" | "IV"}, the one command-line argument
// Brisklet takes: the address trimmed of blanks, one blank and the mode. Only http, https and
// file addresses without control characters are accepted.
Result<std::string> launchArgument(std::string_view message);

} // namespace brisklet::host
