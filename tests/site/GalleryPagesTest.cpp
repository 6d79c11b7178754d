/*
 * Tests the gallery page builders and the list splitter they rely on. splitList is checked against
 * rows covering commas, quoting and empty items. picturesGalleryPage and videosGalleryPage are fed
 * hostile or unusual values, and their HTML is inspected as raw text, before any browser parsing.
 * For videos, many forms of video key must reduce to a single embed address, or to no player at
 * all. startPage and tutorialPage must be whole documents with no script element.
 */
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
    // "<img" must be a whole word, and the src attribute must sit inside the same tag. Matching
    // ignores case, so IMG and img both count. Group 1 is the value exactly as written, so
    // entities like &amp; are kept, and expected values must go through escapeHtmlAttribute before
    // comparison.
    static const std::regex img(R"(<img\b[^>]*\bsrc="([^"]*)\")", std::regex::icase);
    std::vector<std::string> sources;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), img);
         it != std::sregex_iterator(); ++it)
        sources.push_back((*it)[1]);
    return sources;
}

// Counts overlapping hits, because each search restarts one character after the previous hit; for
// example "aaa" holds "aa" twice.
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// One row of the table: the input text, whether empty items are kept, and the items expected in
// order.
struct SplitCase {
    std::string list;
    bool keepEmpty;
    std::vector<std::string> items;
};

class SplitList : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitList, GivesTheItemsInOrder) {
    EXPECT_EQ(splitList(GetParam().list, GetParam().keepEmpty), GetParam().items);
}

// Empty input gives no items even with keepEmpty. Leading, trailing and doubled commas give empty
// items only when keepEmpty is set. A double-quoted item may contain commas, and a doubled quote
// inside it stands for one quote, so "say ""hi"",x" yields say "hi",x. The last row shows that a
// quote in mid-item, a quoted part followed by more text, and an unclosed quote are all kept
// literally.
INSTANTIATE_TEST_SUITE_P(
    Lists, SplitList,
    testing::Values(SplitCase{"", false, {}}, SplitCase{"", true, {}}, SplitCase{"a", false, {"a"}},
                    SplitCase{"a,b,c", false, {"a", "b", "c"}},
                    SplitCase{",a,,b,", false, {"a", "b"}},
                    SplitCase{",a,,b,", true, {"", "a", "", "b", ""}},
                    SplitCase{
                        R"(a,"w_300,h_200/cat.jpg",b)", false, {"a", "w_300,h_200/cat.jpg", "b"}},
                    SplitCase{R"("say ""hi"",x",,"")", true, {R"(say "hi",x)", "", ""}},
                    SplitCase{R"("""quoted"".jpg")", false, {R"("quoted".jpg)"}},
                    SplitCase{R"(a"b,"c"d,"e)", false, {R"(a"b)", R"("c"d)", R"("e)"}}),
    [](const auto& info) {
        // The keepEmpty suffix makes the two rows that share a list describe themselves
        // differently.
        return test::caseName(info.index,
                              info.param.list + (info.param.keepEmpty ? " keeping empty" : ""));
    });

// Each entry carries a different danger: an ampersand, a quote that would close an attribute, a
// javascript: scheme, markup, and both kinds of quote. Tests use prefixes of this list.
const std::vector<std::string> kHostile = {
    "http://h/a.jpg?x=1&y=2", "http://h/\"><script>alert(1)</script>",
    "javascript:alert(1)",    "<img src=x onerror=alert(1)>",
    "'single' & \"double\"",
};

TEST(PicturesGallery, HoldsEachAddressTwiceInOrderAndNoOtherPicture) {
    // n takes that many leading entries. Every address is expected twice in a row, so n=2 gives
    // [e0, e0, e1, e1] and n=0 gives no IMG elements at all.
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
    // In the expected title, the angle brackets and ampersand are escaped but the double quotes
    // stay as typed, since the title is element text and not an attribute.
    const std::string html = picturesGalleryPage("<b>Holiday</b> & \"more\"", kHostile);
    EXPECT_EQ(count(html, "<script"), 0u);
    // Exactly two IMG elements per address means the "<img src=x onerror=...>" entry stayed as
    // text and added no tag of its own.
    EXPECT_EQ(count(html, "<img"), 2 * kHostile.size());
    EXPECT_EQ(count(html, "<b>"), 0u);
    EXPECT_EQ(count(html, "href="), 0u); // a javascript: address must never become a link
    EXPECT_NE(html.find("&lt;b&gt;Holiday&lt;/b&gt; &amp; \"more\""), std::string::npos);
}

