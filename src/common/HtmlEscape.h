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

// A local path (the program folder, a file in it) as the path of a page address inside a
// double-quoted attribute: control characters and " # % & < > ? \ are percent-encoded, so
// nothing ends the attribute, starts a tag or turns part of the path into a query or fragment.
// The engine decodes it back to the path; a plain path stays as it is.
std::string pathAddress(std::string_view path);

} // namespace brisklet
