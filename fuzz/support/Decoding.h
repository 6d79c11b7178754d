#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a browser reads escaped values back, written apart from the escapers. Each answers
// nothing for text that a browser would not read back unambiguously.
namespace brisklet::fuzz {

// HTML text or a quoted attribute value: every "&" must start a character reference.
std::optional<std::string> decodeHtml(std::string_view text);

// The inside of a double-quoted script string: no raw quote or line end.
std::optional<std::string> decodeScriptString(std::string_view text);

// %HH sequences; every "%" must start one.
std::optional<std::string> decodePercent(std::string_view text);

void appendUtf8(std::string& out, std::uint32_t codePoint);

} // namespace brisklet::fuzz
