/*
 * Builds picture files for tests. pictureInFormat picks the writer by format name: libavif for
 * AVIF, a stream built byte by byte for GIF, markup for SVG, and Qt for any other; every picture
 * is filled with one colour. pngClaiming and avifClaiming rewrite the size fields in a header so
 * that it disagrees with the pixels actually stored. For the PNG, the header's CRC is recomputed,
 * so the file still checks.
 */
#include "PictureInFormat.h"

#include "PictureOfDimensions.h"

#include <QImage>
#include <avif/avif.h>
#include <memory>
#include <stdexcept>

namespace brisklet::test {
namespace {

void check(avifResult result, const char* what) {
    // Turns a libavif failure into an exception that names the step and gives libavif's text for
    // the result.
    if (result != AVIF_RESULT_OK)
        throw std::runtime_error(std::string(what) + ": " + avifResultToString(result));
}

std::string avifOfDimensions(int width, int height) {
    // RGBX8888 lays out bytes in the same order as the RGBA format set below; ignoreAlpha tells
    // libavif to skip the fourth byte.
    QImage image(width, height, QImage::Format_RGBX8888);
    image.fill(Qt::darkCyan);
    // Both libavif objects are released by their unique_ptr deleters, also when check throws
    // early.
    const std::unique_ptr<avifImage, decltype(&avifImageDestroy)> frame(
        avifImageCreate(uint32_t(width), uint32_t(height), 8, AVIF_PIXEL_FORMAT_YUV444),
        avifImageDestroy);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, frame.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.ignoreAlpha = AVIF_TRUE;
    rgb.pixels = image.bits();
    rgb.rowBytes = uint32_t(image.bytesPerLine());
    check(avifImageRGBToYUV(frame.get(), &rgb), "avifImageRGBToYUV");
    const std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)> encoder(avifEncoderCreate(),
                                                                              avifEncoderDestroy);
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData written = AVIF_DATA_EMPTY;
    check(avifEncoderWrite(encoder.get(), frame.get(), &written), "avifEncoderWrite");
    std::string bytes(reinterpret_cast<const char*>(written.data), written.size);
    avifRWDataFree(&written);
    return bytes;
}

// Qt writes no GIF: one colour, each pixel a 9-bit code of its own, a clear code before the
// table would need wider ones.
std::string gifOfDimensions(int width, int height) {
    std::string gif = "GIF89a";
    const auto put16 = [&gif](int value) {
        gif += static_cast<char>(value & 0xff);
        gif += static_cast<char>(value >> 8 & 0xff);
    };
    put16(width);
    put16(height);
    gif += std::string("\xf7\0\0", 3);     // a colour table of 256 entries follows
    gif += std::string("\x00\x80\x80", 3); // dark cyan
    gif.append(255 * 3, '\0');             // the rest black
    gif += ',';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif += std::string("\0\x08", 2); // no colour table of its own; codes start at 8 bits
    constexpr unsigned kClear = 256, kEnd = 257;
    std::string codes;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    // Appends 9 bits at a time and emits whole bytes, least significant first; pendingBits is
    // below 8 on entry, so 16 bits fit. From empty, code(256) emits 0x00 with 1 bit left, then
    // code(0) emits 0x01 with 2 bits left.
    const auto code = [&](unsigned value) {
        pending |= value << pendingBits;
        for (pendingBits += 9; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            codes += static_cast<char>(pending & 0xff);
    };
    for (long pixel = 0; pixel < long(width) * height; ++pixel) {
        // Each code after a clear adds one table entry, so a clear every 250 pixels keeps the
        // table below 512 entries, where decoders would move to 10-bit codes.
        if (pixel % 250 == 0)
            code(kClear);
        code(0);
    }
    code(kEnd);
    // Flushes the bits left after the end code as a last byte padded with zeros.
    if (pendingBits > 0)
        codes += static_cast<char>(pending & 0xff);
    // Image data goes in sub-blocks of at most 255 bytes, each led by its length; the zero byte
    // below ends them and ';' ends the file.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += std::string("\0;", 2);
    return gif;
}

std::string svgOfDimensions(int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\"><rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#008080\"/></svg>";
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Writes the most significant byte first, the order in which PNG and AVIF headers store sizes.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t crc32(const std::string& bytes) {
    // The CRC carried by PNG chunks, computed one bit at a time: it starts from all ones, shifts
    // right and folds in the polynomial whenever the low bit was set, and is inverted at the end.
    std::uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

std::string pictureInFormat(const std::string& format, int width, int height) {
    if (format == "AVIF")
        return avifOfDimensions(width, height);
    if (format == "GIF")
        return gifOfDimensions(width, height);
    if (format == "SVG")
        return svgOfDimensions(width, height);
    std::string picture = pictureOfDimensions(width, height, format.c_str());
    // pictureOfDimensions leaves the buffer empty when Qt cannot write the format, so an empty
    // result means the format is unsupported.
    if (picture.empty())
        throw std::runtime_error("Qt writes no " + format);
    return picture;
}

std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png = pictureOfDimensions(2, 2);
    // The IHDR chunk: its length, "IHDR", width, height, ..., its CRC at 29.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // After the 8-byte signature and the 4-byte length, the CRC covers the 17 bytes from 12, which
    // are the type and the 13 data bytes; it must match for readers to accept the changed size.
    putBigEndian(png, 29, crc32(png.substr(12, 17)));
    return png;
}

std::string avifClaiming(std::string avif, std::uint32_t width, std::uint32_t height) {
    // ispe: box size, "ispe", version and flags, width, height.
    for (auto at = avif.find("ispe"); at != std::string::npos; at = avif.find("ispe", at + 4)) {
        // Every ispe match is rewritten, the width 8 bytes after the type and the height 12 bytes
        // after it; the search resumes past each match.
        putBigEndian(avif, at + 8, width);
        putBigEndian(avif, at + 12, height);
    }
    return avif;
}

} // namespace brisklet::test
