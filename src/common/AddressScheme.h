#pragma once

#include <string_view>

namespace brisklet {

// The addresses Brisklet collects and shows: "http://", "https://" or "file://" in any letter
// case, and something after it.
bool hasWebOrFileScheme(std::string_view address);

// Says which addresses those are, for the messages that refuse others.
inline constexpr std::string_view kWebOrFileAddressesTaken =
    "only http, https and file addresses are accepted";

} // namespace brisklet
