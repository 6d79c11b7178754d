#pragma once

#include "BrowserTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace brisklet {

struct AppState;

// The first page target, in the browser's order, whose page name equals `pageName`. Once a
// page target is reached, a name of "about:blank" is blanked (in the caller's string).
std::optional<BrowserTarget> findPageByName(const std::vector<BrowserTarget>& targets,
                                            std::string& pageName);

// Page view: sets gBrowserWindow to the page that shows gPageUrl (none when no page does);
// may blank gPageUrl by the "about:blank" rule.
void FindBrowserWindow(AppState& state, const std::vector<BrowserTarget>& targets);

// A pick in the page list: sets gBrowserWindow for the name; gPageUrl is left alone.
void FindBrowserWindowByName(AppState& state, const std::vector<BrowserTarget>& targets,
                             const std::string& pageName);

// The page list: the page names of the page targets with an address, in the browser's order,
// duplicates kept.
std::vector<std::string> RefreshPageList(const std::vector<BrowserTarget>& targets);

} // namespace brisklet
