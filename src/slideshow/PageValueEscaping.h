#pragma once

#include <string>
#include <string_view>

namespace brisklet::slideshow {

// Appends `value` for use between the double quotes of a script string. The engine reads it
// back as `value`; it cannot end the string or the script element. A plain address is
// appended unchanged; UTF-8 text stays as it is.
void appendScriptStringText(std::string& out, std::string_view value);

// Appends a folder path for use inside a double-quoted address attribute: characters that
// would end the attribute or change the address's meaning are percent-encoded.
void appendUrlPathText(std::string& out, std::string_view path);

} // namespace brisklet::slideshow
