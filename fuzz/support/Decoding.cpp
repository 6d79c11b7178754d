/*
 * Reads escaped text back as a browser would, for HTML character references, double-quoted script
 * strings and %HH escapes. Each decoder answers nothing whenever the text cannot be read back
 * unambiguously. Each one walks the text with a cursor, copies ordinary bytes and hands each
 * escape to small helpers: referencedCharacter for references, hexNumber and utf16Escape for
 * numeric escapes, and appendUtf8 to write the resulting code point as UTF-8.
 */
#include "Decoding.h"

#include <array>

namespace brisklet::fuzz {
namespace {

std::optional<std::uint32_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// At most six digits are taken, which keeps the value within 32 bits for base 16 and base 10;
// isScalarValue then bounds it to real code points.
std::optional<std::uint32_t> number(std::string_view digits, int base) {
    if (digits.empty() || digits.size() > 6)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        const auto digit = hexDigit(c);
        if (!digit || *digit >= static_cast<std::uint32_t>(base))
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

bool isSurrogate(std::uint32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

bool isScalarValue(std::uint32_t codePoint) {
    // Zero is excluded, so "&#0;" reads back as nothing.
    return codePoint > 0 && codePoint <= 0x10FFFF && !isSurrogate(codePoint);
}

// The character a reference names, "&" and ";" left out.
std::optional<std::string> referencedCharacter(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> named = {
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}}};
    for (const auto& [entity, character] : named)
        if (name == entity)
            return std::string(character);
    if (!name.starts_with('#'))
        return std::nullopt;
    // A leading x or X after "#" selects hex digits: "#x41" and "#65" both name A.
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const auto codePoint = number(name.substr(hex ? 2 : 1), hex ? 16 : 10);
    if (!codePoint || !isScalarValue(*codePoint))
        return std::nullopt;
    std::string out;
    appendUtf8(out, *codePoint);
    return out;
}

// The caller always passes a non-empty rest. Besides newline and carriage return, the three-byte
// sequences are the UTF-8 forms of the line and paragraph separators, which also end a line inside
// script.
bool endsLine(std::string_view rest) {
    return rest[0] == '\n' || rest[0] == '\r' ||
           (rest.size() >= 3 && rest[0] == '\xe2' && rest[1] == '\x80' &&
            (rest[2] == '\xa8' || rest[2] == '\xa9'));
}

std::optional<std::uint32_t> hexNumber(std::string_view text, std::size_t at, std::size_t size) {
    if (at + size > text.size())
        return std::nullopt;
    return number(text.substr(at, size), 16);
}

// After "\u": one code unit, or a surrogate pair as "\uD83D\uDE00"; a lone surrogate is no
// UTF-8 text.
std::optional<std::uint32_t> utf16Escape(std::string_view text, std::size_t& at) {
    const auto unit = hexNumber(text, at, 4);
    if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF))
        return std::nullopt;
    at += 4;
    if (!isSurrogate(*unit))
        return unit;
    if (!text.substr(at).starts_with("\\u"))
        return std::nullopt;
    const auto low = hexNumber(text, at + 2, 4);
    if (!low || *low < 0xDC00 || *low > 0xDFFF)
        return std::nullopt;
    at += 6;
    return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
}

} // namespace

// Writes one to four bytes chosen by range; the callers in this file pass only values up to
// 0x10FFFF, so the four-byte lead stays within 0xF4.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

std::optional<std::string> decodeHtml(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            out += text[at++];
            continue;
        }
        // The reference must end at the next semicolon; a bare "&" or an unknown name makes the
        // whole text unreadable.
        const auto end = text.find(';', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const auto character = referencedCharacter(text.substr(at + 1, end - at - 1));
        if (!character)
            return std::nullopt;
        out += *character;
        at = end + 1;
    }
    return out;
}

std::optional<std::string> decodeScriptString(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // A raw quote or line end would end the string in a browser, so it fails here instead of
        // being copied.
        if (text[at] == '"' || endsLine(text.substr(at)))
            return std::nullopt;
        if (text[at] != '\\') {
            out += text[at++];
            continue;
        }
        if (++at == text.size())
            return std::nullopt;
        const char escape = text[at++];
        switch (escape) {
        case '\\':
        case '"':
        case '\'':
        case '/':
            out += escape;
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        // \x takes exactly two hex digits as a code point, not a raw byte: "\xE9" appends the
        // two-byte UTF-8 form of é.
        case 'x': {
            const auto byte = hexNumber(text, at, 2);
            if (!byte)
                return std::nullopt;
            appendUtf8(out, *byte);
            at += 2;
            break;
        }
        case 'u': {
            const auto codePoint = utf16Escape(text, at);
            if (!codePoint)
                return std::nullopt;
            appendUtf8(out, *codePoint);
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> decodePercent(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '%') {
            out += text[at++];
            continue;
        }
        // Exactly two hex digits must follow each "%"; the byte is copied as it is, with no UTF-8
        // check.
        const auto byte = hexNumber(text, at + 1, 2);
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
        at += 3;
    }
    return out;
}

} // namespace brisklet::fuzz
