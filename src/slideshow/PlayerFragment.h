#pragma once

#include <string_view>

namespace brisklet::slideshow {

// The player of every slide-show page (resources/slideshow-player.html), embedded at build:
// it closes the toolbar, holds the stage and ends inside an open script element.
std::string_view playerFragment();

} // namespace brisklet::slideshow
