/*
 * Drives a headless Chromium at pages served by a local site and reads them through
 * RemoteBrowserPages. Each test checks which picture candidates the harvest finds, and each
 * candidate's kind, drawn size, natural size and type. harvestOf opens a page, finds its browser
 * target by id, and polls readDocument until the URL matches and the test's readiness check
 * agrees. Polling is needed because the page may still be parsing or loading pictures. byAddress
 * indexes the candidates by address and flags any address seen twice.
 */
#include "platform/RemoteBrowserPages.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/PictureOfDimensions.h"

#include <QGuiApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

using namespace brisklet;

namespace {

// 150 checks 100 ms apart give a page up to about 15 seconds to be ready.
constexpr int kLoadChecks = 150; // a tenth of a second apart

// The kind, drawn size and natural size one harvested picture should have.
struct Expected {
    PictureKind kind;
    PixelSize drawn;
    std::optional<PixelSize> natural;
};

class PageHarvest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "PageHarvestTest";
        static char* argv[] = {name, nullptr};
        // The check is for any core application, but a GUI one is created when none exists.
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
        chromium = std::make_unique<test::HeadlessChromium>();
        site = std::make_unique<test::LoopbackSite>();
    }
    static void TearDownTestSuite() {
        chromium.reset();
        site.reset();
    }

    void putPicture(const std::string& path, int width, int height) {
        site->put(path, "image/png", test::pictureOfDimensions(width, height));
    }

    // The page's harvest once `ready` says the page has loaded.
    DocumentSnapshot harvestOf(const std::string& path,
                               const std::function<bool(const DocumentSnapshot&)>& ready) {
        const std::string id = chromium->openPage(site->url(path));
        BrowserTarget page;
        // If several targets share the id, the last one found is used.
        for (const auto& each : *pages.targets())
            if (each.id == id)
                page = each;
        for (int check = 0; check < kLoadChecks; ++check) {
            auto document = pages.readDocument(page, PictureSizes::AsThePageGives);
            // A read counts only once its URL is the requested page and ready accepts it.
            // Otherwise the loop sleeps and reads again.
            if (document && document->url == site->url(path) && ready(*document))
                return std::move(*document);
            QThread::msleep(100);
        }
        // Throwing after the last check makes the test fail with the page's path.
        throw std::runtime_error(path + " did not load");
    }

    static std::map<std::string, HarvestedPicture> byAddress(const DocumentSnapshot& document) {
        std::map<std::string, HarvestedPicture> pictures;
        for (const auto& each : document.candidates)
            EXPECT_TRUE(pictures.emplace(each.address, each).second) << "twice: " << each.address;
        return pictures;
    }

    static inline std::unique_ptr<test::HeadlessChromium> chromium;
    static inline std::unique_ptr<test::LoopbackSite> site;
    // Built per test from the shared browser's endpoint, so SetUpTestSuite must have created
    // chromium first.
    RemoteBrowserPages pages{QUrl(QString::fromStdString(chromium->endpoint()))};
};

