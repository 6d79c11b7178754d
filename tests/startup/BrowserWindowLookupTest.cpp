/*
 * Checks how browser target addresses become page names and how the browser window is chosen by
 * matching those names. PageNameFromUrl is driven by a table of address and name pairs.
 * FindBrowserWindow and FindBrowserWindowByName run over kTargets, a fixed list that mixes pages
 * with other kinds of target, and the tests then read state.gBrowserWindow and state.gPageUrl.
 * RefreshPageList is checked to list page names in the order of the targets.
 */
#include "startup/BrowserWindowLookup.h"

#include "startup/AppState.h"
#include "startup/PageName.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

struct NameCase {
    const char* url;
    const char* name;
};

class PageNames : public testing::TestWithParam<NameCase> {};

TEST_P(PageNames, FollowTheNamingRules) {
    EXPECT_EQ(PageNameFromUrl(GetParam().url), GetParam().name);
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
                    NameCase{"", ""}));

// The order matters to the tests. W1 shares P2's address but comes first and is not a page. P2 and
// P3 share one address. Tests pick kTargets[0], [1] and [4] by index.
const std::vector<BrowserTarget> kTargets = {
    {"W1", "service_worker", "http://host/page.html"},
    {"P1", "page", "https://host/page.html"},
    {"P2", "page", "http://host/page.html"},
    {"P3", "page", "http://host/page.html"},
    {"B1", "background_page", "chrome-extension://x/bg.html"},
    {"P4", "page", "file:///tmp/My%20Album/index.html"},
};

// P2 is taken over P3 only because it comes first, and W1 is passed over despite its matching
// address. The second lookup finds P4 through the converted file name, with its backslashes and
// its decoded blank.
TEST(FindBrowserWindow, FirstPageOnTheAddressWinsAndOtherTargetsArePassedOver) {
    AppState state;
    state.gPageUrl = "host/page.html";
    FindBrowserWindow(state, kTargets);
    ASSERT_TRUE(state.gBrowserWindow);
    EXPECT_EQ(state.gBrowserWindow->id, "P2");
    EXPECT_EQ(state.gPageUrl, "host/page.html");

    state.gPageUrl = R"(tmp\My Album\index.html)";
    FindBrowserWindow(state, kTargets);
    EXPECT_EQ(state.gBrowserWindow->id, "P4");
}

// gBrowserWindow starts as P1 so the test can show that a failed lookup clears it. P1's https
// address keeps its scheme as its name, so "host/page.html" cannot match it. The extension address
// matches only the background page B1, which is not a page.
TEST(FindBrowserWindow, HttpsNeverMatchesAndNoMatchLeavesNoWindow) {
    AppState state;
    state.gBrowserWindow = kTargets[1];
    state.gPageUrl = "host/page.html";
    FindBrowserWindow(state, {kTargets[0], kTargets[1]});
    EXPECT_FALSE(state.gBrowserWindow);
    state.gPageUrl = "chrome-extension://x/bg.html";
    FindBrowserWindow(state, kTargets);
    EXPECT_FALSE(state.gBrowserWindow) << "only pages count";
}

// With only the service worker in the list, no page is reached and gPageUrl stays "about:blank".
// Once a page is reached, gPageUrl is emptied before matching, so P0, named "about:blank", loses
// to P9.
TEST(FindBrowserWindow, AboutBlankBecomesEmptyOnceAPageIsReached) {
    AppState state;
    state.gPageUrl = "about:blank";
    FindBrowserWindow(state, {kTargets[0]});
    EXPECT_EQ(state.gPageUrl, "about:blank") << "no page reached";
    FindBrowserWindow(state, {{"P0", "page", "about:blank"}, {"P9", "page", ""}});
    EXPECT_EQ(state.gPageUrl, "");
    ASSERT_TRUE(state.gBrowserWindow);
    EXPECT_EQ(state.gBrowserWindow->id, "P9") << "matches only a page with an empty name";
}

// This form takes the wanted name as an argument and does not rewrite gPageUrl. kTargets holds no
// page named "about:blank", so nothing is found, while the https name matches P1 as it stands.
TEST(FindBrowserWindowByName, LeavesGPageUrlAlone) {
    AppState state;
    state.gPageUrl = "about:blank";
    FindBrowserWindowByName(state, kTargets, "about:blank");
    EXPECT_FALSE(state.gBrowserWindow);
    EXPECT_EQ(state.gPageUrl, "about:blank");
    FindBrowserWindowByName(state, kTargets, "https://host/page.html");
    EXPECT_EQ(state.gBrowserWindow->id, "P1");
}

// P5's address holds only blanks and is left out, W1 and B1 are not pages, and the two identical
// names from P2 and P3 both stay. A list without pages, or an empty list, gives an empty result.
TEST(RefreshPageList, ListsPagesWithAnAddressInOrderWithDuplicates) {
    std::vector<BrowserTarget> targets = kTargets;
    targets.push_back({"P5", "page", "   "});
    EXPECT_EQ(RefreshPageList(targets),
              (std::vector<std::string>{"https://host/page.html", "host/page.html",
                                        "host/page.html", R"(tmp\My Album\index.html)"}));
    EXPECT_TRUE(RefreshPageList({kTargets[0], kTargets[4]}).empty());
    EXPECT_TRUE(RefreshPageList({}).empty());
}

} // namespace
