#pragma once

#include <string>
#include <string_view>

namespace brisklet {

// Removes blanks (spaces only: tabs and line breaks are part of an address) at both ends.
std::string trimBlanks(std::string_view text);

// Replaces every occurrence of `from` with `to`, scanning left to right.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The text less its last character (one UTF-8 sequence). The text must be valid UTF-8.
std::string_view withoutLastCharacter(std::string_view utf8);

// A C0 control character (line breaks, tab, NUL and the rest below a blank) or DEL: what an
// address handed from one program to another must not hold.
bool hasControlCharacter(std::string_view text);

} // namespace brisklet