TEST_F(PageHarvest, FindsEveryKindOfPictureOnceWithItsSizes) {
    putPicture("/h/thumb.png", 100, 80);
    putPicture("/h/big.png", 1600, 1200);
    for (const char* each :
         {"/h/s-small.png", "/h/s-large.png", "/h/p-1x.png", "/h/p-2x.png", "/h/p-fallback.png",
          "/h/lazy1.png", "/h/lazy2.png", "/h/lazy3.png", "/h/l-small.png", "/h/l-big.png",
          "/h/bg.png", "/h/svg-pic.png", "/h/poster.png", "/og.png", "/h/placeholder.png"})
        putPicture(each, 10, 10);
    // The page offers every source the harvest looks for: a linked image, srcset, a picture
    // source, the lazy attributes data-src, data-original, data-lazy-src and data-srcset, a CSS
    // background, an SVG image, a video poster, and an og:image meta tag.
    site->put("/h/kinds.html", "text/html", R"(<html><head>
        <meta property="og:image" content="/og.png"></head><body>
        <a href="big.png"><img src="thumb.png" width="50" height="40"></a>
        <img src="s-small.png" srcset="s-small.png 200w, s-large.png 1200w" sizes="30px" width="30" height="30">
        <picture><source srcset="p-1x.png 1x, p-2x.png 2x"><img src="p-fallback.png"></picture>
        <img src="placeholder.png" data-src="lazy1.png" width="20" height="20">
        <div data-original="lazy2.png" style="width:30px;height:10px"></div>
        <span data-lazy-src="lazy3.png" style="display:none"></span>
        <div data-srcset="l-small.png 100w, l-big.png 900w" style="display:none"></div>
        <div style="background-image:url('bg.png');width:50px;height:40px"></div>
        <svg width="60" height="40"><image href="svg-pic.png" width="60" height="40"/></svg>
        <video poster="poster.png" width="320" height="240"></video>
        </body></html>)");

    // Read once the page has been parsed to its last element (a loaded machine can read it
    // half-parsed) and both pictures whose natural size is checked have loaded.
    const auto document = harvestOf("/h/kinds.html", [](const DocumentSnapshot& d) {
        // Ready means two things. The poster, the last element, has been seen. Both thumb.png and
        // placeholder.png report natural sizes, which they have only once loaded.
        int loaded = 0;
        bool parsed = false;
        for (const auto& each : d.candidates) {
            if (each.address.ends_with("/thumb.png") || each.address.ends_with("/placeholder.png"))
                loaded += each.natural.has_value() ? 1 : 0;
            parsed = parsed || each.address.ends_with("/poster.png");
        }
        return parsed && loaded == 2;
    });
    // Addresses resolve against /h/, except og.png, which is rooted. Hidden elements, links and
    // the meta image are drawn at {0,0}. Of the srcset and data-srcset entries, only s-small,
    // s-large, p-1x, p-2x and l-big are expected, and p-fallback and l-small are not.
    const std::map<std::string, Expected> expected = {
        {"/h/thumb.png", {PictureKind::Page, {50, 40}, PixelSize{100, 80}}},
        {"/h/big.png", {PictureKind::Link, {0, 0}, std::nullopt}},
        {"/h/s-small.png", {PictureKind::Page, {30, 30}, std::nullopt}},
        {"/h/s-large.png", {PictureKind::Srcset, {30, 30}, std::nullopt}},
        {"/h/p-1x.png", {PictureKind::Page, {10, 10}, std::nullopt}},
        {"/h/p-2x.png", {PictureKind::Srcset, {10, 10}, std::nullopt}},
        {"/h/placeholder.png", {PictureKind::Page, {20, 20}, PixelSize{10, 10}}},
        {"/h/lazy1.png", {PictureKind::Lazy, {20, 20}, std::nullopt}},
        {"/h/lazy2.png", {PictureKind::Lazy, {30, 10}, std::nullopt}},
        {"/h/lazy3.png", {PictureKind::Lazy, {0, 0}, std::nullopt}},
        {"/h/l-big.png", {PictureKind::Lazy, {0, 0}, std::nullopt}},
        {"/h/bg.png", {PictureKind::Background, {50, 40}, std::nullopt}},
        {"/h/svg-pic.png", {PictureKind::SvgImage, {60, 40}, std::nullopt}},
        {"/h/poster.png", {PictureKind::Poster, {320, 240}, std::nullopt}},
        {"/og.png", {PictureKind::OgImage, {0, 0}, std::nullopt}},
    };
    const auto found = byAddress(document);
    for (const auto& [path, want] : expected) {
        SCOPED_TRACE(path);
        const auto picture = found.find(site->url(path));
        ASSERT_NE(picture, found.end());
        EXPECT_EQ(pictureKindName(picture->second.kind), pictureKindName(want.kind));
        EXPECT_EQ(picture->second.drawn, want.drawn);
        EXPECT_EQ(picture->second.natural, want.natural);
        EXPECT_EQ(picture->second.type, "png");
    }
    // Equal sizes mean no picture outside the table was found. Together with byAddress, this also
    // means none was found twice.
    EXPECT_EQ(found.size(), expected.size()) << "nothing else, nothing twice";
    // The og:image meta tag sits in the head, so in page order it comes first.
    EXPECT_EQ(document.candidates.front().address, site->url("/og.png")) << "page order";
    // The older images list still holds only the four img elements.
    EXPECT_EQ(document.images.size(), 4u) << "the page's pictures as before";
}

TEST_F(PageHarvest, HostileAddressesAreResolvedOrLeftOut) {
    const std::string smallData = "data:image/png;base64," + std::string(100, 'A');
    const std::string hugeData = "data:image/png;base64," + std::string(70000, 'A');
    // The links carry a javascript: address, a name with a quote, a less-than sign and a newline,
    // a blob: address, a short and a 70000-character data URL, and a 5000-character path. A div
    // has a blank data-src.
    site->put("/hostile.html", "text/html",
              "<a href=\"javascript:alert(1)//.png\">x</a>"
              "<a href=\"we&quot;ird&lt;na\nme.png\">x</a>"
              "<a href=\"blob:nothing.png\">x</a>"
              "<a href=\"" +
                  smallData +
                  "\">x</a>"
                  "<a href=\"" +
                  hugeData +
                  "\">x</a>"
                  "<a href=\"http://127.0.0.1:1/" +
                  std::string(5000, 'l') +
                  ".png\">x</a>"
                  "<div data-src=\"  \"></div><p id=done>done</p>");
    // Parsed to its end: html, head, body, six links, the div and the paragraph.
    const auto document =
        harvestOf("/hostile.html", [](const DocumentSnapshot& d) { return d.allLength == 11; });
    std::vector<std::string> addresses;
    for (const auto& each : document.candidates)
        addresses.push_back(each.address);
    // Only two candidates survive, in page order. One is the odd name resolved against the site,
    // with the newline removed and the quote and less-than sign escaped as %22 and %3C. The other
    // is the short data URL.
    EXPECT_EQ(addresses, (std::vector<std::string>{site->url("/we%22ird%3Cname.png"), smallData}));
}

} // namespace
