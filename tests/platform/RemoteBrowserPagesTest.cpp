#include "platform/RemoteBrowserPages.h"

#include "album/ImagePreview.h"
#include "pages/BrowserPageLookup.h"
#include "requests/VideoGalleryRequest.h"
#include "startup/AppState.h"
#include "support/ExpectedAlbumPage.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/RecordingMessageService.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace brisklet;

namespace {

constexpr int kLoadChecks = 150; // a tenth of a second apart

class BrowserPages : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "RemoteBrowserPagesTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        chromium = std::make_unique<test::HeadlessChromium>();
        site = std::make_unique<test::LoopbackSite>();
        otherSite = std::make_unique<test::LoopbackSite>();
    }
    static void TearDownTestSuite() {
        chromium.reset();
        site.reset();
        otherSite.reset();
    }

    BrowserPages() {
        state.programFolder = "/opt/brisklet";
        state.webSiteUrl = "http://127.0.0.1:9/Quillfen";
    }

    // The album of the page in state.browserPage into state.generatedPage, as the window does.
    bool showBrowserPageAlbum() {
        auto page =
            album::browserPageAlbum(state.browserPage, pages, state.programFolder, messages);
        if (page)
            state.generatedPage = std::move(*page);
        return page.has_value();
    }
    bool showVideoGalleryRequest() {
        auto page = requests::videoGalleryRequestPage(state.browserPage, pages, state.webSiteUrl,
                                                      state.programFolder.string(), messages);
        if (page)
            state.generatedPage = std::move(*page);
        return page.has_value();
    }

    BrowserTarget target(const std::string& id) {
        for (const auto& each : *pages.targets())
            if (each.id == id)
                return each;
        throw std::runtime_error("no target " + id);
    }

    // Opens the page and reads it until `ready` says it has loaded.
    BrowserTarget openLoaded(const std::string& url,
                             const std::function<bool(const DocumentSnapshot&)>& ready) {
        const BrowserTarget page = target(chromium->openPage(url));
        for (int check = 0; check < kLoadChecks; ++check) {
            const auto document = pages.readDocument(page, PictureSizes::AsThePageGives);
            if (document && document->url == url && ready(*document))
                return page;
            QThread::msleep(100);
        }
        throw std::runtime_error(url + " did not load");
    }

    static bool everySizeKnown(const DocumentSnapshot& document) {
        for (const auto& picture : document.images)
            if (!picture.fileSize)
                return false;
        return document.allLength > 0;
    }

    static inline std::unique_ptr<test::HeadlessChromium> chromium;
    static inline std::unique_ptr<test::LoopbackSite> site;
    static inline std::unique_ptr<test::LoopbackSite> otherSite;
    RemoteBrowserPages pages{QUrl(QString::fromStdString(chromium->endpoint()))};
    AppState state;
    test::RecordingMessageService messages;
};

TEST_F(BrowserPages, NoBrowserAtTheEndpointIsOneClearMessage) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl endpoint(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    RemoteBrowserPages nobody(endpoint);
    const auto targets = nobody.targets();
    ASSERT_FALSE(targets.ok());
    EXPECT_EQ(targets.error().description, RemoteBrowserPages::noBrowserMessage(endpoint));
    for (const char* piece : {"No web browser answers at http://127.0.0.1:",
                              "Chromium, Chrome or Edge", "--remote-debugging-port="})
        EXPECT_NE(targets.error().description.find(piece), std::string::npos) << piece;
}

TEST_F(BrowserPages, PagesAreListedAndFoundInTheBrowsersOrder) {
    site->put("/same.html", "text/html", "<p>one of two");
    site->put("/other.html", "text/html", "<p>other");
    const auto first = openLoaded(site->url("/same.html"), everySizeKnown);
    openLoaded(site->url("/other.html"), everySizeKnown);
    openLoaded(site->url("/same.html"), everySizeKnown);

    const auto targets = *pages.targets();
    std::vector<std::string> expectedNames;
    std::optional<BrowserTarget> firstOnSame;
    for (const auto& each : targets) {
        if (each.type != "page")
            continue;
        expectedNames.push_back(each.url == "about:blank" ? "about:blank"
                                                          : each.url.substr(7)); // less http://
        if (!firstOnSame && each.url == first.url)
            firstOnSame = each;
    }
    const auto names = pageListNames(targets);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(std::count(names.begin(), names.end(), first.url.substr(7)), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "about:blank"), 1);

    state.browserPage = findPageNamed(targets, first.url.substr(7));
    EXPECT_EQ(state.browserPage, firstOnSame) << "first of two pages on one address";

    state.pageUrl = "about:blank";
    state.browserPage = findPageShowing(targets, state.pageUrl);
    EXPECT_EQ(state.pageUrl, "");
    EXPECT_FALSE(state.browserPage) << "no page has an empty name";
}

