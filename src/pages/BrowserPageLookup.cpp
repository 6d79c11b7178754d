/*
 * Matches browser targets to page names and lists those names, passing every page target's address
 * through pageNameFromUrl. findPageNamed calls findPageShowing on its own copy, so only
 * findPageShowing can change a caller's string.
 */
#include "BrowserPageLookup.h"

#include "PageName.h"
#include "common/Text.h"

namespace brisklet {

std::optional<BrowserTarget> findPageShowing(const std::vector<BrowserTarget>& targets,
                                             std::string& pageUrl) {
    for (const auto& target : targets) {
        if (!target.isPage())
            continue;
        // The check sits inside the loop, so with no page targets "about:blank" comes back
        // unchanged; once cleared, it matches a page whose name is empty.
        if (pageUrl == "about:blank")
            pageUrl.clear();
        if (pageNameFromUrl(target.url) == pageUrl)
            return target;
    }
    return std::nullopt;
}

std::optional<BrowserTarget> findPageNamed(const std::vector<BrowserTarget>& targets,
                                           std::string pageName) {
    return findPageShowing(targets, pageName);
}

std::vector<std::string> pageListNames(const std::vector<BrowserTarget>& targets) {
    std::vector<std::string> names;
    for (const auto& target : targets) {
        if (target.isPage() && !trimBlanks(target.url).empty())
            names.push_back(pageNameFromUrl(target.url));
    }
    return names;
}

} // namespace brisklet
