/*
 * Drives the main window's slide-show feature end to end in its web-engine pane. initTestCase
 * gives the whole case a gallery site, a private settings folder and a private session bus, with a
 * DesktopServicesRecorder logging the screen-saver calls made on it. init then builds a fresh
 * AlbumTestState and MainWindow for each test, with GeneratedPages recording every page the window
 * writes, and cleanup tears them down recorder first. Tests fill the database and click the
 * window's radio and tool buttons. They then check the recorded page, the SLIDES array evaluated
 * in the pane, the messages shown and the recorded bus calls.
 */
#include "GeneratedPages.h"
#include "albumdb/AlbumStore.h"
#include "albumdb/SlideShowOrder.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "site/BuiltInSite.h"
#include "support/AlbumTestState.h"
#include "support/ChosenAlbum.h"
#include "support/DesktopServicesRecorder.h"
#include "support/ExpectedSlideShowPage.h"
#include "support/SessionBusDaemon.h"
#include "support/TestGallerySite.h"
#include "support/WebEngineTestMain.h"
#include "ui/albummanager/AlbumManagerWindow.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace brisklet;
using brisklet::test::evaluate;
using brisklet::ui::MainWindow;

namespace {

using Addresses = std::vector<std::string>;

class SlideShowFeatureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_site.start());
        QVERIFY(m_settingsFolder.isValid());
        // Set before any window exists, so the settings the tests change are kept under this
        // temporary folder rather than the user's.
        qputenv("XDG_CONFIG_HOME", m_settingsFolder.path().toUtf8());
        QVERIFY2(!m_bus.address().empty(), "dbus-daemon could not start");
        // Bus clients made after this connect to the private daemon, which is the same address the
        // recorder is given.
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(m_bus.address()));
        m_services.emplace(QString::fromStdString(m_bus.address()));
        QVERIFY(m_services->isReady());
    }

    void init() {
        m_run.emplace();
        m_run->state.webSiteUrl = m_site.url();
        // The run folder gets the toolbar pictures before the window is made; the generated page
        // is checked against this folder's path.
        copyToolbarPictures();
        ui::MainWindowServices services;
        services.requestPause = std::chrono::milliseconds(0);
        m_window = std::make_unique<MainWindow>(m_run->state, m_run->messages, m_chooser,
                                                ui::builtInFeatures(), std::move(services));
        // Made before showOpeningPages so that the first page written is recorded too.
        m_pages.emplace(*m_window);
        m_window->showOpeningPages();
        m_window->show();
        QVERIFY(pane().waitUntilLoaded());
    }

    void cleanup() {
        m_pages.reset();
        m_window.reset();
        m_run.reset();
    }

    void imagesSlideShowPlaysTheImageList() {
        const Addresses rows = {"http://example.invalid/a.jpg", "http://example.invalid/b.png",
                                "http://example.invalid/c \"quoted\".gif"};
        for (const std::string& row : rows)
            QVERIFY(albumdb::AlbumStore(*m_run->state.database).addImageToList(row).ok());

        click<QRadioButton>("slideShowOption");

        QVERIFY(waitForSlides(3));
        // The quote stands escaped in the page's script.
        QCOMPARE(m_pages->last(),
                 test::expectedSlideShowPage(
                     {rows[0], rows[1], "http://example.invalid/c \\\"quoted\\\".gif"},
                     m_run->folder.path().string()));
        // SLIDES is read back through JSON, so the third address comes back with its quotes
        // unescaped, equal to the stored row.
        QCOMPARE(slideAddresses(), rows);
        expectThePaneShowsTheGeneratedPage();
        // Counts the loaded 32-pixel-high images other than the stage; they come from the copied
        // Images folder, so the check waits up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(toolbarPicturesShown() == 11, 30000);
        expectPageButtonsEnabled(false);
        QVERIFY(m_run->messages.shown.empty());
    }

    void emptyImageListSaysSoAndKeepsThePage() {
        // The URL before the click, to show afterwards that the pane stays where it was.
        const QUrl shown = pane().url();

        click<QRadioButton>("slideShowOption");

        // Checked straight after the click without waiting, because the message is shown within
        // the click's handling.
        QCOMPARE(m_run->messages.shown.size(), 1u);
        QCOMPARE(m_run->messages.shown[0], (Message{"No Images are found.", "Orvetta",
                                                    MessageIcon::Exclamation, MessageButtons::Ok}));
        QCOMPARE(pane().url(), shown);
        QVERIFY(m_pages->shown().empty());
        expectPageButtonsEnabled(false);
    }

    // The pane keeps the gallery, and the page buttons keep working on it.
    void failedSlideShowLeavesTheGalleryWithItsButtons() {
        m_chooser.album = addAlbum("Holiday", {"http://example.invalid/one.jpg"});
        click<QRadioButton>("albumOption");
        QTRY_VERIFY_WITH_TIMEOUT(
            pane().url().path() == QStringLiteral("/Quillfen/ImagesPage.php") && !pane().busy(),
            30000);
        expectPageButtonsEnabled(true);
        // With ImageList gone, reading the slide-show list fails, and the window must fall back on
        // the gallery page.
        m_run->exec("DROP TABLE ImageList");

        click<QRadioButton>("slideShowOption");

        QCOMPARE(m_run->messages.shown.size(), 1u);
        QCOMPARE(m_run->messages.shown[0].title, std::string("Orvetta"));
        // Waits for the pane to settle before checking that it still shows the album page.
        QVERIFY(pane().waitUntilLoaded());
        QCOMPARE(pane().url().path(), QStringLiteral("/Quillfen/ImagesPage.php"));
        expectPageButtonsEnabled(true);
    }

    void createSlideShowPlaysTheAlbumShown() {
        const std::string site = m_site.root();
        // Two addresses are on the test site and one is on an invalid host; all three are expected
        // among the slides.
        m_chooser.album = addAlbum(
            "Holiday", {site + "/one.jpg", site + "/two.jpg", "http://example.invalid/three.jpg"});
        click<QRadioButton>("albumOption");
        QTRY_VERIFY_WITH_TIMEOUT(
            pane().url().path() == QStringLiteral("/Quillfen/ImagesPage.php") && !pane().busy(),
            30000);

        click<QToolButton>("slideShowButton");

        QVERIFY(waitForSlides(3));
        QVERIFY(m_window->findChild<QRadioButton*>("slideShowOption")->isChecked());
        // The expected order is the album's own, as the store gives it.
        auto album = albumdb::AlbumStore(*m_run->state.database).albumUrls(m_chooser.album->id);
        QVERIFY(album.ok());
        QCOMPARE(slideAddresses(), *album);
        expectThePaneShowsTheGeneratedPage();
        expectPageButtonsEnabled(false);
        QVERIFY(m_run->messages.shown.empty());

        // Until Winner, "Images Slide Show" too takes the pictures of the page shown, and a
        // slide show has none; the slide-show list waits.
        QVERIFY(albumdb::AlbumStore(*m_run->state.database)
                    .addImageToList("http://example.invalid/listed.jpg")
                    .ok());
        click<QRadioButton>("slideShowOption");
        QCOMPARE(m_run->messages.shown.size(), 1u);
        QCOMPARE(m_run->messages.shown[0].text, std::string("No Images are found."));
        QCOMPARE(slideAddresses(), *album);
    }

    void aRearrangedSlideShowListPlaysInItsNewOrder() {
        for (const char* url : {"http://example.invalid/1.jpg", "http://example.invalid/2.jpg",
                                "http://example.invalid/3.jpg"})
            QVERIFY(albumdb::AlbumStore(*m_run->state.database).addImageToList(url).ok());
        // Moves picture 3 before picture 1, so the list 1, 2, 3 becomes 3, 1, 2.
        QVERIFY(albumdb::SlideShowOrder(*m_run->state.database)
                    .move({{3, "http://example.invalid/3.jpg"}},
                          albumdb::PictureKey{1, "http://example.invalid/1.jpg"})
                    .ok());

        click<QRadioButton>("slideShowOption");

        QVERIFY(waitForSlides(3));
        QCOMPARE(slideAddresses(),
                 (Addresses{"http://example.invalid/3.jpg", "http://example.invalid/1.jpg",
                            "http://example.invalid/2.jpg"}));
    }

    // "Play as Slide Show" in the album manager plays in this window's pane, expired
    // pictures left out.
    void theAlbumManagerPlaysAnAlbumInThePane() {
        addAlbum("Holiday", {"http://example.invalid/a.jpg", "http://example.invalid/old.jpg",
                             "http://example.invalid/c.jpg"});
        // An expiry date in the past leaves old.jpg out of the show, which keeps a.jpg and c.jpg.
        m_run->exec("UPDATE FvPages SET Expiry_Date = '2001-01-01 00:00:00' WHERE "
                    "URL_Description = 'http://example.invalid/old.jpg'");
        click<QToolButton>("manageAlbumsButton");
        auto* manager = m_window->findChild<ui::AlbumManagerWindow*>();
        QVERIFY(manager != nullptr && manager->isVisible());
        auto* albums = manager->findChild<QListWidget*>("albumList");
        // Selects the Holiday album made above; MatchExactly matches the whole name.
        albums->setCurrentItem(albums->findItems("Holiday", Qt::MatchExactly).front());

        manager->findChild<QAction*>("playAction")->trigger();

        QVERIFY(waitForSlides(2));
        QCOMPARE(slideAddresses(),
                 (Addresses{"http://example.invalid/a.jpg", "http://example.invalid/c.jpg"}));
        QVERIFY(m_window->findChild<QRadioButton*>("slideShowOption")->isChecked());
        manager->close();
        // Alt+M goes to the active window, so the main window must be active once the manager is
        // closed.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(manager->isVisible()); // a mnemonic clicks as the mouse would, in a moment
        // The mnemonic shows the existing manager again, and no second one is made.
        QCOMPARE(m_window->findChildren<ui::AlbumManagerWindow*>().size(), 1);
    }

    void aHundredThousandRowsShowInThePane() {
        // A recursive query counts i from 0 to 99999 and inserts one address per number, 100000
        // rows in all.
        m_run->exec(
            "INSERT INTO ImageList (Image_url) "
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)"
            " SELECT 'http://example.invalid/picture-' || i || '.jpg' FROM n");

        click<QRadioButton>("slideShowOption");

        // More than 2 MiB (2,097,152 bytes) of page, checked right after the click and before
        // waiting for the slides.
        QVERIFY(m_pages->last().size() > 2 * 1024 * 1024);
        QVERIFY(waitForSlides(100000));
        // The last index is 99999, the final row inserted.
        QCOMPARE(evaluate(pane().page(), "SLIDES[99999][0]").toString(),
                 QStringLiteral("http://example.invalid/picture-99999.jpg"));
        expectThePaneShowsTheGeneratedPage();
    }

    // Held from the start of the show until it stops, and again while it runs after a restart,
    // until the pane goes to another page.
    void theShowHoldsOffTheScreenSaverWhileItRuns() {
        addSlides();
        // Calls are counted from here, so calls left by earlier tests don't matter.
        const qsizetype before = m_services->calls().size();
        click<QRadioButton>("slideShowOption");
        QVERIFY(waitForSlides(2));

        QVERIFY(m_services->waitForCalls(before + 1));
        const QStringList inhibit = m_services->calls().last();
        // The first three entries of the Inhibit call; the fourth, kept in inhibit[3], is what the
        // matching UnInhibit must carry.
        QCOMPARE(inhibit.mid(0, 3), (QStringList{"Inhibit", "Brisklet", "Slide show"}));
        evaluate(pane().page(), "stopSS()");
        QVERIFY(m_services->waitForCalls(before + 2));
        QCOMPARE(m_services->calls().last(), (QStringList{"UnInhibit", inhibit[3]}));

        // Restarting gives a new Inhibit, and the next UnInhibit must carry its fourth entry
        // instead.
        evaluate(pane().page(), "startSS()");
        QVERIFY(m_services->waitForCalls(before + 3));
        const QString again = m_services->calls().last().at(3);
        // Going to the start page releases it.
        click<QRadioButton>("startPageOption");
        QVERIFY(m_services->waitForCalls(before + 4));
        QCOMPARE(m_services->calls().last(), (QStringList{"UnInhibit", again}));
    }

    void closingTheWindowReleasesTheScreenSaver() {
        addSlides();
        const qsizetype before = m_services->calls().size();
        click<QRadioButton>("slideShowOption");
        QVERIFY(m_services->waitForCalls(before + 1));

        m_window->close();

        QVERIFY(m_services->waitForCalls(before + 2));
        // The UnInhibit must carry the fourth entry of the first call after the click, the Inhibit
        // at index before.
        QCOMPARE(m_services->calls().last(),
                 (QStringList{"UnInhibit", m_services->calls().at(before).at(3)}));
    }

    // Picked in the toolbar, the interval is kept and the next show starts with it.
    void theIntervalChosenIsKeptForTheNextShow() {
        addSlides();
        click<QRadioButton>("slideShowOption");
        QVERIFY(waitForSlides(2));
        // The brisklet object is awaited before the control changes, so that the change can be
        // reported.
        QTRY_COMPARE(evaluate(pane().page(), "typeof brisklet").toString(),
                     QStringLiteral("object"));

        // Assigning value fires no change event in the DOM, so one is dispatched as a user's
        // choice would cause.
        evaluate(pane().page(), "var c = f.interval; c.value = '15';"
                                "c.dispatchEvent(new Event('change'))");
        // QTRY, because the saved value arrives only after the page reports it.
        QTRY_COMPARE(UserSettings().slideShowInterval(), 15);

        click<QRadioButton>("startPageOption");
        QVERIFY(pane().waitUntilLoaded());
        click<QRadioButton>("slideShowOption");
        QVERIFY(waitForSlides(2));
        // The new show's delay starts from the saved 15, and the interval control shows the same
        // value.
        QTRY_COMPARE(evaluate(pane().page(), "f.delay.value").toString(), QStringLiteral("15"));
        QCOMPARE(evaluate(pane().page(), "f.interval.value").toString(), QStringLiteral("15"));
    }

    // The start page is the site's, not one the program wrote: what it says is not heard.
    void onlyTheProgramsOwnPagesAreHeard() {
        const int interval = UserSettings().slideShowInterval();
        const qsizetype before = m_services->calls().size();
        QCOMPARE(pane().url().scheme(), QStringLiteral("http"));
        QTRY_COMPARE(evaluate(pane().page(), "typeof brisklet").toString(),
                     QStringLiteral("object"));

        // The reported interval differs from the saved one: 8 when it is 2, otherwise 2. A heard
        // report would therefore change the setting.
        evaluate(pane().page(),
                 QStringLiteral("brisklet.report(true, %1)").arg(interval == 2 ? 8 : 2));

        // No new bus call may be recorded within two seconds.
        QVERIFY(!m_services->waitForCalls(before + 1, 2000));
        QCOMPARE(UserSettings().slideShowInterval(), interval);
    }

