/*
 * Formats one harvested picture either as a tab-separated line or as a one-line JSON object. Both
 * forms share the optional-number formatting and take width and height only from the natural size.
 * The drawn size appears only in the JSON. Each form escapes text its own way so that a picture
 * stays on one line.
 */
#include "PictureListing.h"

#include "common/Kilobytes.h"

#include <cstdio>

namespace brisklet {
namespace {

std::string hexEscape(const char* format, unsigned char c) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, c);
    return escaped;
}

std::string withoutControlCharacters(const std::string& text) {
    std::string clean;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab (0x09) becomes "%09", keeping the five fields apart; bytes from 0x80 up pass
        // through unchanged.
        clean += byte < 0x20 || byte == 0x7f ? hexEscape("%%%02X", byte) : std::string(1, c);
    }
    return clean;
}

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only quote, backslash and bytes below 0x20 are escaped; 0x7f and above are copied as
        // they are.
        if (c == '"' || c == '\\')
            json += std::string("\\") + c;
        else if (byte < 0x20)
            json += hexEscape("\\u%04x", byte);
        else
            json += c;
    }
    return json + "\"";
}

// Example: an unknown width prints "-" in the text line and null in the JSON.
std::string numberOr(const std::optional<std::int64_t>& value, const std::string& unknown) {
    return value ? std::to_string(*value) : unknown;
}

std::optional<std::int64_t> naturalWidth(const HarvestedPicture& picture) {
    return picture.natural ? std::optional(picture.natural->width) : std::nullopt;
}

std::optional<std::int64_t> naturalHeight(const HarvestedPicture& picture) {
    return picture.natural ? std::optional(picture.natural->height) : std::nullopt;
}

} // namespace

std::string pictureLine(const HarvestedPicture& picture) {
    return numberOr(naturalWidth(picture), "-") + '\t' + numberOr(naturalHeight(picture), "-") +
           '\t' + (picture.bytes ? formatKilobytes(picture.bytes) : "-") + '\t' +
           std::string(pictureKindName(picture.kind)) + '\t' +
           withoutControlCharacters(picture.address);
}

std::string pictureJsonLine(const HarvestedPicture& picture) {
    return "{\"address\":" + jsonString(picture.address) +
           ",\"kind\":" + jsonString(std::string(pictureKindName(picture.kind))) +
           ",\"type\":" + (picture.type.empty() ? "null" : jsonString(picture.type)) +
           ",\"width\":" + numberOr(naturalWidth(picture), "null") +
           ",\"height\":" + numberOr(naturalHeight(picture), "null") +
           ",\"kilobytes\":" + (picture.bytes ? formatKilobytes(picture.bytes) : "null") +
           ",\"drawnWidth\":" + std::to_string(picture.drawn.width) +
           ",\"drawnHeight\":" + std::to_string(picture.drawn.height) +
           ",\"problem\":" + (picture.problem.empty() ? "null" : jsonString(picture.problem)) + "}";
}

} // namespace brisklet
