/*
 * Checks the two one-line forms of a harvested picture: pictureLine's tab-separated natural width,
 * height, kilobytes, kind name and address, and pictureJsonLine's JSON object.
 */
#include "pages/PictureListing.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(PictureListing, LinesForScriptsWithUnknownsMarked) {
    // 1536 bytes is 1.5 KB; the drawn size differs from the natural one, to show which is used.
    const HarvestedPicture known{.address = "http://h/a.jpg",
                                 .kind = PictureKind::Srcset,
                                 .drawn = {50, 40},
                                 .natural = PixelSize{1600, 1200},
                                 .bytes = 1536,
                                 .type = "jpg"};
    // No size, bytes or type, and a quote, a tab and a newline inside the address.
    const HarvestedPicture unknown{.address = "http://h/\"q\"<\t\nx",
                                   .kind = PictureKind::OgImage,
                                   .problem = "the server answered 404"};
    EXPECT_EQ(pictureLine(known), "1600\t1200\t1.5\tsrcset\thttp://h/a.jpg");
    // Unknowns become "-", and the tab and LF in the address become %09 and %0A so the columns
    // hold, while the quote and < stay as they are.
    EXPECT_EQ(pictureLine(unknown), "-\t-\t-\tog:image\thttp://h/\"q\"<%09%0Ax");
    EXPECT_EQ(pictureJsonLine(known),
              R"({"address":"http://h/a.jpg","kind":"srcset","type":"jpg","width":1600,)"
              R"("height":1200,"kilobytes":1.5,"drawnWidth":50,"drawnHeight":40,"problem":null})");
    EXPECT_EQ(pictureJsonLine(unknown),
              R"({"address":"http://h/\"q\"<\u0009\u000ax","kind":"og:image","type":null,)"
              R"("width":null,"height":null,"kilobytes":null,"drawnWidth":0,"drawnHeight":0,)"
              R"("problem":"the server answered 404"})");
}

} // namespace
