#pragma once

#include <string>

namespace brisklet {

// One target of the browser's remote-debugging list. Targets of type "page" are the browser
// windows; workers, extensions and the like are passed over.
struct BrowserTarget {
    std::string id;
    std::string type;
    std::string url;

    bool isPage() const { return type == "page"; }
    bool operator==(const BrowserTarget&) const = default;
};

} // namespace brisklet
