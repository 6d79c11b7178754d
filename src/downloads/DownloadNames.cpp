#include "DownloadNames.h"

#include <optional>

namespace brisklet {
namespace {

// Longer tails after the last dot are part of the name, not an extension worth keeping.
constexpr std::size_t kMaxExtensionBytes = 16;
constexpr std::string_view kNamelessPicture = "image";

std::string_view lastPathSegment(std::string_view address) {
    const std::string_view path = address.substr(0, address.find_first_of("?#"));
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<unsigned> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

bool isEscapeAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' && hexDigit(text[at + 1]) &&
           hexDigit(text[at + 2]);
}

// "%XX" becomes its byte; a "%" without two hex digits stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (isEscapeAt(text, at)) {
            bytes += static_cast<char>(*hexDigit(text[at + 1]) * 16 + *hexDigit(text[at + 2]));
            at += 2;
        } else {
            bytes += text[at];
        }
    }
    return bytes;
}

struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0; // 0: no valid UTF-8 sequence starts here
};

// The character at the start of text, refusing truncated and overlong sequences, surrogates
// and values beyond U+10FFFF.
CodePoint codePointAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        value = value << 6 | (byte(i) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = codePointAt(text.substr(at)).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Valid UTF-8 that stays in the folder and shows: "/" (a folder step) and control characters
// become "_", a byte outside any character becomes "%XX".
std::string safeCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string safe;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text.substr(at));
        if (c.length == 0) {
            const auto stray = static_cast<unsigned char>(text[at++]);
            safe += {'%', kHex[stray >> 4], kHex[stray & 0xF]};
        } else {
            safe += c.value == '/' || isControl(c.value) ? "_" : text.substr(at, c.length);
            at += c.length;
        }
    }
    return safe;
}

std::string baseName(std::string_view address) {
    const std::string_view segment = lastPathSegment(address);
    const std::string decoded = percentDecoded(segment);
    std::string name = safeCharacters(isValidUtf8(decoded) ? std::string_view(decoded) : segment);
    name.erase(0, name.find_first_not_of('.'));
    return name.empty() ? std::string(kNamelessPicture) : name;
}

// Cuts to at most maxBytes, stepping back to the start of a character or of a "%XX".
std::string_view cutWhole(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    for (std::size_t back = 1; back <= 2 && back <= end; ++back) {
        if (isEscapeAt(text, end - back)) {
            end -= back;
            break;
        }
    }
    return text.substr(0, end);
}

} // namespace

std::string downloadFileName(std::string_view address, int number, std::size_t maxBytes) {
    const std::string name = baseName(address);
    std::string_view stem = name;
    std::string_view extension;
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxExtensionBytes) {
        stem = stem.substr(0, dot);
        extension = std::string_view(name).substr(dot);
    }
    const std::string suffix = number > 0 ? " (" + std::to_string(number) + ")" : std::string();
    const std::size_t fixed = suffix.size() + extension.size();
    stem = cutWhole(stem, maxBytes > fixed ? maxBytes - fixed : 0);
    return std::string(stem) + suffix + std::string(extension);
}

} // namespace brisklet
