/*
 * Checks filteredPictures and unjudgedCount. A PictureFilter keeps only pictures that meet every
 * bound it sets: minimum natural width and height, a set of types, and a text to find in the
 * address. It also counts the pictures that a size bound leaves out only because their natural
 * size is unknown.
 */
#include "pages/PictureFilter.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

HarvestedPicture picture(const std::string& address, std::optional<PixelSize> natural,
                         const std::string& type) {
    return {.address = address, .natural = natural, .type = type};
}

TEST(PictureFilter, KeepsWhatMeetsEveryBound) {
    const std::vector<HarvestedPicture> pictures = {
        picture("http://h/Big.JPG", PixelSize{1600, 1200}, "jpg"),
        picture("http://h/wide.png", PixelSize{1000, 100}, "png"),
        picture("http://h/thumb.jpg", PixelSize{160, 120}, "jpg"),
        picture("http://h/unknown.webp", std::nullopt, "webp"),
        picture("http://h/icon.ico", PixelSize{800, 800}, "ico"),
        picture("http://h/noname", PixelSize{900, 900}, ""),
    };
    const struct {
        PictureFilter filter;
        std::vector<std::string> kept;
    } cases[] = {
        {{}, {"Big.JPG", "wide.png", "thumb.jpg", "unknown.webp", "icon.ico", "noname"}},
        {{.minWidth = 800}, {"Big.JPG", "wide.png", "icon.ico", "noname"}},
        {{.minHeight = 800}, {"Big.JPG", "icon.ico", "noname"}},
        {{.minWidth = 800, .minHeight = 800}, {"Big.JPG", "icon.ico", "noname"}},
        {{.minWidth = 1600, .minHeight = 1200}, {"Big.JPG"}},
        {{.minWidth = 1601}, {}},
        {{.types = {"jpg"}}, {"Big.JPG", "thumb.jpg"}},
        {{.types = {"png", "webp"}}, {"wide.png", "unknown.webp"}},
        {{.types = {"other"}}, {"icon.ico", "noname"}},
        {{.match = "big"}, {"Big.JPG"}},
        {{.match = "H/"},
         {"Big.JPG", "wide.png", "thumb.jpg", "unknown.webp", "icon.ico", "noname"}},
        {{.minWidth = 100, .types = {"jpg"}, .match = "thumb"}, {"thumb.jpg"}},
    };
    for (const auto& each : cases) {
        std::vector<std::string> kept;
        for (const auto& p : filteredPictures(pictures, each.filter))
            kept.push_back(p.address.substr(9));
        EXPECT_EQ(kept, each.kept)
            << each.filter.minWidth << "x" << each.filter.minHeight << " " << each.filter.match;
    }
}

// What a size bound leaves out only for want of a size is counted, never dropped unsaid.
TEST(PictureFilter, CountsWhatItCannotJudge) {
    const std::vector<HarvestedPicture> pictures = {
        picture("http://h/big.jpg", PixelSize{1600, 1200}, "jpg"),
        picture("http://h/unknown.webp", std::nullopt, "webp"),
        picture("http://h/unknown.jpg", std::nullopt, "jpg"),
        picture("http://h/unknown", std::nullopt, ""),
    };
    // Traced: width 800 with types webp leaves only unknown.webp to count, so 1; with match jpg,
    // big.jpg has a size and unknown.jpg is the one; with types png none pass, so 0.
    const struct {
        PictureFilter filter;
        std::size_t unjudged;
    } cases[] = {
        {{}, 0},
        {{.minWidth = 800}, 3},
        {{.minHeight = 1}, 3},
        {{.types = {"webp"}}, 0},
        {{.minWidth = 800, .types = {"webp"}}, 1},
        {{.minWidth = 800, .match = "jpg"}, 1},
        {{.minWidth = 800, .types = {"png"}}, 0},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(unjudgedCount(pictures, each.filter), each.unjudged)
            << each.filter.minWidth << "x" << each.filter.minHeight << " " << each.filter.match;
        // No picture that was kept is one the filter cannot judge.
        for (const auto& kept : filteredPictures(pictures, each.filter))
            EXPECT_FALSE(each.filter.cannotJudge(kept)) << kept.address;
    }
}

} // namespace