private:
    webengine::BrowserPane& pane() {
        // Looked up by object name each time, because the window is remade in every init.
        return *m_window->findChild<webengine::BrowserPane*>("previewPane");
    }

    void addSlides() {
        for (const char* row : {"http://example.invalid/a.jpg", "http://example.invalid/b.png"})
            QVERIFY(albumdb::AlbumStore(*m_run->state.database).addImageToList(row).ok());
    }

    template <typename Widget> void click(const char* name) {
        // QLatin1String makes the name a QString for findChild; a missing widget is reported as a
        // failure naming it.
        auto* widget = m_window->findChild<Widget*>(QLatin1String(name));
        QVERIFY2(widget != nullptr, name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    void expectPageButtonsEnabled(bool enabled) {
        QCOMPARE(m_window->findChild<QToolButton*>("downloadButton")->isEnabled(), enabled);
        QCOMPARE(m_window->findChild<QToolButton*>("slideShowButton")->isEnabled(), enabled);
    }

    // The toolbar pictures of the program folder, as an installed program has them.
    void copyToolbarPictures() {
        // Only the tool*.gif pictures of the built program's Images folder are copied.
        const QDir built(QStringLiteral(BRISKLET_PROGRAM_DIR "/Images"));
        const QDir folder(QString::fromStdString(m_run->folder.path().string()));
        QVERIFY(folder.mkpath("Images"));
        for (const QString& file : built.entryList({"tool*.gif"}, QDir::Files))
            QVERIFY(QFile::copy(built.filePath(file), folder.filePath("Images/" + file)));
    }

    albumdb::Album addAlbum(const std::string& name, const Addresses& entries) {
        const albumdb::AlbumStore store(*m_run->state.database);
        auto created = store.createAlbum(name, albumdb::AlbumKind::Picture);
        // qFatal ends the whole test program: addAlbum returns a value, so QVERIFY, which needs a
        // void function, cannot be used here.
        if (!created.ok())
            qFatal("album: %s", created.error().description.c_str());
        for (const std::string& url : entries)
            if (!store.saveEntry({"entry", url, "", created->id}).ok())
                qFatal("entry not saved");
        return {created->id, name};
    }

    bool waitForSlides(int count) {
        return QTest::qWaitFor(
            [&] {
                // Gives -1 while SLIDES is not yet defined, so a page still loading never matches;
                // polled for up to 60 seconds.
                return evaluate(pane().page(), "typeof SLIDES == 'undefined' ? -1 : SLIDES.length")
                           .toInt() == count;
            },
            60000);
    }

    Addresses slideAddresses() {
        // Takes the first element of each slide, its address, and passes the list out as JSON.
        const QString json =
            evaluate(pane().page(), "JSON.stringify(SLIDES.map(function (e) { return e[0]; }))")
                .toString();
        Addresses addresses;
        for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array())
            addresses.push_back(value.toString().toStdString());
        return addresses;
    }

    // The pane shows the page written into it (the pane delivers it byte for byte).
    void expectThePaneShowsTheGeneratedPage() {
        // The written page has this scheme, as against http for the site's start page.
        QCOMPARE(pane().url().scheme(), QStringLiteral("brisklet"));
        QCOMPARE(evaluate(pane().page(), "document.title").toString(),
                 QStringLiteral("Image Slide Show Script with zoom in and out"));
        // The recorded page must end with the call that starts the show, CRLF included.
        QVERIFY(m_pages->last().ends_with("startSS();\r\n</script></body></html>"));
        QCOMPARE(evaluate(pane().page(), "typeof resetZoom").toString(),
                 QStringLiteral("function"));
    }

    int toolbarPicturesShown() {
        return evaluate(pane().page(), "[...document.images].filter(function (p) {"
                                       "  return p.name != 'stage' && p.complete &&"
                                       "    p.naturalHeight == 32; }).length")
            .toInt();
    }

    // Members are destroyed in reverse order: pages, window and run first, then the recorder
    // before the bus daemon it listens on, and the site last.
    test::TestGallerySite m_site;
    QTemporaryDir m_settingsFolder;
    test::SessionBusDaemon m_bus;
    std::optional<test::DesktopServicesRecorder> m_services;
    std::optional<test::AlbumTestState> m_run;
    test::ChosenAlbum m_chooser;
    std::unique_ptr<MainWindow> m_window;
    std::optional<test::GeneratedPages> m_pages;
};

} // namespace

BRISKLET_WEBENGINE_TEST_MAIN(SlideShowFeatureTest)
#include "SlideShowFeatureTest.moc"
