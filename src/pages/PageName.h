#pragma once

#include <string>
#include <string_view>

namespace brisklet {

// The name by which a browser page is matched and listed: "%20" becomes a blank; a local
// file ("///") becomes its path with backslashes; "http://" is removed. Other schemes stay.
std::string pageNameFromUrl(std::string_view url);

} // namespace brisklet
