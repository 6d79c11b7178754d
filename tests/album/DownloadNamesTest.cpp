/*
 * Tests how a picture address becomes a file name for saving. The name is the last path segment
 * without query or fragment. A number is put in as " (n)" before the extension, "image" stands in
 * when no usable name is left, and a byte limit cuts the stem rather than the extension and never
 * inside a UTF-8 character.
 */
#include "album/DownloadNames.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(FileNameFromAddress, IsTheTextAfterTheLastSlash) {
    EXPECT_EQ(fileNameFromAddress("http://h/a/b/pic.jpg"), "pic.jpg");
    EXPECT_EQ(fileNameFromAddress("pic.jpg"), "pic.jpg");
    EXPECT_EQ(fileNameFromAddress("http://h/a/"), "");
    // This function does not strip the query, so the last slash inside "p=a/b.jpg" wins and the
    // result is "b.jpg".
    EXPECT_EQ(fileNameFromAddress("http://h/show?p=a/b.jpg"), "b.jpg");
}

struct NameCase {
    const char* address;
    int number;
    const char* expected;
};

class DownloadFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadFileName, IsSafeAndKeepsTheExtension) {
    EXPECT_EQ(downloadFileName(GetParam().address, GetParam().number), GetParam().expected);
}

// Number 0 adds nothing. In "archive.tar.gz" only the last dot starts the extension. A leading dot
// as in ".hidden" is not taken for one. Empty names and "." or ".." fall back to "image", which
// still takes a number.
INSTANTIATE_TEST_SUITE_P(
    Addresses, DownloadFileName,
    ::testing::Values(NameCase{"http://h/a/pic.jpg", 0, "pic.jpg"},
                      NameCase{"http://h/a/pic.jpg", 1, "pic (1).jpg"},
                      NameCase{"http://h/a/pic.jpg", 12, "pic (12).jpg"},
                      NameCase{"http://h/a/pic", 2, "pic (2)"},
                      NameCase{"http://h/a/archive.tar.gz", 1, "archive.tar (1).gz"},
                      NameCase{"http://h/a/.hidden", 1, ".hidden (1)"},
                      NameCase{"http://h/a/pic.jpg?w=200&h=100", 0, "pic.jpg"},
                      NameCase{"http://h/a/pic.jpg#top", 0, "pic.jpg"},
                      NameCase{"http://h/show.php?id=7", 1, "show (1).php"},
                      NameCase{"http://h/?id=7", 0, "image"},
                      NameCase{"http://h/gallery/", 0, "image"},
                      NameCase{"http://h/gallery/", 3, "image (3)"},
                      NameCase{"http://h/gallery/.", 0, "image"},
                      NameCase{"http://h/gallery/..", 0, "image"}, NameCase{"", 0, "image"},
                      NameCase{"http://h/a/pic...", 0, "pic..."},
                      NameCase{"http://h/a/bild-ä.png", 1, "bild-ä (1).png"}),
    [](const auto& info) { return test::caseName(info.index, info.param.expected); });

TEST(DownloadFileNameLength, LongNamesAreCutBeforeTheExtension) {
    const std::string stem(300, 'a');
    // The 300-byte stem is cut so that the whole name is kMaxFileNameBytes with the 5-byte ".jpeg"
    // kept; numbering with 7 costs the stem 4 more bytes for " (7)".
    const std::string name = downloadFileName("http://h/" + stem + ".jpeg");
    EXPECT_EQ(name.size(), kMaxFileNameBytes);
    EXPECT_EQ(name, std::string(kMaxFileNameBytes - 5, 'a') + ".jpeg");

    const std::string numbered = downloadFileName("http://h/" + stem + ".jpeg", 7);
    EXPECT_EQ(numbered, std::string(kMaxFileNameBytes - 9, 'a') + " (7).jpeg");
}

TEST(DownloadFileNameLength, AnOverlongTailIsNotTakenForAnExtension) {
    // The 300-byte tail after the dot is too long to be kept whole, so it is cut from its end like
    // a stem, and "x." stays in front.
    const std::string name = downloadFileName("http://h/x." + std::string(300, 'b'));
    EXPECT_EQ(name, "x." + std::string(kMaxFileNameBytes - 2, 'b'));
}

TEST(DownloadFileNameLength, NeverSplitsACharacter) {
    // "é" is two bytes: a cut at an odd byte count (5 here) must step back to a whole character.
    std::string stem;
    for (int i = 0; i < 200; ++i)
        stem += "é";
    // The third argument is a byte limit of 9: ".png" takes 4 bytes, leaving 5 for the stem, which
    // holds only two whole two-byte "é".
    const std::string name = downloadFileName("http://h/" + stem + ".png", 0, 9);
    EXPECT_EQ(name, "éé.png");
}

} // namespace
