#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisklet::fuzz {

// The items of an address list as the request pages send it, read apart from the site's own
// reader: items are separated by commas; an item that starts with a double quote and whose
// quote closes right before a comma or the end is the text between, "" standing for one
// double quote; any other item is its text as it stands. Empty items are kept; an empty list
// has none.
std::vector<std::string> addressListItems(std::string_view list);

std::vector<std::string> nonEmpty(const std::vector<std::string>& items);

} // namespace brisklet::fuzz
