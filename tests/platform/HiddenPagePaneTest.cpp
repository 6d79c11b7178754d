/*
 * Runs the album path end to end against a local web server. HiddenPagePane loads a page.
 * album::CreateUrlImagePreview turns the loaded document into an album page, stores it in
 * AppState's gGeneratedHtml and appends it to "Show image log.txt" in the program folder. Failures
 * appear as messages in a RecordingMessageService. The application object, the server and the pane
 * are shared by the whole suite. Each test gets a fresh temporary program folder, which is removed
 * when the test ends.
 */
#include "platform/HiddenPagePane.h"

#include "album/ImagePreview.h"
#include "startup/AppState.h"
#include "support/ExpectedAlbumPage.h"
#include "support/LoopbackSite.h"
#include "support/RecordingMessageService.h"

#include <QGuiApplication>
#include <QTcpServer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace brisklet;

namespace {

class LinkedPageAlbum : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "HiddenPagePaneTest";
        static char* argv[] = {name, nullptr};
        // Only one application object may exist per process, so an existing one is reused.
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        site = std::make_unique<test::LoopbackSite>();
        pane = std::make_unique<HiddenPagePane>();
    }
    static void TearDownTestSuite() {
        pane.reset();
        site.reset();
    }

    LinkedPageAlbum() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brisklet-linked-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer it is given, which is why the string's own
        // data is passed.
        state.programFolder = mkdtemp(pattern.data());
    }
    ~LinkedPageAlbum() override { std::filesystem::remove_all(state.programFolder); }

    std::string log() const {
        // The log is read in binary mode so the "\r\n" separators are compared exactly as written.
        std::ifstream file(state.programFolder / "Show image log.txt", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool createFor(const std::string& pageUrl) {
        // gPageUrl is set first and the load then uses linkedPageAddress of that same value, so
        // the stored and loaded addresses agree.
        state.gPageUrl = pageUrl;
        return album::CreateUrlImagePreview(
            state, pane->loadDocument(linkedPageAddress(state.gPageUrl)), messages);
    }

    static inline std::unique_ptr<test::LoopbackSite> site;
    static inline std::unique_ptr<HiddenPagePane> pane;
    AppState state;
    test::RecordingMessageService messages;
};

TEST_F(LinkedPageAlbum, NinePicturesGiveTheDocumentedPageAndOneLogEntryPerCall) {
    const struct {
        std::size_t bytes;
        const char* kilobytes;
    } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}};
    std::vector<test::ExpectedPicture> pictures;
    std::string html = "<html><body>";
    for (int i = 0; i < 9; ++i) {
        const std::string path = "/linked/" + std::to_string(i) + ".gif";
        site->put(path, "image/gif", test::pictureOfSize(sizes[i % 3].bytes));
        // Picture i is drawn at 100+10i by 90+10i and cycles through the three sizes. For example,
        // i=4 is 140×130 at 1536 bytes, shown as "1.5".
        pictures.push_back({site->url(path), 100 + 10 * i, 90 + 10 * i, sizes[i % 3].kilobytes});
        html += "<img src=\"" + path + "\" width=" + std::to_string(100 + 10 * i) +
                " height=" + std::to_string(90 + 10 * i) + ">";
    }
    site->put("/linked.html", "text/html", html + "</body></html>");
    // As the page-view command line leaves it: without its scheme.
    const std::string pageUrl = site->url("/linked.html").substr(7);

    ASSERT_TRUE(createFor(pageUrl)) << (messages.shown.empty() ? "" : messages.shown[0].text);
    const std::string expected = test::expectedAlbumPage(pictures, state.programFolder.string());
    EXPECT_EQ(state.gGeneratedHtml, expected);
    EXPECT_EQ(log(), expected + "\r\n");
    // A second call appends the same page again, so the log holds one entry per successful call.
    ASSERT_TRUE(createFor(pageUrl));
    EXPECT_EQ(log(), expected + "\r\n" + expected + "\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LinkedPageAlbum, APageThatDoesNotLoadIsAMessageAndNoLogEntry) {
    // Listening and then closing yields a local port with nothing behind it, so the load is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const std::string pageUrl = "127.0.0.1:" + std::to_string(closed.serverPort()) + "/gone.html";
    closed.close();
    state.gGeneratedHtml = "earlier page";
    EXPECT_FALSE(createFor(pageUrl));
    // A failed load leaves the earlier generated page untouched.
    EXPECT_EQ(state.gGeneratedHtml, "earlier page");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("could not be loaded"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(state.programFolder / "Show image log.txt"));

    // This page loads but has no pictures. The result is a second message and still no log file.
    site->put("/empty.html", "text/html", "<p>no pictures here");
    EXPECT_FALSE(createFor(site->url("/empty.html")));
    EXPECT_EQ(messages.shown.at(1).text, "No Images are found.");
    EXPECT_FALSE(std::filesystem::exists(state.programFolder / "Show image log.txt"));
}

// Schemeless addresses get http, an existing scheme is kept, and an existing file's path without
// its root maps to that file's local URL.
TEST(LinkedPageAddress, RestoresWhatTheCommandLineCut) {
    EXPECT_EQ(linkedPageAddress("host/dir/page.html").toString(),
              QStringLiteral("http://host/dir/page.html"));
    EXPECT_EQ(linkedPageAddress("https://host/a.html").toString(),
              QStringLiteral("https://host/a.html"));
    const auto folder = std::filesystem::temp_directory_path();
    const auto file = folder / "brisklet-linked-address.html";
    std::ofstream(file) << "<p>";
    EXPECT_EQ(linkedPageAddress(file.relative_path().string()),
              QUrl::fromLocalFile(QString::fromStdString(file.string())));
    std::filesystem::remove(file);
}

} // namespace
