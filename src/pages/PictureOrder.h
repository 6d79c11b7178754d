#pragma once

#include "PictureFilter.h"

#include <cstddef>
#include <vector>

namespace brisklet {

// How a list of harvested pictures is sorted.
enum class PictureOrder {
    PageOrder, // as the page holds them
    Size,      // the most kilobytes first
    Area,      // the most pixels first
};

// The positions in `pictures` of those the filter keeps, in `order`. Pictures whose size or
// area is not known come after those known, in page order; so do ties.
std::vector<std::size_t> orderedPictures(const std::vector<HarvestedPicture>& pictures,
                                         const PictureFilter& filter, PictureOrder order);

} // namespace brisklet
