/*
 * Derives the name by which a browser page is matched and listed from its address.
 */
#include "PageName.h"

#include "common/Text.h"

namespace brisklet {

std::string pageNameFromUrl(std::string_view url) {
    std::string name = replaceAll(url, "%20", " ");
    if (const auto slashes = name.rfind("///"); slashes != std::string::npos)
        return replaceAll(std::string_view(name).substr(slashes + 3), "/", "\\");
    return replaceAll(name, "http://", "");
}

} // namespace brisklet
