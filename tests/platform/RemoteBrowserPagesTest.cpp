/*
 * Drives RemoteBrowserPages against a headless browser and loopback sites, and against a fake
 * debugging endpoint of the test's own. The BrowserPages fixture shares one browser and two sites
 * across the suite, while each test gets its own RemoteBrowserPages on the browser's endpoint, an
 * AppState, a recording message service and the text of the last page built. openLoaded polls
 * readDocument until a page is ready; the tests then read it with or without filling unknown
 * picture sizes, or pass it to the album and video-request builders. The remaining suites check
 * that target ids from the endpoint never change the path requested, and that a silent endpoint or
 * an endless script ends in a message.
 */
#include "platform/RemoteBrowserPages.h"

#include "pagealbum/ImagePreview.h"
#include "pages/BrowserPageLookup.h"
#include "requests/VideoGalleryRequest.h"
#include "startup/AppState.h"
#include "support/ExpectedAlbumPage.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/RecordingMessageService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace brisklet;

namespace {

// With the 100 ms sleep after each failed check, a page gets about 15 seconds to load.
constexpr int kLoadChecks = 150; // a tenth of a second apart

// QCoreApplication holds on to argc and argv, hence the statics; one application serves every
// suite in the process.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "RemoteBrowserPagesTest";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// What the user reads when a page cannot be read for `why`.
std::string pageNotReadMessage(const std::string& url, const std::string& why) {
    return "The page " + url + " could not be read: " + why +
           " It may have been closed; refresh the page list and try again.";
}

// Fixture of the shared browser and two loopback sites; otherSite is a second origin, used where a
// picture must come from elsewhere than the page.
class BrowserPages : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ensureApplication();
        chromium = std::make_unique<test::HeadlessChromium>();
        site = std::make_unique<test::LoopbackSite>();
        otherSite = std::make_unique<test::LoopbackSite>();
    }
    static void TearDownTestSuite() {
        chromium.reset();
        site.reset();
        otherSite.reset();
    }

    // The expected album pages below are built with the same program folder given here.
    BrowserPages() {
        state.programFolder = "/opt/brisklet";
        state.webSiteUrl = "http://127.0.0.1:9/Quillfen";
    }

    // The album of the page in state.browserPage, shown as the window shows it.
    bool showBrowserPageAlbum() {
        // On failure shownPage is left as it was, which tests check by seeding it with "earlier
        // page".
        auto page =
            pagealbum::browserPageAlbum(state.browserPage, pages, state.programFolder, messages);
        if (page)
            shownPage = std::move(*page);
        return page.has_value();
    }
    // Same as showBrowserPageAlbum, for the video gallery request page, which also receives the
    // web site URL.
    bool showVideoGalleryRequest() {
        auto page = requests::videoGalleryRequestPage(state.browserPage, pages, state.webSiteUrl,
                                                      state.programFolder.string(), messages);
        if (page)
            shownPage = std::move(*page);
        return page.has_value();
    }

    // Looks the id up in the browser's current listing; the listing is assumed to succeed, and a
    // missing id throws so the test ends at once.
    BrowserTarget target(const std::string& id) {
        for (const auto& each : *pages.targets())
            if (each.id == id)
                return each;
        throw std::runtime_error("no target " + id);
    }

    // Opens the page and reads it until `ready` says it has loaded.
    BrowserTarget openLoaded(const std::string& url,
                             const std::function<bool(const DocumentSnapshot&)>& ready) {
        // openPage returns the new page's id, which is then found in the listing to get the full
        // target.
        const BrowserTarget page = target(chromium->openPage(url));
        for (int check = 0; check < kLoadChecks; ++check) {
            const auto document = pages.readDocument(page, PictureSizes::AsThePageGives);
            // A new page may first show another document, so its url must match before `ready` is
            // trusted.
            if (document && document->url == url && ready(*document))
                return page;
            QThread::msleep(100);
        }
        throw std::runtime_error(url + " did not load");
    }

    // Also true for a page with no pictures, provided allLength is positive.
    static bool everySizeKnown(const DocumentSnapshot& document) {
        for (const auto& picture : document.images)
            if (!picture.fileSize)
                return false;
        return document.allLength > 0;
    }

    static inline std::unique_ptr<test::HeadlessChromium> chromium;
    static inline std::unique_ptr<test::LoopbackSite> site;
    static inline std::unique_ptr<test::LoopbackSite> otherSite;
    // Built per test from the shared browser's endpoint; SetUpTestSuite runs before any fixture is
    // constructed, so chromium already exists here.
    RemoteBrowserPages pages{QUrl(QString::fromStdString(chromium->endpoint()))};
    AppState state;
    std::string shownPage; // the page written last
    test::RecordingMessageService messages;
};

