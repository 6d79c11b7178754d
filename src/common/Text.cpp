/*
 * Provides small text helpers: blank trimming, substring replacement and a strict UTF-8 decoder.
 * The validity check and the control-character scan are built on that decoder. It reads a lead
 * byte's length and payload bits, folds in six bits per continuation byte, and refuses overlong
 * forms, surrogates and values past U+10FFFF.
 */
#include "Text.h"

#include <algorithm>

namespace brisklet {
namespace {

bool isContinuation(unsigned char byte) {
    // Continuation bytes have the bit form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, its payload bits and the smallest code point
// it may encode; length 0 for a byte that cannot lead.
struct Lead {
    std::size_t length;
    char32_t bits;
    char32_t smallest;
};

Lead leadOf(unsigned char byte) {
    if (byte < 0x80)
        return {1, byte, 0};
    if ((byte & 0xE0) == 0xC0)
        return {2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0)
        return {3, byte & 0x0Fu, 0x800};
    // For example, 0xE2 leads three bytes with payload 0x2. Bytes 0x80-0xBF and 0xF8 and above
    // lead nothing.
    if ((byte & 0xF8) == 0xF0)
        return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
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
    // An empty pattern would be found at every position without advancing, so the text is returned
    // unchanged.
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (auto hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        // Scanning resumes after each hit, so matches never overlap: "aaa" with "aa" replaced by
        // "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

CodePoint codePointAt(std::string_view text) {
    if (text.empty())
        return {};
    const Lead lead = leadOf(static_cast<unsigned char>(text[0]));
    if (lead.length == 0 || text.size() < lead.length)
        return {};
    char32_t value = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte))
            return {};
        value = value << 6 | (byte & 0x3F);
    }
    // These checks run after decoding. C0 80 decodes to 0, below the 0x80 minimum, so it is
    // refused as overlong; ED A0 80 decodes to U+D800, a surrogate.
    if (value < lead.smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, lead.length};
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

std::string_view withoutLastCharacter(std::string_view utf8) {
    if (utf8.empty())
        return utf8;
    std::size_t start = utf8.size() - 1;
    // Steps back over continuation bytes to the lead byte. For "é" (C3 A9), start stops at 0 and
    // the result is empty.
    while (start > 0 && isContinuation(static_cast<unsigned char>(utf8[start])))
        --start;
    return utf8.substr(0, start);
}

bool isControlCharacter(char32_t c) {
    const auto within = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return c < 0x20 || within(0x7F, 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           within(0x200E, 0x200F) || within(0x202A, 0x202E) || within(0x2066, 0x2069);
}

bool hasControlCharacter(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const CodePoint c = codePointAt(utf8.substr(at));
        if (c.length > 0 && isControlCharacter(c.value))
            return true;
        at += std::max<std::size_t>(c.length, 1); // a stray byte is no character
    }
    return false;
}

} // namespace brisklet
