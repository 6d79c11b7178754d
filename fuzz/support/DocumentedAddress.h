#pragma once

#include <optional>
#include <string_view>
#include <vector>

// What the program documents of addresses and their characters, written apart from its code.
namespace brisklet::fuzz {

// RFC 3629: the characters of `text`, or nothing when it is not well-formed UTF-8.
std::optional<std::vector<std::string_view>> characters(std::string_view text);

// The code point of one well-formed character.
char32_t codePointOf(std::string_view character);

// A line break or control: C0 and C1 controls, DEL, the line and paragraph separators and the
// controls of the direction of text.
bool isDocumentedControl(char32_t c);

// Whether text holds such a character, its stray bytes aside.
bool holdsDocumentedControl(std::string_view text);

// "http://", "https://" or "file://" in any letter case, and something after it.
bool hasDocumentedScheme(std::string_view address);

} // namespace brisklet::fuzz
