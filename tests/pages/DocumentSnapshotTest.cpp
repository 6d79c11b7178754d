/*
 * Checks everySecondPicture, which returns the addresses of the pictures at positions 0, 2, 4 and
 * so on.
 */
#include "pages/DocumentSnapshot.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

// Pictures are named by their position, so the returned addresses show which positions were taken.
DocumentSnapshot pageWith(int pictures) {
    DocumentSnapshot page;
    for (int i = 0; i < pictures; ++i)
        page.images.push_back({"http://h/" + std::to_string(i) + ".jpg"});
    page.allLength = 10 + pictures;
    return page;
}

TEST(EverySecondPicture, TakesEverySecondPictureFromTheFirst) {
    EXPECT_TRUE(everySecondPicture(pageWith(0)).empty());
    EXPECT_EQ(everySecondPicture(pageWith(1)), std::vector<std::string>{"http://h/0.jpg"});
    EXPECT_EQ(everySecondPicture(pageWith(2)), std::vector<std::string>{"http://h/0.jpg"});
    // Seven pictures give the four at positions 0, 2, 4 and 6.
    EXPECT_EQ(everySecondPicture(pageWith(7)),
              (std::vector<std::string>{"http://h/0.jpg", "http://h/2.jpg", "http://h/4.jpg",
                                        "http://h/6.jpg"}));
}

} // namespace
