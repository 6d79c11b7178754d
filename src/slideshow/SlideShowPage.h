#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet::slideshow {

// The intervals the toolbar offers, in seconds; a page starts with 4 until the window that shows
// it gives the one chosen last.
inline constexpr std::array<int, 4> kSlideIntervals{2, 4, 8, 15};

// The slide-show page for `addresses` in order, its toolbar pictures taken from the "Images"
// folder of `programFolder`. Nothing when there is no address.
std::optional<std::string> writeSlideShowPage(const std::vector<std::string>& addresses,
                                              std::string_view programFolder);

} // namespace brisklet::slideshow
