#pragma once

#include <cstdint>
#include <string>

namespace brisklet::test {

// A real picture file of width x height pixels in `format`: "AVIF" encoded with libavif, "GIF"
// and "SVG" written here, any other with Qt's writer ("PNG", "JPEG", "WEBP", "TIFF", "BMP").
std::string pictureInFormat(const std::string& format, int width, int height);

// A PNG of 2 x 2 pixels whose header claims width x height.
std::string pngClaiming(std::uint32_t width, std::uint32_t height);

// `avif` with its header claiming width x height pixels: every spatial extents box changed,
// the AV1 stream left as it is.
std::string avifClaiming(std::string avif, std::uint32_t width, std::uint32_t height);

} // namespace brisklet::test
