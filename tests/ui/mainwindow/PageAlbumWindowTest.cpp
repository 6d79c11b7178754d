// The main window's page albums against a real browser: headless Chromium with remote
// debugging, pages served on loopback.
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "startup/AppState.h"
#include "support/Controls.h"
#include "support/ExpectedAlbumPage.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/RecordingMessageService.h"
#include "support/WebEngineTestMain.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/PageAlbumFeatures.h"

#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace brisklet;
using brisklet::test::evaluate;
using brisklet::ui::MainWindow;

namespace {

class NoAlbums final : public AlbumChooser {
public:
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        return std::nullopt;
    }
};

class PageAlbumWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid() && m_folder.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The stylesheet as the build lays it out in the program folder.
        std::filesystem::copy_file(std::filesystem::path(BRISKLET_PROGRAM_DIR) / "ps.css",
                                   m_folder.path().toStdString() + "/ps.css");
        m_chromium.emplace();
        UserSettings().setRemoteDebuggingEndpoint(QString::fromStdString(m_chromium->endpoint()));

        // Six pictures, as a user's page might have them.
        const struct {
            std::size_t bytes;
            const char* kilobytes;
        } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}};
        std::string html = "<html><body><h1>Holiday</h1>";
        for (int i = 0; i < 6; ++i) {
            const std::string path = "/holiday/" + std::to_string(i) + ".gif";
            m_site.put(path, "image/gif", test::pictureOfSize(sizes[i % 3].bytes));
            m_pictures.push_back(
                {m_site.url(path), 90 + 20 * i, 100 + 15 * i, sizes[i % 3].kilobytes});
            html += "<img src=\"" + path + "\" width=" + std::to_string(90 + 20 * i) +
                    " height=" + std::to_string(100 + 15 * i) + ">";
        }
        m_site.put("/holiday.html", "text/html", html + "</body></html>");
        m_site.put("/videos.html", "text/html",
                   "<iframe src=\"http://www.youtube.com/embed/k1?rel=0\"></iframe>"
                   "<iframe src=\"http://www.youtube.com/embed/k2\"></iframe>");
        openLoaded(m_site.url("/holiday.html"), 6);
        openLoaded(m_site.url("/videos.html"), 0);
    }

    void init() {
        m_state.emplace();
        m_state->programFolder = m_folder.path().toStdString();
        m_state->albumLog = log();
        m_state->webSiteUrl = "http://127.0.0.1:9/Quillfen";
        m_messages.shown.clear();
        std::filesystem::remove(log());
    }

    void cleanup() {
        m_window.reset();
        m_state.reset();
    }

    void cleanupTestCase() { m_chromium.reset(); }

    void thePageListShowsTheBrowsersPagesWhenTheWindowOpens() {
        openWindow();
        const auto targets =
            RemoteBrowserPages(QUrl(QString::fromStdString(m_chromium->endpoint()))).targets();
        QVERIFY(targets.ok());
        QStringList expected;
        for (const auto& name : pageListNames(*targets))
            expected << QString::fromStdString(name);
        QCOMPARE(pageNames(), expected);
        QVERIFY(pageNames().contains(holidayName()));
        QVERIFY(control<QComboBox>("pageList")->isVisible());
        QVERIFY(m_messages.shown.empty());
    }

    void pickingAPageShowsItsAlbumWithItsStylesheet() {
        openWindow();
        pick(holidayName());
        QVERIFY(m_messages.shown.empty());
        QCOMPARE(m_state->generatedPage,
                 test::expectedAlbumPage(m_pictures, m_state->programFolder.string()));
        QVERIFY(shownPictures() == 6);
        // The stylesheet of the program folder reaches the page: the header bar is grey.
        QCOMPARE(evaluate(pane().page(),
                          "getComputedStyle(document.querySelector('tr.gr')).backgroundColor")
                     .toString(),
                 QStringLiteral("rgb(95, 107, 122)"));
    }

    void pageViewPicksThePageFoundAtOnce() {
        m_state->pageUrl = holidayName().toStdString(); // as the command line cuts it
        ui::findBrowserPage(*m_state, m_messages);
        QVERIFY(m_state->browserPage.has_value());
        openWindow();
        QCOMPARE(control<QComboBox>("pageList")->currentText(), holidayName());
        QVERIFY(shownPictures() == 6);
        QCOMPARE(m_state->generatedPage,
                 test::expectedAlbumPage(m_pictures, m_state->programFolder.string()));
        QVERIFY(m_messages.shown.empty());
    }

    void noBrowserTellsHowToStartOne() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString endpoint = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        UserSettings().setRemoteDebuggingEndpoint(endpoint);
        openWindow();
        QVERIFY2(m_messages.shown.empty(), "opening stays quiet");
        QVERIFY(pageNames().isEmpty());
        QTest::mouseClick(control<QPushButton>("refreshButton"), Qt::LeftButton);
        UserSettings().setRemoteDebuggingEndpoint(QString::fromStdString(m_chromium->endpoint()));
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        QVERIFY(m_messages.shown[0].text.find("--remote-debugging-port=") != std::string::npos);
        QCOMPARE(m_messages.shown[0].title, std::string("Brisklet"));
    }

    void theVideoGalleryOfThePickedPage() {
        openWindow();
        QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        QCOMPARE(m_messages.shown[0].text, std::string("Sorry,Youtube Preview cannot be created."));

        pick(QString::fromStdString(pageNameFromUrl(m_site.url("/videos.html"))));
        QCOMPARE(m_messages.shown.at(1).text, std::string("No Images are found."));
        QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), std::size_t(2));
        QVERIFY(m_state->generatedPage.find("name= \"websites\" value= \"k1?rel=0,k2\"") !=
                std::string::npos);
        QVERIFY(m_state->generatedPage.find("/VideosPage.php?title=\"") != std::string::npos);
    }

    void theAlbumOfAnAddressIsShownAndLoggedOncePerCall() {
        openWindow();
        std::optional<QString> answer = QString::fromStdString(m_site.url("/holiday.html"));
        m_window->setAddressAsker([&answer](QWidget*) { return answer; });
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QVERIFY(m_messages.shown.empty());
        QCOMPARE(m_state->previewMode, std::string("LinkImagePreview"));
        const std::string expected =
            test::expectedAlbumPage(m_pictures, m_state->programFolder.string());
        QCOMPARE(m_state->generatedPage, expected);
        QVERIFY(shownPictures() == 6);
        QCOMPARE(logText(), expected + "\r\n");

        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QCOMPARE(logText(), expected + "\r\n" + expected + "\r\n");
        answer.reset(); // Cancel
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QCOMPARE(logText(), expected + "\r\n" + expected + "\r\n");
        QVERIFY(m_messages.shown.empty());
    }

    void anAddressThatDoesNotLoadIsAMessage() {
        openWindow();
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("127.0.0.1:%1/gone.html").arg(closed.serverPort());
        closed.close();
        m_window->setAddressAsker([&](QWidget*) { return std::optional<QString>(address); });
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        QVERIFY(m_messages.shown[0].text.find("could not be loaded") != std::string::npos);
        QVERIFY(!std::filesystem::exists(log()));
    }

