#include "Text.h"

#include <algorithm>

namespace brisklet {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the smallest code point it may encode;
// {0, 0} for a byte that cannot lead.
struct Lead {
    std::size_t length;
    char32_t smallest;
};

Lead leadOf(unsigned char byte) {
    if (byte < 0x80)
        return {1, 0};
    if ((byte & 0xE0) == 0xC0)
        return {2, 0x80};
    if ((byte & 0xF0) == 0xE0)
        return {3, 0x800};
    if ((byte & 0xF8) == 0xF0)
        return {4, 0x10000};
    return {0, 0};
}

} // namespace

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (auto hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = leadOf(static_cast<unsigned char>(text[i]));
        if (lead.length == 0 || text.size() - i < lead.length)
            return false;
        char32_t point = lead.length == 1
                             ? static_cast<unsigned char>(text[i])
                             : static_cast<unsigned char>(text[i]) & (0x7F >> lead.length);
        for (std::size_t k = 1; k < lead.length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(byte))
                return false;
            point = (point << 6) | (byte & 0x3F);
        }
        if (point < lead.smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += lead.length;
    }
    return true;
}

std::string_view withoutLastCharacter(std::string_view utf8) {
    if (utf8.empty())
        return utf8;
    std::size_t start = utf8.size() - 1;
    while (start > 0 && isContinuation(static_cast<unsigned char>(utf8[start])))
        --start;
    return utf8.substr(0, start);
}

bool hasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace brisklet
