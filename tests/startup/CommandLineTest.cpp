#include "startup/CommandLine.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

struct Case {
    const char* command;
    LaunchMode mode;
    const char* pageUrl;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsModeAndAddress) {
    auto parsed = parseCommandLine(GetParam().command);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    EXPECT_EQ(parsed->mode, GetParam().mode);
    EXPECT_EQ(parsed->pageUrl, GetParam().pageUrl);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, CommandLineTest,
    ::testing::Values(
        Case{"", LaunchMode::PlainStart, ""}, Case{"    ", LaunchMode::PlainStart, ""},
        Case{"x", LaunchMode::Unrecognised, ""},
        Case{"http://host/a.jpg ai", LaunchMode::Unrecognised, ""},
        Case{"http://host/a.jpg AI ", LaunchMode::Unrecognised, ""},
        Case{"http://host/a.jpg XY", LaunchMode::Unrecognised, ""},
        Case{"http://host/a.jpg AI", LaunchMode::AddToImageList, "http://host/a.jpg"},
        Case{"  http://host/a.jpg   AI", LaunchMode::AddToImageList, "http://host/a.jpg"},
        Case{"http://host/a.jpg FA", LaunchMode::AddToAlbum, "http://host/a.jpg"},
        Case{"http://host/dir/page.html IV", LaunchMode::PageView, "host/dir/page.html"},
        Case{"file:///C:/dir/page.html IV", LaunchMode::PageView, "C:/dir/page.html"},
        Case{"file://C:\\My Files\\a.html IV", LaunchMode::PageView, "C:\\My Files\\a.html"},
        Case{"http://a//b//c IV", LaunchMode::PageView, "c"},
        Case{"page   IV", LaunchMode::PageView, "page"},
        Case{"pageXIV", LaunchMode::PageView, "page"}, Case{" IV", LaunchMode::PageView, ""},
        Case{"http://host/a b.jpg AI", LaunchMode::AddToImageList, "http://host/a b.jpg"}),
    [](const auto& info) { return test::caseName(info.index, info.param.command); });

TEST(CommandLine, BareModeHasNoAddressToCut) {
    for (const char* bare : {"IV", "AI", "FA"}) {
        auto parsed = parseCommandLine(bare);
        ASSERT_FALSE(parsed.ok()) << bare;
        EXPECT_NE(parsed.error().description.find(bare), std::string::npos);
    }
}

TEST(CommandLine, ArgumentsJoinWithOneBlank) {
    const char* split[] = {"brisklet", "http://host/a.jpg", "AI"};
    const char* whole[] = {"brisklet", "http://host/a.jpg AI"};
    EXPECT_EQ(joinArguments(3, split), "http://host/a.jpg AI");
    EXPECT_EQ(joinArguments(2, whole), "http://host/a.jpg AI");
    EXPECT_EQ(joinArguments(1, whole), "");
}

} // namespace