private:
    void openLoaded(const std::string& url, std::size_t pictures) {
        m_chromium->openPage(url);
        RemoteBrowserPages pages(QUrl(QString::fromStdString(m_chromium->endpoint())));
        const bool loaded = QTest::qWaitFor(
            [&] {
                auto targets = pages.targets();
                if (!targets)
                    return false;
                const auto page = findPageNamed(*targets, pageNameFromUrl(url));
                if (!page)
                    return false;
                auto document = pages.readDocument(*page, PictureSizes::AsThePageGives);
                if (!document || document->images.size() != pictures)
                    return false;
                for (const auto& picture : document->images)
                    if (!picture.fileSize)
                        return false;
                return true;
            },
            15000);
        QVERIFY2(loaded, url.c_str());
    }

    void openWindow() {
        m_window =
            std::make_unique<MainWindow>(*m_state, m_messages, m_albums, ui::builtInFeatures());
        m_window->show();
    }

    void pick(const QString& name) {
        auto* list = control<QComboBox>("pageList");
        const int index = list->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // The pictures of the page the preview pane shows once the written album has loaded.
    int shownPictures() {
        if (!QTest::qWaitFor(
                [this] { return pane().url().scheme() != QLatin1String("http") && !pane().busy(); },
                15000))
            return -1;
        return evaluate(pane().page(), "document.images.length").toInt();
    }

    QStringList pageNames() {
        QStringList names;
        auto* list = control<QComboBox>("pageList");
        for (int i = 0; i < list->count(); ++i)
            names << list->itemText(i);
        return names;
    }

    QString holidayName() const {
        return QString::fromStdString(pageNameFromUrl(m_site.url("/holiday.html")));
    }

    std::filesystem::path log() const {
        return std::filesystem::path(m_folder.path().toStdString()) / "Show image log.txt";
    }

    std::string logText() const {
        std::ifstream file(log(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    template <typename Widget> Widget* control(const char* name) {
        return test::control<Widget>(*m_window, name);
    }

    webengine::BrowserPane& pane() { return m_window->previewPane(); }

    QTemporaryDir m_config;
    QTemporaryDir m_folder;
    std::optional<test::HeadlessChromium> m_chromium;
    test::LoopbackSite m_site;
    std::vector<test::ExpectedPicture> m_pictures;
    std::optional<AppState> m_state;
    test::RecordingMessageService m_messages;
    NoAlbums m_albums;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

BRISKLET_WEBENGINE_TEST_MAIN(PageAlbumWindowTest)
#include "PageAlbumWindowTest.moc"
