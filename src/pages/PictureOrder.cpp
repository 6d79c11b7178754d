/*
 * Returns the positions of the pictures a filter keeps, sorted by byte size or by pixel area,
 * biggest first, unless page order is asked for.
 */
#include "PictureOrder.h"

#include <algorithm>
#include <optional>

namespace brisklet {
namespace {

// Size reads bytes whether or not the natural size is known; Area needs the natural size.
std::optional<std::int64_t> sortKey(const HarvestedPicture& picture, PictureOrder order) {
    if (order == PictureOrder::Size)
        return picture.bytes;
    if (order == PictureOrder::Area && picture.natural)
        return picture.natural->width * picture.natural->height;
    return std::nullopt;
}

} // namespace

std::vector<std::size_t> orderedPictures(const std::vector<HarvestedPicture>& pictures,
                                         const PictureFilter& filter, PictureOrder order) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (filter.keeps(pictures[i]))
            kept.push_back(i);
    if (order == PictureOrder::PageOrder)
        return kept;
    // Unknown keys compare as -1, below every known size.
    std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
        // stable_sort keeps page order among equal keys, so two unknowns stay in the order found.
        return sortKey(pictures[a], order).value_or(-1) > sortKey(pictures[b], order).value_or(-1);
    });
    return kept;
}

} // namespace brisklet
