// The main window's page albums against a real browser: headless Chromium with remote
// debugging, pages served on loopback.
#include "PageWindowFixture.h"
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "startup/AppState.h"
#include "support/Controls.h"
#include "support/ExpectedAlbumPage.h"
#include "support/LoopbackSite.h"
#include "support/TestGallerySite.h"
#include "support/WebEngineTestMain.h"
#include "ui/downloads/PickFolder.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/PageAlbumFeatures.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace brisklet;
using brisklet::test::evaluate;
using brisklet::test::PageWindowFixture;
using brisklet::ui::MainWindow;
using brisklet::ui::MainWindowServices;

namespace {

// Qt Test class that drives one headless Chromium for the whole test case. initTestCase serves the
// pages and opens them in that browser. Each test function then opens a fresh main window through
// the fixture, inside the run that init begins and cleanup ends. The private helpers read the
// window's controls, the preview pane and the album log.
class PageAlbumWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_gallerySite.start()); // before the settings folder of this test is chosen
        // The fixture is emplaced only once the gallery site is up, and it is reset in
        // cleanupTestCase, so it lasts across every test function.
        m_fixture.emplace();
        // Kept as a pointer to the browser the fixture started; it is used only while m_fixture
        // holds that browser.
        m_chromium = &m_fixture->startBrowser();

        // Six pictures, as a user's page might have them.
        const struct {
            // Each entry pairs a byte count with the kilobyte text the album is expected to show
            // for it: 2048 gives "2", 1536 gives "1.5" and 1000 gives "0.98", matching a division
            // by 1024 rounded to two places.
            std::size_t bytes;
            const char* kilobytes;
        } sizes[] = {{2048, "2"}, {1536, "1.5"}, {1000, "0.98"}};
        std::string html = "<html><body><h1>Holiday</h1>";
        // Picture i takes size i % 3, width 90 + 20i and height 100 + 15i, so picture 5 is 190 by
        // 175 at "0.98". The same numbers go into the served HTML and into m_pictures, which
        // expectedAlbumPage is later built from.
        for (int i = 0; i < 6; ++i) {
            const std::string path = "/holiday/" + std::to_string(i) + ".gif";
            m_site.put(path, "image/gif", test::pictureOfSize(sizes[i % 3].bytes));
            m_pictures.push_back(
                {m_site.url(path), 90 + 20 * i, 100 + 15 * i, sizes[i % 3].kilobytes});
            html += "<img src=\"" + path + "\" width=" + std::to_string(90 + 20 * i) +
                    " height=" + std::to_string(100 + 15 * i) + ">";
        }
        // The page is served only after all six pictures exist, so every img it names resolves.
        m_site.put("/holiday.html", "text/html", html + "</body></html>");
        // A page that shows one of its pictures twice.
        std::string twice = "<html><body>";
        // Four img elements but only three distinct addresses, because a.gif repeats. The page
        // document therefore has 4 pictures, while download and slide show later act on 3.
        for (const char* name : {"a", "b", "a", "c"}) {
            const std::string path = std::string("/twice/") + name + ".gif";
            m_site.put(path, "image/gif", test::pictureOfSize(1024));
            twice += "<img src=\"" + path + "\" width=60 height=40>";
        }
        m_site.put("/twice.html", "text/html", twice + "</body></html>");
        // Two YouTube embeds and no img, so this page opens with 0 pictures. Its keys "k1?rel=0"
        // and "k2" later appear in the video gallery form.
        m_site.put("/videos.html", "text/html",
                   "<iframe src=\"http://www.youtube.com/embed/k1?rel=0\"></iframe>"
                   "<iframe src=\"http://www.youtube.com/embed/k2\"></iframe>");
        // Each call blocks until the browser reports the page with exactly that many pictures,
        // each with a known file size, so no test sees a half-loaded page.
        openLoaded(m_site.url("/holiday.html"), 6);
        openLoaded(m_site.url("/videos.html"), 0);
        openLoaded(m_site.url("/twice.html"), 4);
    }

    // The window, state and messages that the helpers reach belong to the run begun here.
    void init() { m_fixture->beginRun(); }

    void cleanup() {
        m_fixture->endRun();
        // Clears any folder answer a download test set and did not use, so a later test's folder
        // picker is not answered by it.
        setNextPickedFolder(std::nullopt);
    }

    // The browser pointer came from the fixture and is not touched after this.
    void cleanupTestCase() { m_fixture.reset(); }

    void thePageListShowsTheBrowsersPagesWhenTheWindowOpens() {
        openWindow();
        // The targets are read straight from the debugging endpoint, which gives the browser's own
        // page order independently of the window's list.
        const auto targets =
            RemoteBrowserPages(QUrl(QString::fromStdString(m_chromium->endpoint()))).targets();
        QVERIFY(targets.ok());
        // The names as the list shows them: "http://" dropped, other schemes kept; in the
        // browser's own order of its pages.
        const QString site = QString::fromStdString(m_site.url("")).mid(int(strlen("http://")));
        const QMap<std::string, QString> shownName = {
            {"about:blank", "about:blank"},
            {m_site.url("/holiday.html"), site + "/holiday.html"},
            {m_site.url("/videos.html"), site + "/videos.html"},
            {m_site.url("/twice.html"), site + "/twice.html"}};
        QStringList expected;
        // Only targets of type "page" count. An unknown address maps to "(unexpected page)", so a
        // stray tab makes the comparison fail rather than pass silently.
        for (const auto& target : *targets) {
            if (target.type == "page")
                expected << shownName.value(target.url, "(unexpected page)");
        }
        // about:blank plus the three served pages.
        QCOMPARE(expected.size(), 4);
        QCOMPARE(pageNames(), expected);
        QVERIFY(pageNames().contains(holidayName()));
        QVERIFY(control<QComboBox>("pageList")->isVisible());
        QVERIFY(messages().shown.empty());
    }

    void pickingAPageShowsItsAlbumWithItsStylesheet() {
        openWindow();
        pick(holidayName());
        QVERIFY(messages().shown.empty());
        // The written album must equal, byte for byte, the page built from m_pictures and the
        // program folder. The program folder matters here because the stylesheet comes from it.
        QCOMPARE(lastPage(), test::expectedAlbumPage(m_pictures, programFolder()));
        // shownPictures returns -1 when the pane never settles, so a timeout also fails here.
        QVERIFY(shownPictures() == 6);
        // The stylesheet of the program folder reaches the page: the header bar is grey.
        QCOMPARE(evaluate(pane().page(),
                          "getComputedStyle(document.querySelector('tr.gr')).backgroundColor")
                     .toString(),
                 QStringLiteral("rgb(95, 107, 122)"));
    }

    void pageViewPicksThePageFoundAtOnce() {
        // Set without the scheme, in the same form holidayName produces.
        state().pageUrl = holidayName().toStdString(); // as the command line cuts it
        // The lookup runs before the window opens, so the window must start on state().browserPage
        // without any pick.
        ui::findBrowserPage(state(), messages());
        QVERIFY(state().browserPage.has_value());
        openWindow();
        QCOMPARE(control<QComboBox>("pageList")->currentText(), holidayName());
        QVERIFY(shownPictures() == 6);
        QCOMPARE(lastPage(), test::expectedAlbumPage(m_pictures, programFolder()));
        QVERIFY(messages().shown.empty());
    }

    // A browser answers but shows no such page: the page view says so, and both ways to the
    // page's album.
    void pageViewOfAPageNotOpenSaysBothWays() {
        // A path that was never served and never opened in the browser.
        state().pageUrl = pageNameFromUrl(m_site.url("/not-open.html"));
        ui::findBrowserPage(state(), messages());
        QVERIFY(!state().browserPage.has_value());
        QCOMPARE(messages().shown.size(), std::size_t(1));
        QCOMPARE(messages().shown[0].title, std::string("Brisklet"));
        const std::string& text = messages().shown[0].text;
        // The text must begin with the apology, the browser's endpoint and the page name exactly
        // in this form.
        QVERIFY2(text.starts_with("Sorry,Image Preview cannot be created.\n\nNo page open in the "
                                  "web browser at " +
                                  m_chromium->endpoint() + " shows " + state().pageUrl + "."),
                 text.c_str());
        const auto extension = text.find("choose \"Show page images in Brisklet\"");
        const auto browser = text.find("open the page in the browser");
        QVERIFY(extension != std::string::npos && browser != std::string::npos);
        // The extension way must be named before the browser way.
        QVERIFY(extension < browser);
    }

    void noBrowserTellsHowToStartOne() {
        // Listening and then closing frees a loopback port that nothing answers, so connections to
        // this endpoint are refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString endpoint = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        // Stored before openWindow so the window reads this endpoint.
        UserSettings().setRemoteDebuggingEndpoint(endpoint);
        openWindow();
        QVERIFY2(messages().shown.empty(), "opening stays quiet");
        QVERIFY(pageNames().isEmpty());
        QTest::mouseClick(control<QPushButton>("refreshButton"), Qt::LeftButton);
        QCOMPARE(messages().shown.size(), std::size_t(1));
        // The one message tells how to start a browser with remote debugging.
        QVERIFY(messages().shown[0].text.find("--remote-debugging-port=") != std::string::npos);
        QCOMPARE(messages().shown[0].title, std::string("Brisklet"));
    }

    void theVideoGalleryOfThePickedPage() {
        openWindow();
        // No page is picked yet, so the click is refused with one message.
        QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        QCOMPARE(messages().shown.size(), std::size_t(1));
        QCOMPARE(messages().shown[0].text, std::string("Sorry,Youtube Preview cannot be created."));

        pick(QString::fromStdString(pageNameFromUrl(m_site.url("/videos.html"))));
        // Picking the video page adds "No Images are found." as the second message.
        QCOMPARE(messages().shown.at(1).text, std::string("No Images are found."));
        QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        // The gallery click adds no message. The written page joins both keys with a comma, in
        // page order.
        QCOMPARE(messages().shown.size(), std::size_t(2));
        QVERIFY(lastPage().find("name= \"websites\" value= \"k1?rel=0,k2\"") != std::string::npos);
        QVERIFY(lastPage().find("/VideosPage.php?title=\"") != std::string::npos);
    }

    void theAlbumOfAnAddressIsShownAndLoggedOncePerCall() {
        // The lambda captures answer by reference, so the reset further down makes the next ask
        // look cancelled.
        std::optional<QString> answer = QString::fromStdString(m_site.url("/holiday.html"));
        MainWindowServices services;
        services.askAddress = [&answer](QWidget*) { return answer; };
        openWindow(services);
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QVERIFY(messages().shown.empty());
        const std::string expected = test::expectedAlbumPage(m_pictures, programFolder());
        // The album of an address loads asynchronously, hence the wait of up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(lastPage(), expected, 30000);
        // The page came in the linked-page way, loaded out of sight.
        QCOMPARE(control<webengine::BrowserPane>("pageLoaderPane")->url(), QUrl(*answer));
        QVERIFY(shownPictures() == 6);
        // Each successful call appends one album followed by CRLF.
        QCOMPARE(logText(), expected + "\r\n");

        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        // A second call appends a second copy of the same album.
        QTRY_COMPARE_WITH_TIMEOUT(logText(), expected + "\r\n" + expected + "\r\n", 30000);
        answer.reset(); // Cancel
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        // Cancel leaves the log as it was and shows no message.
        QCOMPARE(logText(), expected + "\r\n" + expected + "\r\n");
        QVERIFY(messages().shown.empty());
    }

    void anAddressThatDoesNotLoadIsAMessage() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The address has no scheme and points at a closed port, so its load fails.
        const QString address = QStringLiteral("127.0.0.1:%1/gone.html").arg(closed.serverPort());
        closed.close();
        MainWindowServices services;
        services.askAddress = [&](QWidget*) { return std::optional<QString>(address); };
        openWindow(services);
        QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().shown.size(), std::size_t(1), 30000);
        QVERIFY(messages().shown[0].text.find("could not be loaded") != std::string::npos);
        // A failed load writes no log file at all.
        QVERIFY(!std::filesystem::exists(log()));
    }

    // However the album of a page came into the preview pane, "Download Images" and "Create
    // Slide Show" work on each of its pictures once, in the album's order.
    void pageButtonsActOnEachPictureOfAPageAlbumOnce_data() {
        QTest::addColumn<QString>("how");
        // Each row names a way the twice page reaches the preview pane; the test switches on this
        // text.
        QTest::newRow("page list, from Winner") << "pick";
        QTest::newRow("page list, over an album gallery") << "pick over gallery";
        QTest::newRow("page view") << "page view";
        QTest::newRow("Album of Address...") << "address";
    }

    void pageButtonsActOnEachPictureOfAPageAlbumOnce() {
        QFETCH(QString, how);
        // The distinct addresses in first-seen order; the repeated a.gif counts once.
        const std::vector<std::string> pictures = {
            m_site.url("/twice/a.gif"), m_site.url("/twice/b.gif"), m_site.url("/twice/c.gif")};
        // Set before the window opens, so the album gallery of the "pick over gallery" row comes
        // from the test's gallery site.
        useGallerySite();
        // The page view row looks the page up before the window opens, as the command line would.
        if (how == "page view") {
            state().pageUrl = twiceName().toStdString();
            ui::findBrowserPage(state(), messages());
        }
        MainWindowServices services;
        // With requestPause at zero, no step of the run waits on it.
        services.requestPause = std::chrono::milliseconds(0);
        services.askAddress = [this](QWidget*) {
            return std::optional<QString>(QString::fromStdString(m_site.url("/twice.html")));
        };
        openWindow(services);
        if (how == "pick over gallery") {
            QTest::mouseClick(control<QRadioButton>("albumOption"), Qt::LeftButton);
            // The album gallery and its enabled buttons must be in place before the page album
            // replaces it.
            QVERIFY(waitForGallery("/ImagesPage.php"));
            QTRY_VERIFY(pageButtonsEnabled());
        }
        if (how.startsWith("pick"))
            pick(twiceName());
        if (how == "address")
            QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        // The pane shows all four img elements, the repeat included.
        QTRY_COMPARE_WITH_TIMEOUT(shownPictures(), 4, 30000);
        QTRY_VERIFY(pageButtonsEnabled());

        QTemporaryDir folder;
        // The next folder picker returns this temporary folder; cleanup clears the answer if it
        // goes unused.
        setNextPickedFolder(folder.path());
        QTest::mouseClick(control<QToolButton>("downloadButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(messages().shown.size(), std::size_t(1), 30000);
        // Three downloads, not four, with the title "Orvetta" the code shows.
        QCOMPARE(messages().shown[0], (Message{"3 Image(s) are downloaded successfully.", "Orvetta",
                                               MessageIcon::Exclamation, MessageButtons::Ok}));
        // Exactly three files, sorted by name. Hidden files are listed too, so any extra file
        // fails the check.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"a.gif", "b.gif", "c.gif"}));

        QTest::mouseClick(control<QToolButton>("slideShowButton"), Qt::LeftButton);
        // Each slide's first field is its address; the order must be a, b, c.
        QTRY_COMPARE_WITH_TIMEOUT(slideAddresses(), pictures, 30000);
        // The slide show adds no message to the download's one.
        QCOMPARE(messages().shown.size(), std::size_t(1));
    }

    // Over anything but an album the page buttons are off, even when an album was shown
    // before: a page without pictures leaves the gallery as it was, a video gallery replaces it.
    void aVideoGalleryTurnsThePageButtonsOff() {
        useGallerySite();
        MainWindowServices services;
        services.requestPause = std::chrono::milliseconds(0);
        openWindow(services);
        QTest::mouseClick(control<QRadioButton>("albumOption"), Qt::LeftButton);
        QVERIFY(waitForGallery("/ImagesPage.php"));
        QTRY_VERIFY(pageButtonsEnabled());
        // A page without pictures gives one message and leaves the album gallery, so the buttons
        // stay on.
        pick(QString::fromStdString(pageNameFromUrl(m_site.url("/videos.html"))));
        QCOMPARE(messages().shown.size(), std::size_t(1));
        QCOMPARE(messages().shown[0].text, std::string("No Images are found."));
        QVERIFY(pageButtonsEnabled());

        QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        // Checked at once after the click and again once the video gallery has loaded; both times
        // the buttons must be off.
        QVERIFY(!pageButtonsEnabled());
        QVERIFY(waitForGallery("/VideosPage.php"));
        QVERIFY(!pageButtonsEnabled());
        QCOMPARE(messages().shown.size(), std::size_t(1));
    }

    // Close, Esc or the close box while "Album of Address..." waits for a page that does not
    // come: the run ends at once, and nothing is shown or logged afterwards.
    void closingWhileAnAddressLoadsEndsTheRunAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Close") << "close";
        QTest::newRow("close box") << "close box";
    }

    void closingWhileAnAddressLoadsEndsTheRunAtOnce() {
        QFETCH(QString, how);
        QTcpServer silent; // takes the connection and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString address =
            QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.serverPort());
        QElapsedTimer sinceClosed;
        MainWindowServices services;
        services.askAddress = [&](QWidget*) { return std::optional<QString>(address); };
        // Runs the window as the program does and returns its exit status. The act clicks the
        // address button, and a timer set before that click closes the window one second later,
        // while the silent server holds the load.
        const int status = m_fixture->runWindowAndAct(
            [&](MainWindow& window) {
                QTimer::singleShot(1000, this, [&] {
                    // The window is fetched again inside the timer, and it must still be shown at
                    // that moment.
                    MainWindow* window = PageWindowFixture::shownWindow();
                    QVERIFY(window != nullptr);
                    // The clock starts just before the close, so elapsed measures only the
                    // shutdown.
                    sinceClosed.start();
                    // Esc is sent to a child button of the window.
                    if (how == "esc")
                        QTest::keyClick(window->findChild<QWidget*>("tutorialButton"),
                                        Qt::Key_Escape);
                    else if (how == "close")
                        QTest::mouseClick(window->findChild<QToolButton*>("closeButton"),
                                          Qt::LeftButton);
                    else
                        window->close();
                });
                QTest::mouseClick(window.findChild<QPushButton*>("addressAlbumButton"),
                                  Qt::LeftButton);
            },
            services);
        QCOMPARE(status, 0);
        QVERIFY(sinceClosed.isValid());
        // The run must end within 3 s even though the server never answers.
        QVERIFY2(sinceClosed.elapsed() < 3000, qPrintable(QString::number(sinceClosed.elapsed())));
        // Another half second lets late events fire; none may bring back a window, a message or a
        // log.
        QTest::qWait(500);
        QVERIFY(PageWindowFixture::shownWindow() == nullptr);
        QVERIFY(messages().shown.empty());
        QVERIFY(!std::filesystem::exists(log()));
    }

    // Closing while a command waits for the browser (here a debugging endpoint that takes the
    // connection and never answers) ends the run at once, without the message the wait would
    // have ended in.
    void closingWhileTheBrowserDoesNotAnswerEndsTheRunAtOnce() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QElapsedTimer sinceClosed;
        const int status = m_fixture->runWindowAndAct([&](MainWindow& window) {
            // The endpoint is set inside the act, after the window opened, so only the refresh
            // click meets the silent server.
            UserSettings().setRemoteDebuggingEndpoint(
                QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
            QTimer::singleShot(500, this, [&] {
                sinceClosed.start();
                PageWindowFixture::shownWindow()->close();
            });
            QTest::mouseClick(window.findChild<QPushButton*>("refreshButton"), Qt::LeftButton);
        });
        QCOMPARE(status, 0);
        QVERIFY(sinceClosed.isValid());
        // Closing must end the run within 1.5 s and must suppress the message the wait would have
        // ended in.
        QVERIFY2(sinceClosed.elapsed() < 1500, qPrintable(QString::number(sinceClosed.elapsed())));
        QVERIFY(messages().shown.empty());
    }

    // A second "Album of Address..." while the first waits: only the second page's album is
    // built, shown and logged.
    void aNewAddressCancelsTheAlbumInFlight() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The first click gets the silent address and the second gets the holiday page; takeFirst
        // consumes one answer per ask.
        QStringList answers = {
            QStringLiteral("http://127.0.0.1:%1/slow.html").arg(silent.serverPort()),
            QString::fromStdString(m_site.url("/holiday.html"))};
        MainWindowServices services;
        services.askAddress = [&answers](QWidget*) {
            return std::optional<QString>(answers.takeFirst());
        };
        openWindow(services);
        auto* button = control<QPushButton>("addressAlbumButton");
        // The second click is queued for 500 ms later, while the first load still hangs.
        QTimer::singleShot(500, this, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        QTest::mouseClick(button, Qt::LeftButton);

        const std::string expected = test::expectedAlbumPage(m_pictures, programFolder());
        QTRY_COMPARE_WITH_TIMEOUT(lastPage(), expected, 30000);
        // Both answers were consumed, so both clicks did ask.
        QVERIFY(answers.isEmpty());
        // Waits 1.5 s more so that any late result of the first call would show up.
        QTest::qWait(1500);
        QCOMPARE(lastPage(), expected);
        // One album shown and one log entry, both for the second address.
        QCOMPARE(m_fixture->pages().shown().size(), std::size_t(1));
        QCOMPARE(logText(), expected + "\r\n");
        QVERIFY(messages().shown.empty());
    }

