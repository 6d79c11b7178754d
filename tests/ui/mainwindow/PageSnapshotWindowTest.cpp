// The page view from the browser extension: the main window opens on the album of the page
// the extension read, with no browser answering at the remote-debugging endpoint.
#include "PageWindowFixture.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/webengine/BrowserPane.h"
#include "startup/AppState.h"
#include "startup/PageSnapshotFile.h"
#include "support/Controls.h"
#include "support/ExpectedAlbumPage.h"
#include "support/LoopbackSite.h"
#include "support/WebEngineTestMain.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/picturepicker/HarvestModel.h"
#include "ui/picturepicker/PicturePickerWindow.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace brisklet;
using brisklet::test::evaluate;
using brisklet::ui::MainWindow;

namespace {

struct SnapshotPicture {
    std::string src;
    int width = 0;
    int height = 0;
    std::optional<int> fileSize;
};

// A snapshot as the document snapshot script gives it, with `candidates` when given.
QByteArray snapshotOf(const std::string& url, const std::vector<SnapshotPicture>& pictures,
                      const QJsonArray& candidates = {}) {
    QJsonArray images;
    for (const auto& picture : pictures)
        images.append(QJsonObject{
            {"src", QString::fromStdString(picture.src)},
            {"width", picture.width},
            {"height", picture.height},
            {"failed", false},
            {"fileSize", picture.fileSize ? QJsonValue(*picture.fileSize) : QJsonValue()}});
    QJsonObject snapshot{{"url", QString::fromStdString(url)},
                         {"images", images},
                         {"allLength", 40},
                         {"embedSources", QJsonArray()},
                         {"iframeSources", QJsonArray()}};
    if (!candidates.isEmpty())
        snapshot.insert("candidates", candidates);
    return QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
}

class PageSnapshotWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_fixture.emplace();
        // No browser answers remote debugging: the endpoint is a port nobody listens on.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        m_endpoint = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        m_fixture->useEndpoint(m_endpoint);

