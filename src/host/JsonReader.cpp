/*
 * Implements a pull-style JSON reader: the caller walks a document by calling the object, array
 * and scalar readers in the shape it expects, passing callbacks that read each member or item.
 * Position, nesting depth and a sticky failure flag are shared by all methods. Once one read
 * fails, later reads fail too, so a caller can check once at the end. anyValue skips unwanted
 * values, position with textSince recovers a value's raw text, and jsonString writes strings back
 * out.
 */
#include "JsonReader.h"

#include <set>

namespace brisklet::host {
namespace {

constexpr int kMaxDepth = 32;

void appendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        // Example: U+00E9 becomes C3 A9. unicodeEscape only passes values up to U+10FFFF that are
        // not lone surrogates.
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | (point >> 6));
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3F));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool JsonReader::object(const std::function<bool(const std::string& name)>& member) {
    if (!enter('{'))
        return false;
    skipBlanks();
    // An empty container never reaches leave, so the depth counted by enter is undone here.
    if (take('}')) {
        --m_depth;
        return true;
    }
    std::set<std::string> seen;
    do {
        std::string name;
        // A repeated member name fails the whole read.
        if (!string(name) || !seen.insert(name).second)
            return fail();
        skipBlanks();
        // The callback must consume the member's value. m_failed is also checked, in case the
        // callback returned true after a failed inner read.
        if (!take(':') || !member(name) || m_failed)
            return fail();
        skipBlanks();
    } while (take(','));
    return leave('}');
}

bool JsonReader::array(const std::function<bool()>& item) {
    if (!enter('['))
        return false;
    skipBlanks();
    if (take(']')) {
        --m_depth;
        return true;
    }
    do {
        if (!item() || m_failed)
            return fail();
        skipBlanks();
    } while (take(','));
    return leave(']');
}

bool JsonReader::string(std::string& out) {
    skipBlanks();
    out.clear();
    // The scalar readers check m_failed before reading, so a reader that has failed stays failed.
    if (m_failed || !take('"'))
        return fail();
    while (m_at < m_text.size()) {
        const char c = m_text[m_at++];
        if (c == '"')
            return true;
        // Raw control characters must be escaped inside a JSON string.
        if (static_cast<unsigned char>(c) < 0x20)
            return fail();
        if (c != '\\') {
            out += c;
            continue;
        }
        if (m_at == m_text.size())
            return fail();
        const char escape = m_text[m_at++];
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out += escape;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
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
        case 'u':
            if (!unicodeEscape(out))
                return fail();
            break;
        default:
            return fail();
        }
    }
    // Reaching the end of the text without a closing quote fails.
    return fail();
}

bool JsonReader::wholeNumber(std::int64_t& out) {
    skipBlanks();
    // Only non-negative integers are accepted; a leading '-' fails the first digit test.
    if (m_failed || !isDigit(peek()))
        return fail();
    out = 0;
    const std::size_t start = m_at;
    while (isDigit(peek())) {
        out = out * 10 + (m_text[m_at++] - '0');
        if (out > kLargestWholeNumber)
            return fail();
    }
    // No leading zero, fraction or exponent.
    const bool leadingZero = m_text[start] == '0' && m_at - start > 1;
    // "01", "1.5" and "1e3" all fail, while a lone "0" passes.
    if (leadingZero || peek() == '.' || peek() == 'e' || peek() == 'E')
        return fail();
    return true;
}

bool JsonReader::boolean(bool& out) {
    skipBlanks();
    // Anything not starting with 't' is read as "false", so a wrong first letter fails inside
    // literal.
    out = peek() == 't';
    return literal(out ? "true" : "false");
}

bool JsonReader::null() {
    skipBlanks();
    return literal("null");
}

bool JsonReader::anyValue() {
    skipBlanks();
    std::string ignored;
    bool ignoredTruth = false;
    switch (peek()) {
    case '{':
        // Skipping recurses through object and array, so kMaxDepth also bounds how deeply skipped
        // values may nest.
        return object([this](const std::string&) { return anyValue(); });
    case '[':
        return array([this] { return anyValue(); });
    case '"':
        return string(ignored);
    case 't':
    case 'f':
        return boolean(ignoredTruth);
    case 'n':
        return null();
    default:
        // Anything else, including the end of the text, goes to number, which fails unless a
        // number is there.
        return number();
    }
}

bool JsonReader::nextIsString() {
    skipBlanks();
    return !m_failed && peek() == '"';
}

bool JsonReader::nextIsNull() {
    skipBlanks();
    return !m_failed && peek() == 'n';
}

bool JsonReader::atEnd() {
    skipBlanks();
    return !m_failed && m_at == m_text.size();
}

// Blanks are skipped first, so a start taken here points at the value itself and textSince returns
// no leading whitespace.
std::size_t JsonReader::position() {
    skipBlanks();
    return m_at;
}

std::string_view JsonReader::textSince(std::size_t start) const {
    return m_text.substr(start, m_at - start);
}

bool JsonReader::fail() {
    m_failed = true;
    return false;
}

bool JsonReader::enter(char opening) {
    skipBlanks();
    // At most kMaxDepth containers may nest: the 33rd opening fails.
    if (m_failed || m_depth >= kMaxDepth || !take(opening))
        return fail();
    ++m_depth;
    return true;
}

bool JsonReader::leave(char closing) {
    skipBlanks();
    if (!take(closing))
        return fail();
    --m_depth;
    return true;
}

// After "\u": four hex digits, a surrogate pair taken as one character.
bool JsonReader::unicodeEscape(std::string& out) {
    std::uint32_t point = 0;
    // A low surrogate may not come first.
    if (!hex4(point) || (point >= 0xDC00 && point <= 0xDFFF))
        return false;
    if (point >= 0xD800 && point <= 0xDBFF) {
        std::uint32_t low = 0;
        if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
            return false;
        point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, point);
    return true;
}

bool JsonReader::hex4(std::uint32_t& unit) {
    // All four characters must be present before any of them is read.
    if (m_at + 4 > m_text.size())
        return false;
    unit = 0;
    for (int k = 0; k < 4; ++k) {
        const char c = m_text[m_at++];
        unit <<= 4;
        if (isDigit(c))
            unit |= std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            unit |= std::uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            unit |= std::uint32_t(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

bool JsonReader::number() {
    if (m_failed)
        return false;
    // Checks the JSON number grammar without keeping a value; anyValue skips blanks before calling
    // this.
    take('-');
    // A leading 0 is taken alone, so "012" stops after "0" and the rest is left for the caller to
    // reject.
    if (!take('0') && !digits())
        return fail();
    if (take('.') && !digits())
        return fail();
    if (take('e') || take('E')) {
        if (!take('+'))
            take('-');
        if (!digits())
            return fail();
    }
    return true;
}

bool JsonReader::digits() {
    const auto start = m_at;
    while (isDigit(peek()))
        ++m_at;
    return m_at > start;
}

bool JsonReader::literal(std::string_view word) {
    if (m_failed || m_text.substr(m_at, word.size()) != word)
        return fail();
    m_at += word.size();
    return true;
}

void JsonReader::skipBlanks() {
    // Only the four JSON whitespace characters count as blanks.
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                    m_text[m_at] == '\n' || m_text[m_at] == '\r'))
        ++m_at;
}

char JsonReader::peek() const {
    return m_at < m_text.size() ? m_text[m_at] : '\0';
}

bool JsonReader::take(char c) {
    if (m_at >= m_text.size() || m_text[m_at] != c)
        return false;
    ++m_at;
    return true;
}

std::string jsonString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace brisklet::host
