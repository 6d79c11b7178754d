#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brisklet {

// Removes blanks (spaces only: tabs and line breaks are part of an address) at both ends.
std::string trimBlanks(std::string_view text);

// Replaces every occurrence of `from` with `to`, scanning left to right.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// One character of UTF-8 text.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0; // bytes; 0: no well-formed sequence starts here
};

// The character at the start of text, refusing truncated and overlong sequences, surrogates and
// values beyond U+10FFFF.
CodePoint codePointAt(std::string_view text);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The text less its last character (one UTF-8 sequence). The text must be valid UTF-8.
std::string_view withoutLastCharacter(std::string_view utf8);

// A character that breaks a line or steers how text runs: the C0 controls (line breaks, tab,
// NUL, ...), DEL, the C1 controls (U+0085, the next line, among them), the line and paragraph
// separators U+2028 and U+2029, and the bidirectional controls (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069).
bool isControlCharacter(char32_t c);

// Whether UTF-8 text holds a control character as isControlCharacter() knows them: what an
// address handed from one program to another, or stored and shown later, must not hold. It would
// not reach the other side as one line, or would show as another address ("exe.png" for
// "U+202E gnp.exe").
bool hasControlCharacter(std::string_view utf8);

} // namespace brisklet
