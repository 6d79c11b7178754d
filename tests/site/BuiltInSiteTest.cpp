#include "site/BuiltInSite.h"

#include "common/HtmlEscape.h"

#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <random>

using namespace brisklet;
using namespace brisklet::site;

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

class BuiltInSiteTest : public testing::Test {
protected:
    void SetUp() override {
        auto port = site.start(0);
        ASSERT_TRUE(port.ok());
        client = std::make_unique<httplib::Client>("127.0.0.1", *port);
    }

    std::string postedImages(const std::string& query, const std::string& body, int status) {
        auto response = client->Post(("/Quillfen/ImagesPage.php" + query).c_str(), body, kForm);
        EXPECT_TRUE(response);
        if (!response)
            return {};
        EXPECT_EQ(response->status, status) << query << " " << body;
        EXPECT_EQ(response->get_header_value("Content-Type"), "text/html; charset=utf-8");
        return response->body;
    }

    BuiltInSite site;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(BuiltInSiteTest, ServesTheStartPageAndTheTutorial) {
    for (const char* path : {"/Quillfen%20Winner%20Small.html", "/Orvetta.html"}) {
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 200) << path;
        EXPECT_NE(response->body.find("</html>"), std::string::npos) << path;
    }
    auto missing = client->Get("/nothing-here.html");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(BuiltInSiteTest, PicturesGalleryReadsTheEncodedForm) {
    // What the engine posts for websites = "http://h/a.jpg?x=1&y=2,http://h/b c.jpg".
    const std::string html = postedImages(
        "?title=Sun%20%26%20Sea",
        "websites=http%3A%2F%2Fh%2Fa.jpg%3Fx%3D1%26y%3D2%2Chttp%3A%2F%2Fh%2Fb+c.jpg", 200);
    const std::string first = "src=\"" + escapeHtmlAttribute("http://h/a.jpg?x=1&y=2") + "\"";
    const std::string second = "src=\"http://h/b c.jpg\"";
    const auto a1 = html.find(first);
    const auto a2 = html.find(first, a1 + 1);
    const auto b1 = html.find(second, a2);
    const auto b2 = html.find(second, b1 + 1);
    EXPECT_TRUE(a1 < a2 && a2 < b1 && b1 < b2 && b2 != std::string::npos) << html;
    EXPECT_NE(html.find("<title>Sun &amp; Sea</title>"), std::string::npos);
}

TEST_F(BuiltInSiteTest, EmptyListGivesAnEmptyGallery) {
    const std::string html = postedImages("?title=", "websites=", 200);
    EXPECT_EQ(html.find("<img"), std::string::npos);
}

TEST_F(BuiltInSiteTest, MalformedRequestsGetTheBadRequestPage) {
    struct Case {
        const char* query;
        const char* body;
    };
    for (const Case& c :
         {Case{"", "websites=a"}, Case{"?title=x", ""}, Case{"?title=x", "other=a"},
          Case{"?title=x", "websites=a&websites=b"}, Case{"?title=x&title=y", "websites=a"}}) {
        const std::string html = postedImages(c.query, c.body, 400);
        EXPECT_NE(html.find("Bad request"), std::string::npos);
    }
    auto plainGet = client->Get("/Quillfen/ImagesPage.php?title=x");
    ASSERT_TRUE(plainGet);
    EXPECT_EQ(plainGet->status, 400);
    auto videosWithoutTitles =
        client->Post("/Quillfen/VideosPage.php?title=", "websites=abc", kForm);
    ASSERT_TRUE(videosWithoutTitles);
    EXPECT_EQ(videosWithoutTitles->status, 400);
}

TEST_F(BuiltInSiteTest, VideosGalleryEmbedsEachKey) {
    auto response =
        client->Post("/Quillfen/VideosPage.php?title=", "websites=abc%2Cdef&webTitles=", kForm);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_NE(response->body.find("https://www.youtube.com/embed/abc"), std::string::npos);
    EXPECT_NE(response->body.find("https://www.youtube.com/embed/def"), std::string::npos);
}

TEST_F(BuiltInSiteTest, PagesForbidScripts) {
    auto response = client->Get("/Quillfen%20Winner%20Small.html");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->get_header_value("Content-Security-Policy"),
              "script-src 'none'; object-src 'none'");
}

TEST(BuiltInSitePort, ATakenPortGivesAnotherFreeOne) {
    BuiltInSite first;
    auto taken = first.start(0);
    ASSERT_TRUE(taken.ok());
    BuiltInSite second;
    auto other = second.start(*taken);
    ASSERT_TRUE(other.ok());
    EXPECT_NE(*other, *taken);
    httplib::Client client("127.0.0.1", *other);
    auto response = client.Get("/Orvetta.html");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
}

// A port below the range the system hands out for port 0, so that no test running beside this
// one is given it between a stop and the next start.
std::uint16_t portBelowTheSystemsRange() {
    int lowest = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest;
    return static_cast<std::uint16_t>(lowest - 1 - std::random_device()() % 10000);
}

TEST(BuiltInSitePort, IsFreeAgainAfterStop) {
    BuiltInSite site;
    auto port = site.start(portBelowTheSystemsRange());
    ASSERT_TRUE(port.ok());
    site.stop();
    auto again = site.start(*port);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *port);
}

} // namespace