TEST_F(BrowserPages, NoBrowserAtTheEndpointIsOneClearMessage) {
    // Listening and then closing reserves a loopback port where, for this test, nothing answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl endpoint(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    RemoteBrowserPages nobody(endpoint);
    const auto targets = nobody.targets();
    ASSERT_FALSE(targets.ok());
    EXPECT_EQ(targets.error().description, RemoteBrowserPages::noBrowserMessage(endpoint));
    // Besides matching noBrowserMessage exactly, the message must keep each of these pieces of
    // advice.
    for (const char* piece :
         {"No web browser answers at http://127.0.0.1:", "choose \"Show page images in Brisklet\"",
          "Chromium, Chrome or Edge", "--remote-debugging-port="})
        EXPECT_NE(targets.error().description.find(piece), std::string::npos) << piece;
}

// The same address is opened twice with another page between, so two listed pages share one name.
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

    // With two pages of that name, the first in the browser's order must be chosen.
    state.browserPage = findPageNamed(targets, first.url.substr(7));
    EXPECT_EQ(state.browserPage, firstOnSame) << "first of two pages on one address";

    state.pageUrl = "about:blank";
    // Looking for about:blank clears pageUrl and finds no page.
    state.browserPage = findPageShowing(targets, state.pageUrl);
    EXPECT_EQ(state.pageUrl, "");
    EXPECT_FALSE(state.browserPage) << "no page has an empty name";
}

// Each picture gets explicit width and height attributes, which the expected album repeats.
std::string pageOfPictures(const std::vector<test::ExpectedPicture>& pictures) {
    std::string html = "<html><body><h1>Pictures</h1>";
    for (const auto& p : pictures)
        html += "<img src=\"" + p.src + "\" width=" + std::to_string(p.width) +
                " height=" + std::to_string(p.height) + ">";
    return html + "</body></html>";
}

class BrowserPageAlbum : public BrowserPages, public testing::WithParamInterface<int> {};

TEST_P(BrowserPageAlbum, IsTheDocumentedPageWithTrueSizes) {
    // Kilobytes as the album shows them, bytes divided by 1024 to at most two places: 1536 gives
    // 1.5, 1000 gives 0.9766 shown as 0.98, 34570 gives 33.7598 shown as 33.76, 1029 gives 1.0049
    // shown as 1.
    const struct {
        std::size_t bytes;
        const char* kilobytes;
    } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}, {34570, "33.76"}, {1029, "1"}};
    const int count = GetParam();
    const std::string page = "/album" + std::to_string(count) + ".html";
    std::vector<test::ExpectedPicture> pictures;
    // Picture i cycles through the five sizes: for i = 7 it is sizes[2], 1000 bytes shown as 0.98,
    // at width 131 and height 134.
    for (int i = 0; i < count; ++i) {
        const auto& size = sizes[i % 5];
        const std::string path = page + "/" + std::to_string(i) + ".gif";
        site->put(path, "image/gif", test::pictureOfSize(size.bytes));
        pictures.push_back({site->url(path), 110 + 3 * i, 120 + 2 * i, size.kilobytes});
    }
    site->put(page, "text/html", pageOfPictures(pictures));
    // Parsed to its last picture, not only with every picture parsed so far loaded.
    state.browserPage = openLoaded(site->url(page), [&](const DocumentSnapshot& d) {
        return everySizeKnown(d) && d.images.size() == pictures.size();
    });
    shownPage = "earlier page";

    const bool built = showBrowserPageAlbum();
    // With no pictures nothing is built, the earlier page stays, and exactly one exclamation
    // message is shown.
    if (count == 0) {
        EXPECT_FALSE(built);
        EXPECT_EQ(shownPage, "earlier page");
        EXPECT_EQ(messages.shown, (std::vector<Message>{{"No Images are found.", "Brisklet",
                                                         MessageIcon::Exclamation}}));
    } else {
        EXPECT_TRUE(built);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(shownPage, test::expectedAlbumPage(pictures, "/opt/brisklet"));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrowserPageAlbum, testing::Values(0, 1, 4, 5, 8, 9),
                         [](const auto& info) { return std::to_string(info.param) + "Pictures"; });

