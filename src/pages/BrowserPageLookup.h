#pragma once

#include "BrowserTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace brisklet {

// Page view: the first page target, in the browser's order, whose page name equals
// `pageUrl`. Once a page target is reached, an address of "about:blank" is blanked (in the
// caller's string).
std::optional<BrowserTarget> findPageShowing(const std::vector<BrowserTarget>& targets,
                                             std::string& pageUrl);

// A pick in the page list: the page of that name, by the same rule; the caller's name is
// left alone.
std::optional<BrowserTarget> findPageNamed(const std::vector<BrowserTarget>& targets,
                                           std::string pageName);

// The page list: the page names of the page targets with an address, in the browser's order,
// duplicates kept.
std::vector<std::string> pageListNames(const std::vector<BrowserTarget>& targets);

} // namespace brisklet
