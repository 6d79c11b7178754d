#pragma once

#include <string>
#include <string_view>

namespace brisklet::slideshow {

// Appends `value` for use between the double quotes of a script string. The engine reads it
// back as `value`; it cannot end the string or the script element. A plain address is
// appended unchanged; UTF-8 text stays as it is.
void appendScriptStringText(std::string& out, std::string_view value);

} // namespace brisklet::slideshow