TEST_F(BrowserPages, SizesThePageCannotGiveAreAskedOrStayUnknown) {
    // Another origin without Timing-Allow-Origin hides its sizes from the page.
    otherSite->put("/far.gif", "image/gif", test::pictureOfSize(1536));
    site->put("/near.gif", "image/gif", test::pictureOfSize(2048));
    // A data: address has no server to ask, so its size must stay unknown.
    const std::string inlinePicture = "data:image/gif;base64,R0lGODlhAQABAAAAACwAAAAAAQABAAA=";
    otherSite->put("/lazy.gif", "image/gif", test::pictureOfSize(1000));
    // The lazy picture far below is never loaded: only its server can tell its size.
    site->put("/mixed.html", "text/html",
              "<img src='" + otherSite->url("/far.gif") + "'><img src='/near.gif'>" +
                  "<img src='/missing.gif'><img src='" + inlinePicture + "'>" +
                  "<div style='height:100000px'></div><img loading=lazy src='" +
                  otherSite->url("/lazy.gif") + "'>");
    // Ready once all five pictures are listed and the same-origin one, index 1, has the size the
    // page gives.
    const auto page = openLoaded(site->url("/mixed.html"), [](const DocumentSnapshot& d) {
        return d.images.size() == 5 && d.images[1].fileSize.has_value();
    });
    // Read first without filling, to prove the other origin's size really is hidden from the page.
    const auto asGiven = *pages.readDocument(page, PictureSizes::AsThePageGives);
    EXPECT_FALSE(asGiven.images[0].fileSize) << "hidden by the other origin";
    // FillUnknown asks only for what is missing: the far and lazy pictures get their servers'
    // sizes, while the missing and inline ones stay unknown.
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
    // The frame exists only after the load event, so every picture has by then loaded or failed.
    state.browserPage = openLoaded(
        site->url(page), [](const DocumentSnapshot& d) { return d.iframeSources.size() == 1; });

    ASSERT_TRUE(showBrowserPageAlbum());
    EXPECT_EQ(shownPage, test::expectedAlbumPage(pictures, "/opt/brisklet"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BrowserPages, PicturesOfALocalPageHaveTheirFilesSizes) {
    // The process id keeps concurrent runs apart; the folder name with a space makes the picture's
    // address a file URL of a path containing one.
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
    // An embed or iframe whose source starts with one of these prefixes gives the rest of its
    // address as a key, kept with its query.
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
        // The page writes the keys into an attribute, where & appears as &amp;.
        const std::string field = "name= \"websites\" value= \"" +
                                  (c.keys == "k1&hl=en,k2" ? "k1&amp;hl=en,k2" : c.keys) + "\"";
        EXPECT_NE(shownPage.find(field), std::string::npos) << c.path;
        EXPECT_NE(shownPage.find("/VideosPage.php?title=\""), std::string::npos);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BrowserPages, AnAddressWithQuotesOrAScriptRunsNoScriptInTheAlbum) {
    // An address of a scheme the browser leaves unencoded keeps its quotes and tags.
    const std::string hostile =
        R"(x-pic:"><script>document.body.appendChild(document.createElement('img'))</script>)";
    // The &#39; references keep the single-quoted attribute from ending early; the browser decodes
    // them, so src is exactly `hostile`.
    site->put("/hostile.html", "text/html",
              R"(<img src='x-pic:"><script>document.body.appendChild()"
              R"(document.createElement(&#39;img&#39;))</script>'>)");
    state.browserPage = openLoaded(site->url("/hostile.html"),
                                   [](const DocumentSnapshot& d) { return d.images.size() == 1; });
    ASSERT_EQ(
        pages.readDocument(*state.browserPage, PictureSizes::AsThePageGives)->images.at(0).src,
        hostile);
    ASSERT_TRUE(showBrowserPageAlbum());
    // The script tag must not appear in the album's text.
    EXPECT_EQ(shownPage.find("<script>"), std::string::npos);

    // The album is then opened in the browser itself: had the script run, it would have appended a
    // second picture.
    const auto file = std::filesystem::temp_directory_path() /
                      ("brisklet-hostile-album-" + std::to_string(getpid()) + ".html");
    std::ofstream(file, std::ios::binary) << shownPage;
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
    // The page is closed after loading, so the album is asked for a target that no longer exists.
    chromium->closePage(page.id);
    state.browserPage = page;
    shownPage = "earlier page";
    EXPECT_FALSE(showBrowserPageAlbum());
    EXPECT_EQ(shownPage, "earlier page");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("could not be read"), std::string::npos);
}

