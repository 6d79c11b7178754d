/*
 * Implements the documented rules about addresses separately from the program: splitting UTF-8
 * into characters, finding line breaks and controls, and recognising the allowed schemes.
 * characterLength is the shared check. characters and holdsDocumentedControl both step through
 * text with it; the first rejects any malformed byte, and the second skips such bytes one at a
 * time.
 */
#include "DocumentedAddress.h"

#include <string>

namespace brisklet::fuzz {
namespace {

// The length of the well-formed character starting `text`, or 0.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Precondition: text is not empty.
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    const unsigned char second = length > 1 ? byte(1) : 0;
    // These second-byte limits reject overlong forms, the UTF-16 surrogates and code points above
    // 0x10FFFF, which the lead-byte ranges alone let through.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::optional<std::vector<std::string_view>> characters(std::string_view text) {
    std::vector<std::string_view> list;
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0)
            return std::nullopt;
        list.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return list;
}

char32_t codePointOf(std::string_view character) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The mask for each length keeps the lead byte's payload bits: é is C3 A9, so 0x03 << 6 | 0x29
    // = 0xE9.
    char32_t point = static_cast<unsigned char>(character[0]) & kLeadBits[character.size()];
    for (std::size_t i = 1; i < character.size(); ++i)
        point = point << 6 | (static_cast<unsigned char>(character[i]) & 0x3F);
    return point;
}

bool isDocumentedControl(char32_t c) {
    for (const char32_t listed :
         {U'\u0085', U'\u2028', U'\u2029', U'\u061C', U'\u200E', U'\u200F', U'\u202A', U'\u202B',
          U'\u202C', U'\u202D', U'\u202E', U'\u2066', U'\u2067', U'\u2068', U'\u2069'})
        if (c == listed)
            return true;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool holdsDocumentedControl(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length > 0 && isDocumentedControl(codePointOf(text.substr(0, length))))
            return true;
        text.remove_prefix(length > 0 ? length : 1);
    }
    return false;
}

bool hasDocumentedScheme(std::string_view address) {
    std::string lower(address.substr(0, 8));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const std::string_view scheme : {"http://", "https://", "file://"})
        if (lower.starts_with(scheme) && address.size() > scheme.size())
            return true;
    return false;
}

} // namespace brisklet::fuzz
