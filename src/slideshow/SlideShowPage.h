#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet::slideshow {

// The slide-show page for `addresses` in order, its toolbar pictures taken from the "Images"
// folder of `programFolder`. Nothing when there is no address.
std::optional<std::string> writeSlideShowPage(const std::vector<std::string>& addresses,
                                              std::string_view programFolder);

} // namespace brisklet::slideshow
