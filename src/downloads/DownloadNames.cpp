#include "DownloadNames.h"

#include "common/Text.h"

#include <optional>
#include <unicode/uchar.h>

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

// Invisible characters that change how the name shows: bidirectional controls ("exe.png" for
// "U+202E gnp.exe"), zero-width joiners and spaces, the byte order mark, ...
bool isFormatCharacter(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR;
}

// Valid UTF-8 that stays in the folder and shows as it reads: "/" (a folder step), control and
// format characters become "_", a byte outside any character becomes "%XX".
std::string safeCharacters(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string safe;
    for (std::size_t at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text.substr(at));
        if (c.length == 0) {
            const auto stray = static_cast<unsigned char>(text[at++]);
            safe += {'%', kHex[stray >> 4], kHex[stray & 0xF]};
        } else {
            safe += c.value == '/' || isControlCharacter(c.value) || isFormatCharacter(c.value)
                        ? "_"
                        : text.substr(at, c.length);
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
