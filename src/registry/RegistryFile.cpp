/*
 * Finds one value in registry text line by line. Each trimmed line is read as a blank line, a ';'
 * comment, a bracketed key header, or a quoted name followed by '=' and a value. parsedValue turns
 * the value into stored bytes, choosing text, double word or hex list by its first characters.
 * Every line is checked, so a malformed line anywhere fails the search, even after the value was
 * found.
 */
#include "RegistryFile.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace brisklet::registry {
namespace {

// Folds only ASCII A to Z, and strings of different lengths never match.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// Strips spaces, tabs and carriage returns at both ends, so CRLF files read like LF ones; an
// all-blank text gives empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<std::uint32_t> hexNumber(std::string_view digits, std::size_t maxDigits) {
    std::uint32_t number = 0;
    // At most maxDigits hex digits, so eight always fit in 32 bits; from_chars must then take
    // every digit, so "1g" fails while "1f" gives 31.
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// A quoted string at the start of text: its unescaped content and the rest after the quote.
std::optional<std::pair<std::string, std::string_view>> quoted(std::string_view text) {
    if (!text.starts_with('"'))
        return std::nullopt;
    std::string content;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            return std::pair{content, text.substr(i + 1)};
        if (c == '\\') {
            // Only a backslash before another backslash or a double quote is an escape; any other
            // backslash, one at the end, or a missing closing quote makes the string malformed.
            if (i + 1 == text.size() || (text[i + 1] != '\\' && text[i + 1] != '"'))
                return std::nullopt;
            ++i;
        }
        content += text[i];
    }
    return std::nullopt;
}

std::optional<std::string> hexBytes(std::string_view list) {
    std::string bytes;
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Each item is one or two hex digits with blanks allowed around it, so "2f, 62" gives the
        // bytes 0x2f and 0x62, while the empty item in "2f,,62" fails.
        const auto byte = hexNumber(trimmed(list.substr(0, comma)), 2);
        if (!byte)
            return std::nullopt;
        bytes += static_cast<char>(*byte);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
        // A trailing comma fails; an empty list yields no bytes.
        if (trimmed(list).empty())
            return std::nullopt;
    }
    return bytes;
}

std::optional<RegistryValue> parsedValue(std::string_view text) {
    if (auto string = quoted(text)) {
        if (!trimmed(string->second).empty())
            return std::nullopt;
        return RegistryValue{kTextValue, string->first + '\0'};
    }
    if (text.starts_with("dword:")) {
        const auto number = hexNumber(text.substr(6), 8);
        if (!number)
            return std::nullopt;
        std::string bytes;
        // Stored low byte first: dword:0000001f becomes the bytes 1f 00 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((*number >> shift) & 0xFF);
        return RegistryValue{kDoubleWordValue, bytes};
    }
    // Plain hex: lists get type 3; hex(n): takes n, up to eight hex digits, as the type.
    std::uint32_t type = 3; // binary
    if (text.starts_with("hex(")) {
        const auto close = text.find("):");
        const auto number = close == std::string_view::npos
                                ? std::nullopt
                                : hexNumber(text.substr(4, close - 4), 8);
        if (!number)
            return std::nullopt;
        type = *number;
        text.remove_prefix(close + 2);
    } else if (text.starts_with("hex:")) {
        text.remove_prefix(4);
    } else {
        return std::nullopt;
    }
    auto bytes = hexBytes(text);
    if (!bytes)
        return std::nullopt;
    return RegistryValue{type, std::move(*bytes)};
}

Error malformed(int lineNumber) {
    return {0, "line " + std::to_string(lineNumber) + " of the registry is not understood"};
}

} // namespace

Result<std::optional<RegistryValue>>
findRegistryValue(std::string_view text, std::string_view keyPath, std::string_view valueName) {
    std::optional<RegistryValue> found;
    bool inKey = false;
    bool anyKey = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.starts_with(';'))
            continue;
        if (line.starts_with('[')) {
            if (!line.ends_with(']'))
                return malformed(lineNumber);
            // Each header turns inKey on or off for the lines after it.
            inKey = sameIgnoringCase(line.substr(1, line.size() - 2), keyPath);
            anyKey = true;
            continue;
        }
        const auto name = quoted(line);
        const auto rest = name ? trimmed(name->second) : std::string_view{};
        // This rejects value lines before any header and lines without a quoted name and '=',
        // which also guarantees name is set where it is used below.
        if (!anyKey || !rest.starts_with('='))
            return malformed(lineNumber);
        auto value = parsedValue(trimmed(rest.substr(1)));
        if (!value)
            return malformed(lineNumber);
        // A later match, even under a repeated header of the key, replaces an earlier one, so the
        // last wins.
        if (inKey && sameIgnoringCase(name->first, valueName))
            found = std::move(*value);
    }
    return found;
}

} // namespace brisklet::registry
