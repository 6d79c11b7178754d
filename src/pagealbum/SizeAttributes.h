#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brisklet::pagealbum {

// "Height=128" from 128 up, else "Height=" and the height: caps the thumbnail's height.
std::string heightAttribute(std::int16_t height);

// "Width=120" from 120 up, else "Width=" and the width.
std::string widthAttribute(std::int16_t width);

// The 16-bit signed value the attribute functions take; none when out of range.
std::optional<std::int16_t> toInt16(std::int64_t pixels);

} // namespace brisklet::pagealbum
