/*
 * Maps a caption counter to a fixed caption. Counters 1 to 8 pick entries 0 to 7 in order, and any
 * other value, 0 included, gives an empty view.
 */
#include "slideshow/SlideCaption.h"

#include <array>

namespace brisklet::slideshow {

std::string_view slideCaption(std::int16_t counter) {
    static constexpr std::array<std::string_view, 8> captions = {
        "Office",     "Front left",          "Back left",
        "Sign",       "Front left close up", "Office color board",
        "Back right", "Back middle"};
    if (counter < 1 || counter > static_cast<std::int16_t>(captions.size()))
        return {};
    return captions[static_cast<std::size_t>(counter - 1)];
}

} // namespace brisklet::slideshow
