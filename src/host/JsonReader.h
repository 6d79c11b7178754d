#pragma once

#include "common/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace brisklet::host {

// Reads one JSON text that must be an object and answers its members that are strings.
// The whole text is checked: UTF-8, grammar, escapes, nesting up to 32 levels, no member
// named twice. Members of other kinds are checked and left out.
Result<std::map<std::string, std::string>> readStringMembers(std::string_view json);

// A JSON string literal, quotes included.
std::string jsonString(std::string_view text);

} // namespace brisklet::host