TEST(VideosGallery, EmbedsEachKeyWithItsTitle) {
    // Three keys and four titles. The empty second title falls back to "Video 2", counted from 1.
    // The third key names no video, so only two iframes are expected. The fourth title has no key
    // and must not appear anywhere.
    const std::string html =
        videosGalleryPage("", {"abc", "def", "x\"y<z"}, {"First & best", "", "", "unused"});
    EXPECT_EQ(count(html, "<iframe"), 2u);
    EXPECT_NE(html.find("src=\"https://www.youtube.com/embed/abc\" title=\"First &amp; best\""),
              std::string::npos);
    EXPECT_NE(html.find("src=\"https://www.youtube.com/embed/def\" title=\"Video 2\""),
              std::string::npos);
    // A key that names no video gets no player, and stays text.
    EXPECT_NE(html.find("<h2>Video 3</h2><p class=\"empty\">No video player for x\"y&lt;z</p>"),
              std::string::npos);
    // The unmatched fourth title is dropped, not shown on its own.
    EXPECT_EQ(count(html, "unused"), 0u);
}

// player holds the iframe src exactly as written in the page, so any ampersand in it appears as
// &amp;.
struct PlayerCase {
    const char* name;
    std::string key;
    std::string player; // empty: no player
};

class VideoPlayer : public testing::TestWithParam<PlayerCase> {};

// The keys a request can carry: an ID with or without its options once the http player prefix
// is gone, or the whole address where the request kept it.
TEST_P(VideoPlayer, PointsAtTheEmbedAddressOfTheKey) {
    // One key with no titles and an empty page title, so the only variable part of the page is the
    // player.
    const std::string html = videosGalleryPage("", {GetParam().key}, {});
    const auto sources = [&html] {
        // The pattern requires src to come first after "<iframe ", so it also fixes the attribute
        // order.
        static const std::regex iframe(R"(<iframe src="([^"]*)\")");
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), iframe);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    }();
    // For a key with no player, the whole page is printed on failure, to show what was written
    // instead.
    if (GetParam().player.empty())
        EXPECT_TRUE(sources.empty()) << html;
    else
        EXPECT_EQ(sources, std::vector<std::string>{GetParam().player});
}

// Options after '?' are kept. Old-style options that start with '&' become a query starting with
// '?'. http, https, bare-domain, /v/ and watch?v= addresses all reduce to the https www embed
// address, keeping their remaining options. A fragment is dropped, and spaces, quotes and angle
// brackets are percent-encoded. Channel pages, other hosts (even ones naming the domain in their
// query), script addresses and a key with no ID all get no player.
INSTANTIATE_TEST_SUITE_P(
    Keys, VideoPlayer,
    testing::Values(
        PlayerCase{"BareId", "dQw4w9WgXcQ", "https://www.youtube.com/embed/dQw4w9WgXcQ"},
        PlayerCase{"IdWithQueryOptions", "dQw4w9WgXcQ?start=30&rel=0",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ?start=30&amp;rel=0"},
        PlayerCase{"IdWithOldStyleOptions", "dQw4w9WgXcQ&hl=en_US&fs=1",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ?hl=en_US&amp;fs=1"},
        PlayerCase{"HttpsIframe", "https://www.youtube.com/embed/dQw4w9WgXcQ?si=x_1",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ?si=x_1"},
        PlayerCase{"HttpsObjectPlayer", "https://www.youtube.com/v/dQw4w9WgXcQ&fs=1",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ?fs=1"},
        PlayerCase{"EmbedAddressFromAnEmbedElement", "http://www.youtube.com/embed/dQw4w9WgXcQ",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ"},
        PlayerCase{"BareDomainPlayer", "http://youtube.com/v/dQw4w9WgXcQ",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ"},
        PlayerCase{"WatchPage", "https://m.youtube.com/watch?v=dQw4w9WgXcQ&t=42",
                   "https://www.youtube.com/embed/dQw4w9WgXcQ?t=42"},
        PlayerCase{"Playlist", "videoseries?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG",
                   "https://www.youtube.com/embed/"
                   "videoseries?list=PLx0sYbCqOb8TBPRdmBHs5Iftvv9TPboYG"},
        PlayerCase{"OptionsWithOddCharacters", "abc?title=a b\"<c>#frag",
                   "https://www.youtube.com/embed/abc?title=a%20b%22%3Cc%3E"},
        PlayerCase{"ChannelPage", "https://www.youtube.com/@somebody", ""},
        PlayerCase{"OtherHost", "https://evil.example/embed/abc?youtube.com", ""},
        PlayerCase{"ScriptAddress", "javascript:alert('youtube.com')", ""},
        PlayerCase{"EmptyKey", "?x=1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedPages, AreWholeDocumentsWithoutScript) {
    // Checks each fixed page for a doctype at the very start, a closing html tag somewhere, and no
    // script element.
    for (std::string_view page : {startPage(), tutorialPage()}) {
        EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
        EXPECT_NE(page.find("</html>"), std::string_view::npos);
        EXPECT_EQ(page.find("<script"), std::string_view::npos);
    }
}

} // namespace
