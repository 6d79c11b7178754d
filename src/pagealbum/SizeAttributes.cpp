/*
 * Formats capped IMG height and width attributes and narrows 64-bit pixel counts into the 16-bit
 * range they take.
 */
#include "SizeAttributes.h"

#include <algorithm>
#include <limits>

namespace brisklet::pagealbum {
namespace {

std::string cappedAttribute(const char* name, std::int16_t value, std::int16_t cap) {
    // Values at or above the cap print the cap, so a height of 200 gives "Height=128"; negative
    // values pass through unchanged.
    return std::string(name) + "=" + std::to_string(value >= cap ? cap : value);
}

} // namespace

std::string heightAttribute(std::int16_t height) {
    return cappedAttribute("Height", height, 128);
}

std::string widthAttribute(std::int16_t width) {
    return cappedAttribute("Width", width, 120);
}

std::int16_t boundedToInt16(std::int64_t pixels) {
    return static_cast<std::int16_t>(
        std::clamp<std::int64_t>(pixels, std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max()));
}

} // namespace brisklet::pagealbum
