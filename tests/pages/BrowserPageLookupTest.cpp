/*
 * Tests how a page address becomes a display name and how browser targets are found by that name.
 * pageNameFromUrl applies the naming rules; findPageShowing and findPageNamed return the first
 * target of type "page" whose name matches; pageListNames lists the names of pages.
 * findPageShowing takes the name by reference and may rewrite it, while findPageNamed leaves it
 * alone.
 */
#include "pages/BrowserPageLookup.h"

#include "pages/PageName.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

// An address and the name it must give.
struct NameCase {
    const char* url;
    const char* name;
};

class PageNames : public testing::TestWithParam<NameCase> {};

TEST_P(PageNames, FollowTheNamingRules) {
    EXPECT_EQ(pageNameFromUrl(GetParam().url), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, PageNames,
    testing::Values(NameCase{"file:///C:/My%20Files/a.html", R"(C:\My Files\a.html)"},
                    NameCase{"file:///home/ann/My%20Pics/p.html", R"(home\ann\My Pics\p.html)"},
                    NameCase{"http://host/dir/a%20b.html", "host/dir/a b.html"},
                    NameCase{"http://host/x?next=http://other/", "host/x?next=other/"},
                    NameCase{"https://host/page.html", "https://host/page.html"},
                    NameCase{"HTTP://host/page.html", "HTTP://host/page.html"},
                    NameCase{"about:blank", "about:blank"}, NameCase{"http://h/a///b/c", R"(b\c)"},
                    NameCase{"", ""}),
    [](const auto& info) { return test::caseName(info.index, info.param.url); });

// A service worker and a background page share addresses with pages but are not pages; P2 and P3
// show the same address; P4 is a file address with an encoded space.
const std::vector<BrowserTarget> kTargets = {
    {"W1", "service_worker", "http://host/page.html"},
    {"P1", "page", "https://host/page.html"},
    {"P2", "page", "http://host/page.html"},
    {"P3", "page", "http://host/page.html"},
    {"B1", "background_page", "chrome-extension://x/bg.html"},
    {"P4", "page", "file:///tmp/My%20Album/index.html"},
};

TEST(FindPageShowing, FirstPageOnTheAddressWinsAndOtherTargetsArePassedOver) {
    std::string pageUrl = "host/page.html";
    auto page = findPageShowing(kTargets, pageUrl);
    ASSERT_TRUE(page);
    // P2 wins over P3 with the same name, and W1 comes first but is passed over because it is not
    // a page.
    EXPECT_EQ(page->id, "P2");
    EXPECT_EQ(pageUrl, "host/page.html");

    // P4 is found by its backslash name, not by its address.
    pageUrl = R"(tmp\My Album\index.html)";
    page = findPageShowing(kTargets, pageUrl);
    EXPECT_EQ(page->id, "P4");
}

TEST(FindPageShowing, HttpsNeverMatchesAndNoMatchLeavesNoPage) {
    std::string pageUrl = "host/page.html";
    EXPECT_FALSE(findPageShowing({kTargets[0], kTargets[1]}, pageUrl));
    pageUrl = "chrome-extension://x/bg.html";
    EXPECT_FALSE(findPageShowing(kTargets, pageUrl)) << "only pages count";
}

TEST(FindPageShowing, AboutBlankBecomesEmptyOnceAPageIsReached) {
    std::string pageUrl = "about:blank";
    findPageShowing({kTargets[0]}, pageUrl);
    EXPECT_EQ(pageUrl, "about:blank") << "no page reached";
    // Once P0 is reached the name is emptied, so P0's own "about:blank" no longer matches and P9's
    // empty name does.
    const auto page = findPageShowing({{"P0", "page", "about:blank"}, {"P9", "page", ""}}, pageUrl);
    EXPECT_EQ(pageUrl, "");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->id, "P9") << "matches only a page with an empty name";
}

TEST(FindPageNamed, LeavesTheNameAlone) {
    const std::string name = "about:blank";
    EXPECT_FALSE(findPageNamed(kTargets, name));
    EXPECT_EQ(name, "about:blank");
    EXPECT_EQ(findPageNamed(kTargets, "https://host/page.html")->id, "P1");
}

TEST(PageListNames, ListsPagesWithAnAddressInOrderWithDuplicates) {
    std::vector<BrowserTarget> targets = kTargets;
    // A page whose address is only blanks is left out of the list.
    targets.push_back({"P5", "page", "   "});
    EXPECT_EQ(pageListNames(targets),
              (std::vector<std::string>{"https://host/page.html", "host/page.html",
                                        "host/page.html", R"(tmp\My Album\index.html)"}));
    // Targets that are not pages give an empty list.
    EXPECT_TRUE(pageListNames({kTargets[0], kTargets[4]}).empty());
    EXPECT_TRUE(pageListNames({}).empty());
}

} // namespace