std::string pageOfPictures(const std::vector<test::ExpectedPicture>& pictures) {
    std::string html = "<html><body><h1>Pictures</h1>";
    for (const auto& p : pictures)
        html += "<img src=\"" + p.src + "\" width=" + std::to_string(p.width) +
                " height=" + std::to_string(p.height) + ">";
    return html + "</body></html>";
}

class BrowserPageAlbum : public BrowserPages, public testing::WithParamInterface<int> {};

TEST_P(BrowserPageAlbum, IsTheDocumentedPageWithTrueSizes) {
    const struct {
        std::size_t bytes;
        const char* kilobytes;
    } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}, {34570, "33.76"}, {1029, "1"}};
    const int count = GetParam();
    const std::string page = "/album" + std::to_string(count) + ".html";
    std::vector<test::ExpectedPicture> pictures;
    for (int i = 0; i < count; ++i) {
        const auto& size = sizes[i % 5];
        const std::string path = page + "/" + std::to_string(i) + ".gif";
        site->put(path, "image/gif", test::pictureOfSize(size.bytes));
        pictures.push_back({site->url(path), 110 + 3 * i, 120 + 2 * i, size.kilobytes});
    }
    site->put(page, "text/html", pageOfPictures(pictures));
    state.browserPage = openLoaded(site->url(page), everySizeKnown);
    state.generatedPage = "earlier page";

    const bool built = showBrowserPageAlbum();
    if (count == 0) {
        EXPECT_FALSE(built);
        EXPECT_EQ(state.generatedPage, "earlier page");
        EXPECT_EQ(messages.shown, (std::vector<Message>{{"No Images are found.", "Brisklet",
                                                         MessageIcon::Exclamation}}));
    } else {
        EXPECT_TRUE(built);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(state.generatedPage, test::expectedAlbumPage(pictures, "/opt/brisklet"));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrowserPageAlbum, testing::Values(0, 1, 4, 5, 8, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Pictures"; });

TEST_F(BrowserPages, SizesThePageCannotGiveAreAskedOrStayUnknown) {
    // Another origin without Timing-Allow-Origin hides its sizes from the page.
    otherSite->put("/far.gif", "image/gif", test::pictureOfSize(1536));
    site->put("/near.gif", "image/gif", test::pictureOfSize(2048));
    const std::string inlinePicture = "data:image/gif;base64,R0lGODlhAQABAAAAACwAAAAAAQABAAA=";
    otherSite->put("/lazy.gif", "image/gif", test::pictureOfSize(1000));
    // The lazy picture far below is never loaded: only its server can tell its size.
    site->put("/mixed.html", "text/html",
              "<img src='" + otherSite->url("/far.gif") + "'><img src='/near.gif'>" +
                  "<img src='/missing.gif'><img src='" + inlinePicture + "'>" +
                  "<div style='height:100000px'></div><img loading=lazy src='" +
                  otherSite->url("/lazy.gif") + "'>");
    const auto page = openLoaded(site->url("/mixed.html"), [](const DocumentSnapshot& d) {
        return d.images.size() == 5 && d.images[1].fileSize.has_value();
    });
    const auto asGiven = *pages.readDocument(page, PictureSizes::AsThePageGives);
    EXPECT_FALSE(asGiven.images[0].fileSize) << "hidden by the other origin";
    const auto filled = *pages.readDocument(page, PictureSizes::FillUnknown);
    EXPECT_EQ(filled.images[0].fileSize, 1536);
    EXPECT_EQ(filled.images[1].fileSize, 2048);
    EXPECT_FALSE(filled.images[2].fileSize) << "the server has no such picture";
    EXPECT_FALSE(filled.images[3].fileSize) << "an inline picture has no size as served";
    EXPECT_EQ(filled.images[4].fileSize, 1000);
}

TEST_F(BrowserPages, APictureTheBrowserCouldNotLoadHasAnUnknownSize) {
    const std::string page = "/failed.html";
    site->put(page + "/fine.gif", "image/gif", test::pictureOfSize(2048));
    site->put(page + "/broken.gif", "image/gif", "these bytes are no picture");
    const std::vector<test::ExpectedPicture> pictures = {
        {site->url(page + "/fine.gif"), 40, 30, "2"},
        {site->url(page + "/missing.gif"), 16, 16, "unknown"}, // the site's error page
        {site->url(page + "/broken.gif"), 20, 10, "unknown"}};
    // A frame added on the page's load event tells that every picture has loaded or failed.
    site->put(page, "text/html",
              pageOfPictures(pictures) +
                  "<script>addEventListener('load', () => "
                  "document.body.append(document.createElement('iframe')))</script>");
    state.browserPage = openLoaded(
        site->url(page), [](const DocumentSnapshot& d) { return d.iframeSources.size() == 1; });

    ASSERT_TRUE(showBrowserPageAlbum());
    EXPECT_EQ(state.generatedPage, test::expectedAlbumPage(pictures, "/opt/brisklet"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BrowserPages, PicturesOfALocalPageHaveTheirFilesSizes) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("brisklet-local-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "My Pictures");
    std::ofstream(folder / "My Pictures" / "a.gif", std::ios::binary) << test::pictureOfSize(1000);
    std::ofstream(folder / "page.html") << "<img src=\"My Pictures/a.gif\">";
    const std::string url = "file://" + (folder / "page.html").string();
    const auto page =
        openLoaded(url, [](const DocumentSnapshot& d) { return d.images.size() == 1; });
    const auto document = *pages.readDocument(page, PictureSizes::FillUnknown);
    EXPECT_EQ(document.images.at(0).fileSize, 1000);
    std::filesystem::remove_all(folder);
}

TEST_F(BrowserPages, VideoKeysComeFromEmbedsElseIframes) {
    const std::string v = "http://www.youtube.com/v/";
    const std::string e = "http://www.youtube.com/embed/";
    const struct {
        const char* path;
        std::string body;
        std::string keys;
    } cases[] = {{"/embeds.html", "<embed src=\"" + v + "k1&hl=en\"><embed src=\"" + v + "k2\">",
                  "k1&hl=en,k2"},
                 {"/iframes.html", "<iframe src=\"" + e + "k3?rel=0\"></iframe>", "k3?rel=0"},
                 {"/mixed-players.html",
                  "<embed src=\"http://media.example/clip.swf\"><iframe src=\"" + e +
                      "k4\"></iframe><iframe src=\"" + e + "k5\"></iframe>",
                  ""}};
    for (const auto& c : cases) {
        site->put(c.path, "text/html", c.body);
        state.browserPage = openLoaded(site->url(c.path), everySizeKnown);
        ASSERT_TRUE(showVideoGalleryRequest()) << c.path;
        const std::string field = "name= \"websites\" value= \"" +
                                  (c.keys == "k1&hl=en,k2" ? "k1&amp;hl=en,k2" : c.keys) + "\"";
        EXPECT_NE(state.generatedPage.find(field), std::string::npos) << c.path;
        EXPECT_NE(state.generatedPage.find("/VideosPage.php?title=\""), std::string::npos);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BrowserPages, AnAddressWithQuotesOrAScriptRunsNoScriptInTheAlbum) {
    // An address of a scheme the browser leaves unencoded keeps its quotes and tags.
    const std::string hostile =
        R"(x-pic:"><script>document.body.appendChild(document.createElement('img'))</script>)";
    site->put("/hostile.html", "text/html",
              R"(<img src='x-pic:"><script>document.body.appendChild()"
              R"(document.createElement(&#39;img&#39;))</script>'>)");
    state.browserPage = openLoaded(site->url("/hostile.html"),
                                   [](const DocumentSnapshot& d) { return d.images.size() == 1; });
    ASSERT_EQ(
        pages.readDocument(*state.browserPage, PictureSizes::AsThePageGives)->images.at(0).src,
        hostile);
    ASSERT_TRUE(showBrowserPageAlbum());
    EXPECT_EQ(state.generatedPage.find("<script>"), std::string::npos);

    const auto file = std::filesystem::temp_directory_path() /
                      ("brisklet-hostile-album-" + std::to_string(getpid()) + ".html");
    std::ofstream(file, std::ios::binary) << state.generatedPage;
    const auto album = openLoaded("file://" + file.string(),
                                  [](const DocumentSnapshot& d) { return d.allLength > 10; });
    const auto shown = *pages.readDocument(album, PictureSizes::AsThePageGives);
    ASSERT_EQ(shown.images.size(), 1u) << "the page's script added a picture to the album";
    EXPECT_EQ(shown.images[0].src, hostile);
    std::filesystem::remove(file);
}

TEST_F(BrowserPages, APageClosedBeforeItIsReadIsAMessage) {
    site->put("/closing.gif", "image/gif", test::pictureOfSize(100));
    site->put("/closing.html", "text/html", "<img src=\"/closing.gif\">");
    const auto page = openLoaded(site->url("/closing.html"), everySizeKnown);
    chromium->closePage(page.id);
    state.browserPage = page;
    state.generatedPage = "earlier page";
    EXPECT_FALSE(showBrowserPageAlbum());
    EXPECT_EQ(state.generatedPage, "earlier page");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("could not be read"), std::string::npos);
}

} // namespace
