/*
 * Checks that planDownloads keeps the order of the addresses and numbers a name when an earlier
 * address in the same run took it or the folder check reports it taken.
 */
#include "downloads/DownloadPlan.h"

#include <gtest/gtest.h>
#include <set>

using namespace brisklet;

namespace {

TEST(PlanDownloads, NumbersNamesUsedEarlierInTheRunOrPresentInTheFolder) {
    const std::set<std::string> inFolder{"b.jpg", "b (1).jpg", "image"};
    const auto plan =
        planDownloads({"http://h/a.jpg", "http://x/a.jpg", "http://h/b.jpg", "http://h/",
                       "http://h/a.jpg?v=2", "http://h/c.jpg"},
                      [&](const std::string& name) { return inFolder.contains(name); });

    ASSERT_EQ(plan.size(), 6u);
    // "b.jpg" and "b (1).jpg" are in the folder, so b.jpg gets 2; the address with no file name
    // gets "image", which is also taken, so it gets 1.
    const std::vector<std::pair<std::string, int>> expected{{"a.jpg", 0},     {"a (1).jpg", 1},
                                                            {"b (2).jpg", 2}, {"image (1)", 1},
                                                            {"a (2).jpg", 2}, {"c.jpg", 0}};
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].fileName, expected[i].first) << i;
        EXPECT_EQ(plan[i].number, expected[i].second) << i;
    }
    EXPECT_EQ(plan[1].address, "http://x/a.jpg");
}

} // namespace
