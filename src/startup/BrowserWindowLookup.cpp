/*
 * Finds browser page targets by page name. findPageByName returns the first page target whose
 * URL's page name equals the given name. The two setters store that result in the shared state:
 * one passes the state's own page address, which the about:blank rule may blank, and the other
 * passes a copy of a picked name. RefreshPageList maps each page target with a non-blank URL to
 * its page name.
 */
#include "BrowserWindowLookup.h"

#include "AppState.h"
#include "PageName.h"
#include "common/Text.h"

namespace brisklet {

std::optional<BrowserTarget> findPageByName(const std::vector<BrowserTarget>& targets,
                                            std::string& pageName) {
    for (const auto& target : targets) {
        if (!target.isPage())
            continue;
        // Applied only once a page target is reached, so with no page targets the name stays as it
        // was. After blanking, the match is the first page whose page name is empty.
        if (pageName == "about:blank")
            pageName.clear();
        if (PageNameFromUrl(target.url) == pageName)
            return target;
    }
    return std::nullopt;
}

void FindBrowserWindow(AppState& state, const std::vector<BrowserTarget>& targets) {
    state.gBrowserWindow = findPageByName(targets, state.gPageUrl);
}

void FindBrowserWindowByName(AppState& state, const std::vector<BrowserTarget>& targets,
                             const std::string& pageName) {
    // A copy, so the about:blank rule never changes the caller's name.
    std::string name = pageName;
    state.gBrowserWindow = findPageByName(targets, name);
}

std::vector<std::string> RefreshPageList(const std::vector<BrowserTarget>& targets) {
    std::vector<std::string> names;
    for (const auto& target : targets) {
        // Targets whose URL is only blanks are left out, so the list can be shorter than the page
        // targets.
        if (target.isPage() && !trimBlanks(target.url).empty())
            names.push_back(PageNameFromUrl(target.url));
    }
    return names;
}

} // namespace brisklet
