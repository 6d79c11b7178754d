#pragma once

#include <string>
#include <string_view>

namespace brisklet {

// For text between tags: & < > become entities. The browser shows the same characters.
std::string escapeHtmlText(std::string_view text);

// For a double-quoted attribute value: & < > " ' become entities. The browser reads back the
// same value, so pictures load and forms post what was meant.
std::string escapeHtmlAttribute(std::string_view text);

// Percent-encodes every byte but letters, digits and - . _ ~ (for a value inside an address).
std::string percentEncode(std::string_view text);

} // namespace brisklet
