/*
 * Checks how a harvested picture's type is read from its address, and that each PictureKind's name
 * reads back to the same kind.
 */
#include "pages/HarvestedPicture.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(HarvestedPicture, TypeComesFromTheAddress) {
    // Traced rules: the last extension of the path counts, lowercased and with jpeg read as jpg,
    // after the query and fragment are dropped. An extension on a directory, no extension, or one
    // such as html gives an empty type. A data address takes its image subtype before ; or +,
    // whatever the case of its scheme, and gives nothing for a non-image or empty subtype.
    const struct {
        const char* address;
        const char* type;
    } cases[] = {
        {"http://h/a.jpg", "jpg"},
        {"http://h/a.JPEG", "jpg"},
        {"http://h/a.png?w=1.gif", "png"},
        {"http://h/a.webp#x.png", "webp"},
        {"http://h/a.svg", "svg"},
        {"http://h/dir.png/file", ""},
        {"http://h/picture", ""},
        {"http://h/a.html", ""},
        {"data:image/png;base64,AA", "png"},
        {"DATA:image/svg+xml,<svg/>", "svg"},
        {"data:image/", ""},
        {"data:text/html,<b>.png", ""},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(pictureTypeOfAddress(each.address), each.type) << each.address;
}

TEST(HarvestedPicture, KindNamesReadBack) {
    for (const auto kind : {PictureKind::Page, PictureKind::Srcset, PictureKind::Lazy,
                            PictureKind::Link, PictureKind::Background, PictureKind::SvgImage,
                            PictureKind::Poster, PictureKind::OgImage})
        EXPECT_EQ(pictureKindNamed(pictureKindName(kind)), kind);
    EXPECT_EQ(pictureKindName(PictureKind::OgImage), "og:image");
    // Names are matched with their case, so "Page" is no kind.
    EXPECT_FALSE(pictureKindNamed("Page").has_value());
}

} // namespace
