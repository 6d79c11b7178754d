/*
 * Escapes a value for a double-quoted string inside a page's script. appendEscaped copies runs of
 * ordinary bytes whole and hands each byte in scriptSpecial to a callback that writes its escape
 * and says how many bytes it used. The set holds the backslash, the double quote, '<', 0xE2 and
 * every control byte below 0x20.
 */
#include "slideshow/PageValueEscaping.h"

#include <array>

namespace brisklet::slideshow {

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet byteSet(std::string_view members, bool withControls) {
    ByteSet set{};
    for (unsigned char byte : members)
        set[byte] = true;
    for (unsigned byte = 0; withControls && byte < 0x20; ++byte)
        set[byte] = true;
    return set;
}

// 0xE2 starts U+2028 and U+2029, which end a line in older script engines.
constexpr ByteSet scriptSpecial = byteSet("\\\"<\xe2", true);

constexpr std::string_view hexDigits = "0123456789ABCDEF";

// For example '<' (0x3C) with the prefix \x becomes \x3C.
void appendHexByte(std::string& out, std::string_view prefix, unsigned char byte) {
    out += prefix;
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0f];
}

bool isLineOrParagraphSeparator(std::string_view rest) {
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; rest[0] is already known to be 0xE2.
    return rest.size() >= 3 && rest[1] == '\x80' && (rest[2] == '\xa8' || rest[2] == '\xa9');
}

// Appends runs of ordinary bytes whole and hands each special byte to `escape`, which returns
// how many bytes it consumed.
template <typename Escape>
void appendEscaped(std::string& out, std::string_view text, const ByteSet& special, Escape escape) {
    std::size_t runStart = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        if (!special[static_cast<unsigned char>(text[position])]) {
            ++position;
            continue;
        }
        out.append(text, runStart, position - runStart);
        // The callback returns 1 or 3 in every case, so the loop always moves forward.
        position += escape(text.substr(position));
        runStart = position;
    }
    out.append(text, runStart, position - runStart);
}

} // namespace

void appendScriptStringText(std::string& out, std::string_view value) {
    appendEscaped(out, value, scriptSpecial, [&out](std::string_view rest) -> std::size_t {
        const auto byte = static_cast<unsigned char>(rest[0]);
        switch (byte) {
        case '\\':
            out += "\\\\";
            return 1;
        case '"':
            out += "\\\"";
            return 1;
        case '\n':
            out += "\\n";
            return 1;
        case '\r':
            out += "\\r";
            return 1;
        case 0xe2:
            if (!isLineOrParagraphSeparator(rest)) {
                // Any other sequence starting with 0xE2 keeps that byte, and its following bytes
                // are copied with the next run.
                out += rest[0];
                return 1;
            }
            out += rest[2] == '\xa8' ? "\\u2028" : "\\u2029";
            return 3;
        default: // '<' (so no "</script>" or "<!--" can form), other controls
            appendHexByte(out, "\\x", byte);
            return 1;
        }
    });
}

} // namespace brisklet::slideshow
