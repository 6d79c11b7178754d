#pragma once

#include "HarvestedPicture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brisklet {

// Which harvested pictures to keep. A size bound keeps only pictures whose natural size is
// known to meet it; an empty type list keeps every type.
struct PictureFilter {
    std::int64_t minWidth = 0;
    std::int64_t minHeight = 0;
    // "jpg", "png", "gif", "webp", "svg" or "other" (any other type, or none known).
    std::vector<std::string> types;
    std::string match; // text the address holds, letter case aside

    bool keeps(const HarvestedPicture& picture) const;
    // Whether the picture is left out only because a size bound cannot judge it: its natural
    // size is not known.
    bool cannotJudge(const HarvestedPicture& picture) const;

private:
    bool hasSizeBound() const { return minWidth > 0 || minHeight > 0; }
    bool keepsTypeAndAddress(const HarvestedPicture& picture) const;
};

// The type names a filter knows.
bool isFilterType(const std::string& name);

std::vector<HarvestedPicture> filteredPictures(const std::vector<HarvestedPicture>& pictures,
                                               const PictureFilter& filter);
// How many of `pictures` the filter cannot judge.
std::size_t unjudgedCount(const std::vector<HarvestedPicture>& pictures,
                          const PictureFilter& filter);

} // namespace brisklet
