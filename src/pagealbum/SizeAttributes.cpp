#include "SizeAttributes.h"

#include <limits>

namespace brisklet::pagealbum {
namespace {

std::string cappedAttribute(const char* name, std::int16_t value, std::int16_t cap) {
    return std::string(name) + "=" + std::to_string(value >= cap ? cap : value);
}

} // namespace

std::string heightAttribute(std::int16_t height) {
    return cappedAttribute("Height", height, 128);
}

std::string widthAttribute(std::int16_t width) {
    return cappedAttribute("Width", width, 120);
}

std::optional<std::int16_t> toInt16(std::int64_t pixels) {
    if (pixels < std::numeric_limits<std::int16_t>::min() ||
        pixels > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(pixels);
}

} // namespace brisklet::pagealbum
