#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brisklet::site {

// A comma-separated list as the request pages send it. An item in double quotes, closed right
// before a comma or the end, is read as in a CSV field: its commas belong to it and "" stands
// for one double quote. With keepEmpty false, empty items (two commas in a row, a comma at
// either end) are dropped.
std::vector<std::string> splitList(std::string_view list, bool keepEmpty);

// For each address in order: its thumbnail, then its full view, and no other picture, so that
// every second picture of the page is each address once. Pictures load as they come into view,
// so the page of a large album is whole long before its last picture would have arrived.
std::string picturesGalleryPage(std::string_view title, const std::vector<std::string>& addresses);

// Each video key as an embedded player, captioned with the title at the same place in
// `titles` (or a numbered caption when there is none); a key that names no video gets a note
// in place of its player.
std::string videosGalleryPage(std::string_view title, const std::vector<std::string>& keys,
                              const std::vector<std::string>& titles);

// The answer to a request the gallery pages cannot read.
std::string badRequestPage(std::string_view reason);

// The fixed pages: the start page and the tutorial.
std::string_view startPage();
std::string_view tutorialPage();

} // namespace brisklet::site
