#pragma once

#include <string>
#include <string_view>

namespace brisklet {

// Removes blanks (spaces only: tabs and line breaks are part of an address) at both ends.
std::string trimBlanks(std::string_view text);

// Replaces every occurrence of `from` with `to`, scanning left to right.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace brisklet
