#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brisklet {

// Whether a page's own scripts evaluate strings (setTimeout("step()", ...)).
enum class StringEvaluation { Refused, Allowed };

// The Content-Security-Policy element of a generated page: it lets run the page's inline script
// elements (by their hashes), the given event handler texts and "javascript:" link addresses
// (by theirs), nothing else. Goes in the page's head; `page` is the rest of the page, in which
// every "<script" starts a script element (values are escaped so that none holds a "<").
std::string scriptPolicyElement(std::string_view page, std::span<const std::string_view> handlers,
                                StringEvaluation evaluation);

} // namespace brisklet
