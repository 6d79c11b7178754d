#pragma once

#include <cstdint>
#include <string_view>

namespace brisklet::slideshow {

// The caption of a slide by its caption counter, 1 to 8; empty for any other value.
std::string_view slideCaption(std::int16_t counter);

} // namespace brisklet::slideshow
