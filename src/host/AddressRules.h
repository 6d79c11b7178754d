#pragma once

#include "common/Result.h"

#include <cstddef>
#include <string_view>

namespace brisklet::host {

// Addresses this long or longer are refused.
inline constexpr std::size_t kMaxAddressSize = 64 * 1024;

// The addresses the host passes on to Brisklet: http, https and file addresses, shorter than
// kMaxAddressSize, without control characters.
Status checkAddress(std::string_view address);

} // namespace brisklet::host
