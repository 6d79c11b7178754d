/*
 * Checks orderedPictures, which filters a harvest and returns the positions of the pictures it
 * keeps. They come in page order, by bytes, or by natural area, largest first, with unknown values
 * last and ties in page order.
 */
#include "pages/PictureOrder.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

HarvestedPicture picture(const std::string& name, std::optional<PixelSize> natural,
                         std::optional<std::int64_t> bytes) {
    return {.address = "http://h/" + name, .natural = natural, .bytes = bytes, .type = "jpg"};
}

// Page order: a, b, c, d, e. Sizes and areas disagree, and some are not known.
const std::vector<HarvestedPicture> kPictures = {
    picture("a", PixelSize{100, 100}, 50'000), // 10,000 px
    picture("b", std::nullopt, 900'000),       // area unknown
    picture("c", PixelSize{400, 300}, 20'000), // 120,000 px
    picture("d", PixelSize{1000, 10}, std::nullopt),
    picture("e", PixelSize{300, 400}, 20'000), // ties with c on both
};

// Maps returned positions back to the picture names.
std::vector<std::string> names(const std::vector<std::size_t>& positions) {
    std::vector<std::string> found;
    for (std::size_t position : positions)
        found.push_back(kPictures[position].address.substr(std::string("http://h/").size()));
    return found;
}

// Traced: by size, b 900000, then a 50000, then c and e tied at 20000 in page order, and d without
// bytes last; by area, c and e tie at 120000, then a and d both at 10000 with a first, and b
// without a size last.
TEST(PictureOrder, SortsTheKeptPicturesUnknownsLastTiesInPageOrder) {
    const struct {
        PictureOrder order;
        PictureFilter filter;
        std::vector<std::string> expected;
    } cases[] = {
        {PictureOrder::PageOrder, {}, {"a", "b", "c", "d", "e"}},
        {PictureOrder::Size, {}, {"b", "a", "c", "e", "d"}},
        {PictureOrder::Area, {}, {"c", "e", "a", "d", "b"}},
        {PictureOrder::Area, {.minWidth = 300}, {"c", "e", "d"}},
        {PictureOrder::Size, {.minHeight = 100}, {"a", "c", "e"}},
        {PictureOrder::PageOrder, {.match = "E"}, {"e"}},
        {PictureOrder::Size, {.types = {"png"}}, {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(names(orderedPictures(kPictures, each.filter, each.order)), each.expected)
            << static_cast<int>(each.order) << " " << each.filter.minWidth;
}

// An empty harvest gives nothing whatever the filter and order.
TEST(PictureOrder, AnEmptyHarvestGivesNothing) {
    EXPECT_TRUE(orderedPictures({}, {}, PictureOrder::Area).empty());
}

} // namespace
