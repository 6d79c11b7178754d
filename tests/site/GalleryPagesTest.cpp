#include "site/GalleryPages.h"

#include "common/HtmlEscape.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <regex>

using namespace brisklet;
using namespace brisklet::site;

namespace {

// Every src attribute of an IMG element, as written (still escaped).
std::vector<std::string> imageSources(const std::string& html) {
    static const std::regex img(R"(<img\b[^>]*\bsrc="([^"]*)\")", std::regex::icase);
    std::vector<std::string> sources;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img);
         it != std::sregex_iterator(); ++it)
        sources.push_back((*it)[1]);
    return sources;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct SplitCase {
    std::string list;
    bool keepEmpty;
    std::vector<std::string> items;
};

class SplitList : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitList, GivesTheItemsInOrder) {
    EXPECT_EQ(splitList(GetParam().list, GetParam().keepEmpty), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(Lists, SplitList,
                         testing::Values(SplitCase{"", false, {}}, SplitCase{"", true, {}},
                                         SplitCase{"a", false, {"a"}},
                                         SplitCase{"a,b,c", false, {"a", "b", "c"}},
                                         SplitCase{",a,,b,", false, {"a", "b"}},
                                         SplitCase{",a,,b,", true, {"", "a", "", "b", ""}}),
                         [](const auto& info) {
                             return test::caseName(
                                 info.index,
                                 info.param.list + (info.param.keepEmpty ? " keeping empty" : ""));
                         });

const std::vector<std::string> kHostile = {
    "http://h/a.jpg?x=1&y=2", "http://h/\"><script>alert(1)</script>",
    "javascript:alert(1)",    "<img src=x onerror=alert(1)>",
    "'single' & \"double\"",
};

TEST(PicturesGallery, HoldsEachAddressTwiceInOrderAndNoOtherPicture) {
    for (std::size_t n : {0u, 1u, 2u, 5u}) {
        const std::vector<std::string> addresses(kHostile.begin(), kHostile.begin() + n);
        std::vector<std::string> expected;
        for (const auto& address : addresses) {
            expected.push_back(escapeHtmlAttribute(address));
            expected.push_back(escapeHtmlAttribute(address));
        }
        EXPECT_EQ(imageSources(picturesGalleryPage("Album", addresses)), expected) << n;
    }
}

TEST(PicturesGallery, NoValueOpensAnElementOrALink) {
    const std::string html = picturesGalleryPage("<b>Holiday</b> & \"more\"", kHostile);
    EXPECT_EQ(count(html, "<script"), 0u);
    EXPECT_EQ(count(html, "<img"), 2 * kHostile.size());
    EXPECT_EQ(count(html, "<b>"), 0u);
    EXPECT_EQ(count(html, "href="), 0u); // a javascript: address must never become a link
    EXPECT_NE(html.find("&lt;b&gt;Holiday&lt;/b&gt; &amp; \"more\""), std::string::npos);
}

TEST(VideosGallery, EmbedsEachKeyWithItsTitle) {
    const std::string html =
        videosGalleryPage("", {"abc", "x\"y<z"}, {"First & best", "", "unused"});
    EXPECT_EQ(count(html, "<iframe"), 2u);
    EXPECT_NE(html.find("src=\"https://www.youtube.com/embed/abc\" title=\"First &amp; best\""),
              std::string::npos);
    EXPECT_NE(html.find("src=\"https://www.youtube.com/embed/x%22y%3Cz\" title=\"Video 2\""),
              std::string::npos);
    EXPECT_EQ(count(html, "unused"), 0u);
}

TEST(FixedPages, AreWholeDocumentsWithoutScript) {
    for (std::string_view page : {startPage(), tutorialPage()}) {
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
        EXPECT_NE(page.find("</html>"), std::string_view::npos);
        EXPECT_EQ(page.find("<script"), std::string_view::npos);
    }
}

} // namespace