private:
    void openLoaded(const std::string& url, std::size_t pictures) {
        m_chromium->openPage(url);
        RemoteBrowserPages pages(QUrl(QString::fromStdString(m_chromium->endpoint())));
        // Polls for up to 15 s. No target list, no page of that name, no readable document, a
        // different picture count or any picture without fileSize each mean trying again.
        const bool loaded = QTest::qWaitFor(
            [&] {
                auto targets = pages.targets();
                if (!targets)
                    return false;
                const auto page = findPageNamed(*targets, pageNameFromUrl(url));
                if (!page)
                    return false;
                // Reads the pictures with the sizes the page itself gives.
                auto document = pages.readDocument(*page, PictureSizes::AsThePageGives);
                if (!document || document->images.size() != pictures)
                    return false;
                for (const auto& picture : document->images)
                    if (!picture.fileSize)
                        return false;
                return true;
            },
            15000);
        // The URL goes into the failure text, so a timeout names the page.
        QVERIFY2(loaded, url.c_str());
    }

    void openWindow(MainWindowServices services = {}) {
        m_fixture->openWindow(std::move(services));
    }

    AppState& state() { return m_fixture->state(); }

    test::RecordingMessageService& messages() { return m_fixture->messages(); }

    std::string programFolder() const { return m_fixture->programFolder().string(); }

    std::string lastPage() const { return m_fixture->pages().last(); }

    void pick(const QString& name) {
        auto* list = control<QComboBox>("pageList");
        // findText matches exactly; a name not in the list fails the test.
        const int index = list->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        list->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand to act like a pick.
        emit list->activated(index);
    }

    // The pictures of the page the preview pane shows once the written album has loaded.
    int shownPictures() {
        // The pane counts as done once its URL is no longer http, since the written album is not
        // loaded over http, and it is not busy. After 15 s without that, -1 is returned.
        if (!QTest::qWaitFor(
                [this] { return pane().url().scheme() != QLatin1String("http") && !pane().busy(); },
                15000))
            return -1;
        return evaluate(pane().page(), "document.images.length").toInt();
    }

    // The window's galleries come from the test's gallery site.
    void useGallerySite() { state().webSiteUrl = m_gallerySite.url(); }

    // The gallery site's answer loaded in the preview pane.
    bool waitForGallery(const char* page) {
        return QTest::qWaitFor(
            [&] {
                // A gallery counts as loaded when the pane's path is /Quillfen followed by the
                // given page and the pane is idle.
                return pane().url().path() == QStringLiteral("/Quillfen") + QLatin1String(page) &&
                       !pane().busy();
            },
            30000);
    }

    bool pageButtonsEnabled() {
        const bool download = control<QToolButton>("downloadButton")->isEnabled();
        const bool slideShow = control<QToolButton>("slideShowButton")->isEnabled();
        // The two buttons are expected to agree; a mismatch only warns. The result is true only
        // when both are on.
        if (download != slideShow)
            qWarning("the page buttons disagree");
        return download && slideShow;
    }

    std::vector<std::string> slideAddresses() {
        // Without SLIDES the result is an empty list, so QTRY keeps polling until the slide show
        // page has loaded.
        const QString json =
            evaluate(pane().page(), "typeof SLIDES == 'undefined' ? '[]' : "
                                    "JSON.stringify(SLIDES.map(function (e) { return e[0]; }))")
                .toString();
        std::vector<std::string> addresses;
        for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array())
            addresses.push_back(value.toString().toStdString());
        return addresses;
    }

    QString twiceName() const {
        return QString::fromStdString(pageNameFromUrl(m_site.url("/twice.html")));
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

    std::filesystem::path log() const { return m_fixture->albumLog(); }

    std::string logText() const {
        // Binary mode keeps the CRLF exactly as written. A missing file yields an empty string.
        std::ifstream file(log(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    template <typename Widget> Widget* control(const char* name) {
        // Looks the control up by object name in the window of the current run.
        return test::control<Widget>(m_fixture->window(), name);
    }

    webengine::BrowserPane& pane() { return m_fixture->previewPane(); }

    // Declared before m_fixture, so it is destroyed after it.
    test::TestGallerySite m_gallerySite;
    std::optional<PageWindowFixture> m_fixture;
    // Not owning; the fixture's browser.
    test::HeadlessChromium* m_chromium = nullptr;
    // Serves the holiday, twice and videos pages and their pictures on loopback.
    test::LoopbackSite m_site;
    std::vector<test::ExpectedPicture> m_pictures;
};

} // namespace

// The macro supplies main for this test class. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
BRISKLET_WEBENGINE_TEST_MAIN(PageAlbumWindowTest)
#include "PageAlbumWindowTest.moc"
