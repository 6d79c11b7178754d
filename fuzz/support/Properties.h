#pragma once

#include <string_view>

namespace brisklet::fuzz {

// Stops the run with the property's name when it does not hold, so libFuzzer keeps the input.
void require(bool holds, std::string_view property);

} // namespace brisklet::fuzz
