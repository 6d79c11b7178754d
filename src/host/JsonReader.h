#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brisklet::host {

// Reads one JSON text value by value, each as the caller expects it, so that nothing but what
// is asked for is kept in memory. The grammar is checked strictly (RFC 8259): escapes, surrogate
// pairs, no member named twice, nesting up to 32 levels. The text must already be valid UTF-8.
// Every read skips the blanks before its value. A read that fails spoils the reader: every
// later read fails too.
class JsonReader {
public:
    // The largest whole number a page's script gives exactly: 2^53 - 1.
    static constexpr std::int64_t kLargestWholeNumber = (std::int64_t(1) << 53) - 1;

    explicit JsonReader(std::string_view text) : m_text(text) {}

    // An object; `member` reads the value of each member, given its name, and answers whether
    // it could.
    bool object(const std::function<bool(const std::string& name)>& member);
    // An array; `item` reads each item and answers whether it could.
    bool array(const std::function<bool()>& item);
    bool string(std::string& out);
    // A number written with digits alone, from 0 to kLargestWholeNumber.
    bool wholeNumber(std::int64_t& out);
    bool boolean(bool& out);
    bool null();
    // Any value, checked and passed over.
    bool anyValue();

    // Whether the next value is a string, or null; reads nothing.
    bool nextIsString();
    bool nextIsNull();
    // Only blanks are left.
    bool atEnd();

    // Where the next value starts, and the text read since such a place.
    std::size_t position();
    std::string_view textSince(std::size_t start) const;

private:
    bool fail();
    bool enter(char opening);
    bool leave(char closing);
    bool unicodeEscape(std::string& out);
    bool hex4(std::uint32_t& unit);
    bool number();
    bool digits();
    bool literal(std::string_view word);
    void skipBlanks();
    char peek() const;
    bool take(char c);

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_depth = 0; // of the containers being read
    bool m_failed = false;
};

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);

} // namespace brisklet::host
