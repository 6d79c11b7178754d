/*
 * Turns text into forms that can sit inside HTML or inside an address. It offers entity escaping
 * for text and for attribute values, plus two percent-encodings: one keeps only unreserved bytes,
 * the other changes only the bytes that would alter a path. Both encoders share a hex table and
 * one helper that writes a byte as "%XX".
 */
#include "HtmlEscape.h"

namespace brisklet {
namespace {

// One pass serves both escapers. With quotes false, " and ' are copied as they are, since between
// tags they end nothing.
std::string escape(std::string_view text, bool quotes) {
    std::string out;
    // Each entity only lengthens the output, so reserving the input size saves regrowth when
    // little needs escaping.
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quotes ? "&quot;" : "\"";
            break;
        case '\'':
            out += quotes ? "&#39;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Writes the high nibble first, in capitals: byte 0x2F gives "%2F".
void appendPercentEncoded(std::string& out, unsigned char byte) {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Bytes 0x80 and above are kept, so UTF-8 in a path passes through unchanged.
bool changesAPathAddress(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("\"#%&<>?\\").find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string escapeHtmlText(std::string_view text) {
    return escape(text, false);
}

std::string escapeHtmlAttribute(std::string_view text) {
    return escape(text, true);
}

// Every byte outside the unreserved set is encoded, UTF-8 bytes included: "a b" gives "a%20b".
std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte))
            out += c;
        else
            appendPercentEncoded(out, byte);
    }
    return out;
}

std::string pathAddress(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (changesAPathAddress(byte))
            appendPercentEncoded(out, byte);
        else
            out += c;
    }
    return out;
}

} // namespace brisklet