// A remote-debugging endpoint of the test's own on 127.0.0.1, served by this thread's event
// loop, which the program's bounded waits run. It records the first line of every request and
// answers /json/list with `list` and anything else with 404; a silent one accepts connections
// and never answers.
class FakeEndpoint {
public:
    // Never records request lines but sends nothing back, leaving each connection open.
    enum class Answers { Always, Never };

    explicit FakeEndpoint(QByteArray list, Answers answers = Answers::Always)
        : m_list(std::move(list)), m_answers(answers) {
        // The server is the connection's context, so the handler goes away with the server.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { acceptAll(); });
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("the fake endpoint cannot listen");
    }

    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }

    // The request lines received, once `count` of them are in (or all there are after a while).
    const std::vector<std::string>& requestLines(std::size_t count) {
        // Events are processed in 50 ms slices because the server's and sockets' signals are
        // delivered on this thread; the wait stops at 20 seconds even if fewer lines came.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_requestLines.size() < count && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return m_requestLines;
    }

private:
    void acceptAll() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // Each connection gets its own buffer, shared into its handler, so a request head
            // arriving over several reads is gathered in one place.
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QIODevice::readyRead, socket,
                             [this, socket, head] { readRequest(*socket, *head); });
        }
    }

    void readRequest(QTcpSocket& socket, QByteArray& head) {
        // Once a head has been handled, any further bytes on that connection are ignored.
        if (head.contains("\r\n\r\n"))
            return; // one request per connection
        head += socket.readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        // For example a head arriving as "GET /json/list HTTP/1.1\r\nHo" and then "st: x\r\n\r\n"
        // is recorded once, as its first line.
        const QByteArray line = head.left(head.indexOf("\r\n"));
        m_requestLines.push_back(line.toStdString());
        if (m_answers == Answers::Never)
            return;
        // Only this exact line gets the list with 200; every other request, the page paths
        // included, gets 404.
        const bool isList = line == "GET /json/list HTTP/1.1";
        const QByteArray body = isList ? m_list : QByteArray("no such target");
        socket.write(QByteArray(isList ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                     "\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket.disconnectFromHost();
    }

    QByteArray m_list;
    Answers m_answers;
    QTcpServer m_server;
    std::vector<std::string> m_requestLines;
};

struct HostileId {
    const char* name;
    QJsonValue id;
    bool plain; // listed and asked for on its own path, however long
};

void PrintTo(const HostileId& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileTargetIds : public testing::TestWithParam<HostileId> {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

// A target id comes from whatever answers at the endpoint and becomes part of the address
// asked for: it must never reach another path of the endpoint.
TEST_P(HostileTargetIds, NeverChangeThePathAskedFor) {
    // Each row lists its hostile id first and a plain A1 second; a refused id must be left out of
    // the listing.
    const HostileId& hostile = GetParam();
    const std::string hostileUrl = "http://host/hostile.html";
    const QJsonArray list{
        QJsonObject{
            {"id", hostile.id}, {"type", "page"}, {"url", QString::fromStdString(hostileUrl)}},
        QJsonObject{{"id", "A1"}, {"type", "page"}, {"url", "http://host/plain.html"}}};
    FakeEndpoint endpoint(QJsonDocument(list).toJson());
    RemoteBrowserPages pages(endpoint.url());

    const auto targets = pages.targets();

    ASSERT_TRUE(targets.ok()) << targets.error().description;
    // A non-text id, such as the number 7, converts to an empty string here.
    const std::string id = hostile.id.toString().toStdString();
    std::vector<BrowserTarget> expected = {{"A1", "page", "http://host/plain.html"}};
    if (hostile.plain)
        expected.insert(expected.begin(), {id, "page", hostileUrl});
    EXPECT_EQ(*targets, expected);
    std::vector<std::string> expectedLines = {"GET /json/list HTTP/1.1"};
    // Reading a listed target fails against this fake, which answers its path with 404, but its
    // request line must be exactly /devtools/page/ followed by the id.
    for (const auto& target : *targets) {
        EXPECT_FALSE(pages.readDocument(target, PictureSizes::AsThePageGives).ok());
        expectedLines.push_back("GET /devtools/page/" + target.id + " HTTP/1.1");
    }
    // However the program came to hold it, it is refused without asking.
    if (!hostile.plain) {
        // The refused id, handed in directly, is turned down without any request: the final
        // comparison allows no line for it.
        const auto held =
            pages.readDocument({id, "page", hostileUrl}, PictureSizes::AsThePageGives);
        ASSERT_FALSE(held.ok());
        EXPECT_EQ(held.error().description,
                  pageNotReadMessage(hostileUrl, "it has no debugging address."));
    }
    EXPECT_EQ(endpoint.requestLines(expectedLines.size()), expectedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, HostileTargetIds,
    testing::Values(HostileId{"Slash", "A1/../../json/close/A1", false},
                    HostileId{"DotDot", "..", false}, HostileId{"Quotes", "A1\"'", false},
                    HostileId{"QueryAndFragment", "A1?x=1#y", false},
                    HostileId{"PercentEncoded", "%2e%2e%2fjson%2fclose", false},
                    HostileId{"LineBreakAtTheEnd", "A1\n", false},
                    HostileId{"HeaderLines", "A1 HTTP/1.1\r\nHost: elsewhere", false},
                    HostileId{"NonAscii", QStringLiteral("A1\u00e9\uff0f\uff0e\uff0e"), false},
                    HostileId{"Empty", "", false}, HostileId{"NotAText", 7, false},
                    HostileId{"VeryLong", QString(10000, QLatin1Char('a')), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteBrowserEndpoint, OneThatAcceptsAndNeverAnswersEndsInTheMessage) {
    ensureApplication();
    FakeEndpoint silent({}, FakeEndpoint::Answers::Never);
    // Short bounds make the silent endpoint fail both calls quickly instead of blocking the test.
    RemoteBrowserPages pages(silent.url(),
                             {.list = 2000, .connect = 2000, .evaluate = 2000, .fileSizes = 2000});

    const auto targets = pages.targets();
    const auto document =
        pages.readDocument({"A1", "page", "http://host/page.html"}, PictureSizes::AsThePageGives);

    ASSERT_FALSE(targets.ok());
    EXPECT_EQ(targets.error().description, RemoteBrowserPages::noBrowserMessage(silent.url()));
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(
        document.error().description,
        pageNotReadMessage("http://host/page.html", "its debugging connection did not open."));
    // Both reached the endpoint, which only never answered.
    EXPECT_EQ(silent.requestLines(2), (std::vector<std::string>{"GET /json/list HTTP/1.1",
                                                                "GET /devtools/page/A1 HTTP/1.1"}));
}

TEST(RemoteBrowserEndlessScript, APageThatNeverFinishesItsScriptEndsInTheMessage) {
    ensureApplication();
    // A site of its own keeps this test independent of the shared fixture's pages.
    test::LoopbackSite site;
    // A browser of its own: the stuck page keeps its process busy until the browser goes.
    test::HeadlessChromium chromium;
    site.put("/endless.html", "text/html", "<p>Busy for ever</p><script>while (true) {}</script>");
    RemoteBrowserPages pages(QUrl(QString::fromStdString(chromium.endpoint())), {.evaluate = 2000});
    const std::string url = site.url("/endless.html");
    const BrowserTarget page{chromium.openPage(url), "page", url};
    const std::string stuck = pageNotReadMessage(url, "it did not answer in time.");

    // Until the script runs, the page (or the blank one before it) may still be read.
    std::string outcome;
    for (int check = 0; check < kLoadChecks && outcome != stuck; ++check) {
        const auto document = pages.readDocument(page, PictureSizes::AsThePageGives);
        outcome = document ? "read " + document->url : document.error().description;
        if (outcome != stuck)
            QThread::msleep(100);
    }

    EXPECT_EQ(outcome, stuck);
}

} // namespace
