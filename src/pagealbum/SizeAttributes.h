#pragma once

#include <cstdint>
#include <string>

namespace brisklet::pagealbum {

// "Height=128" from 128 up, else "Height=" and the height: caps the thumbnail's height.
std::string heightAttribute(std::int16_t height);

// "Width=120" from 120 up, else "Width=" and the width.
std::string widthAttribute(std::int16_t width);

// The 16-bit signed value the attribute functions take: the nearest one for sizes beyond that
// range, which any page may state ("width=40000"); the attributes cap them anyway.
std::int16_t boundedToInt16(std::int64_t pixels);

} // namespace brisklet::pagealbum
