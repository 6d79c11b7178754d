#pragma once

#include <string_view>

namespace brisklet::pagealbum {

// The stored head of every album page (resources/album-prologue.html), in CR LF lines. It
// opens the page and the header cell and links the stylesheet as "ps.css".
std::string_view albumPrologue();

} // namespace brisklet::pagealbum