        // Six pictures, as a user's page might have them; their sizes come with the snapshot.
        const struct {
            int bytes;
            const char* kilobytes;
        } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}};
        for (int i = 0; i < 6; ++i) {
            const std::string path = "/holiday/" + std::to_string(i) + ".gif";
            m_site.put(path, "image/gif", test::pictureOfSize(sizes[i % 3].bytes));
            m_pictures.push_back({m_site.url(path), 90 + 20 * i, 100 + 15 * i, sizes[i % 3].bytes});
            m_expected.push_back(
                {m_site.url(path), 90 + 20 * i, 100 + 15 * i, sizes[i % 3].kilobytes});
        }
    }

    void init() {
        m_fixture->beginRun();
        state().pageUrl = pageUrl().substr(std::string("http://").size());
    }

    void cleanup() { m_fixture->endRun(); }

    void cleanupTestCase() { m_fixture.reset(); }

    // The file the host wrote is taken, and the window opens on its album at once, exactly as
    // the album of a page picked in the page list.
    void theWindowOpensOnTheAlbumOfTheFile() {
        const std::filesystem::path file = m_fixture->programFolder() / "snapshot.json";
        std::ofstream(file, std::ios::binary) << snapshotOf(pageUrl(), m_pictures).toStdString();
        std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
        auto taken = takePageSnapshotFile(file);
        QVERIFY(taken.ok());
        state().pageSnapshot = std::move(*taken);

        MainWindow& window = m_fixture->openWindow();
        QCOMPARE(m_fixture->pages().last(),
                 test::expectedAlbumPage(m_expected, m_fixture->programFolder().string()));
        QCOMPARE(shownPictures(window), 6);
        QTRY_VERIFY(test::control<QToolButton>(window, "downloadButton")->isEnabled());
        QVERIFY(test::control<QToolButton>(window, "slideShowButton")->isEnabled());
        QCOMPARE(test::control<QComboBox>(window, "pageList")->count(), 0);
        QVERIFY2(messages().shown.empty(),
                 messages().shown.empty() ? "" : messages().shown[0].text.c_str());
        QVERIFY(!std::filesystem::exists(file));
        QVERIFY(!std::filesystem::exists(state().albumLog));
    }

    // As the program runs it, "Pick Pictures..." lists the pictures the extension found on the
    // page, and nothing asks the endpoint, where no browser answers, for the page.
    void pickPicturesTakesThePageTheExtensionRead() {
        QJsonArray candidates;
        for (const auto& picture : m_pictures)
            candidates.append(QJsonObject{{"src", QString::fromStdString(picture.src)},
                                          {"kind", "page"},
                                          {"width", picture.width},
                                          {"height", picture.height},
                                          {"naturalWidth", picture.width},
                                          {"naturalHeight", picture.height},
                                          {"fileSize", QJsonValue()}});
        candidates.append(QJsonObject{{"src", QString::fromStdString(m_site.url("/large.jpg"))},
                                      {"kind", "link"},
                                      {"width", 0},
                                      {"height", 0},
                                      {"naturalWidth", QJsonValue()},
                                      {"naturalHeight", QJsonValue()},
                                      {"fileSize", QJsonValue()}});
        state().pageSnapshot = snapshotOf(pageUrl(), m_pictures, candidates).toStdString();

        runWindowAndAct([&](MainWindow& window) {
            QTRY_VERIFY(test::control<QToolButton>(window, "downloadButton")->isEnabled());
            test::control<QToolButton>(window, "pickPicturesButton")->click();
            auto* picker = window.findChild<ui::PicturePickerWindow*>();
            QVERIFY(picker != nullptr);
            QTRY_VERIFY(picker->isVisible());
            QCOMPARE(picker->model().rowCount(), 7);
        });
        QVERIFY2(messages().shown.empty(),
                 messages().shown.empty() ? "" : messages().shown[0].text.c_str());
    }

    // Addresses of a page can hold anything; the album shows each as it was, runs nothing and
    // gains no element.
    void hostileAddressesStandInTheAlbumAsTheyWere() {
        const std::vector<std::string> addresses = {
            "http://127.0.0.1:9/a\"b.gif\" onerror=\"document.title='run'",
            "http://127.0.0.1:9/<script>document.title='run'</script>.gif",
            "javascript:document.title='run'", "http://127.0.0.1:9/a\nb\r.gif",
            "'><img src=x onerror=document.title='run'>"};
        std::vector<SnapshotPicture> pictures;
        for (const auto& address : addresses)
            pictures.push_back({address, 10, 10, 100});
        state().pageSnapshot = snapshotOf(pageUrl(), pictures).toStdString();

        runWindowAndAct([&](MainWindow& window) {
            QCOMPARE(shownPictures(window), int(addresses.size()));
            QWebEnginePage* page = previewPane(window).page();
            const auto shown = evaluate(page, "JSON.stringify(Array.from(document.images, "
                                              "i => i.getAttribute('src')))")
                                   .toString();
            // HTML reads a carriage return as a line feed (and addresses drop both when loaded).
            QJsonArray expected;
            for (const auto& address : addresses)
                expected.append(QString::fromStdString(address).replace('\r', '\n'));
            QCOMPARE(QJsonDocument::fromJson(shown.toUtf8()).array(), expected);
            QCOMPARE(
                evaluate(page, "document.querySelectorAll('script, [onerror]').length").toInt(), 0);
            QVERIFY(evaluate(page, "document.title").toString() != QStringLiteral("run"));
        });
        QVERIFY(messages().shown.empty());
    }

    void aSnapshotOfTwentyThousandPictures() {
        const std::vector<SnapshotPicture> pictures(20'000, {m_pictures[0].src, 30, 20, 2048});
        state().pageSnapshot = snapshotOf(pageUrl(), pictures).toStdString();
        QCOMPARE(shownPictures(m_fixture->openWindow()), 20'000);
        QVERIFY(m_fixture->pages().last().find("Showing 20000 results.") != std::string::npos);
        QVERIFY(messages().shown.empty());
    }

    // As for a page picked in the list: a page without pictures, or one whose snapshot cannot
    // be read, is one message and no album.
    void aPageWithoutAlbumIsOneMessage_data() {
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pictures") << snapshotOf(pageUrl(), {}) << "No Images are found.";
        QTest::newRow("not a snapshot")
            << QByteArray(R"({"url":"x"})")
            << "The page's document cannot be read: no picture collection.";
    }

    void aPageWithoutAlbumIsOneMessage() {
        QFETCH(QByteArray, snapshot);
        QFETCH(QString, message);
        state().pageSnapshot = snapshot.toStdString();
        m_fixture->openWindow();
        QCOMPARE(messages().shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages().shown[0].text), message);
        QCOMPARE(messages().shown[0].title, std::string("Brisklet"));
        QVERIFY(m_fixture->pages().shown().empty());
    }

    // Without the extension's snapshot and with no browser at the endpoint, the message tells
    // both ways to the page's album: the extension first, then remote debugging.
    void withNeitherTheMessageSaysBothWays() {
        runWindowAndAct([](MainWindow&) {});
        QCOMPARE(messages().shown.size(), std::size_t(1));
        const std::string text = messages().shown[0].text;
        QCOMPARE(text, RemoteBrowserPages::noBrowserMessage(QUrl(m_endpoint)));
        const auto extension = text.find("choose \"Show page images in Brisklet\"");
        const auto debugging = text.find("--remote-debugging-port=");
        QVERIFY(text.starts_with("No web browser answers at " + m_endpoint.toStdString()));
        QVERIFY(extension != std::string::npos && debugging != std::string::npos);
        QVERIFY(extension < debugging);
        QCOMPARE(messages().shown[0].title, std::string("Brisklet"));
    }

private:
    std::string pageUrl() const { return m_site.url("/holiday.html"); }

    AppState& state() { return m_fixture->state(); }

    test::RecordingMessageService& messages() { return m_fixture->messages(); }

    static webengine::BrowserPane& previewPane(MainWindow& window) {
        return *test::control<webengine::BrowserPane>(window, "previewPane");
    }

    // The pictures of the page the preview pane shows once the written album has loaded.
    static int shownPictures(MainWindow& window) {
        webengine::BrowserPane& pane = previewPane(window);
        if (!QTest::qWaitFor(
                [&] { return pane.url().scheme() != QLatin1String("http") && !pane.busy(); },
                60000))
            return -1;
        return evaluate(pane.page(), "document.images.length").toInt();
    }

    // Runs the window as the program does, acts on it once it is shown, then closes it.
    void runWindowAndAct(const std::function<void(MainWindow&)>& act) {
        QCOMPARE(m_fixture->runWindowAndAct([&act](MainWindow& window) {
            act(window);
            window.close();
        }),
                 0);
    }

    std::optional<test::PageWindowFixture> m_fixture;
    QString m_endpoint;
    test::LoopbackSite m_site;
    std::vector<SnapshotPicture> m_pictures;
    std::vector<test::ExpectedPicture> m_expected;
};

} // namespace

BRISKLET_WEBENGINE_TEST_MAIN(PageSnapshotWindowTest)
#include "PageSnapshotWindowTest.moc"
