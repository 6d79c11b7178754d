// "Pick Pictures..." in the main window against a real browser: headless Chromium with remote
// debugging, a page whose thumbnails link to large pictures and whose lower pictures load
// lazily, served on loopback; the pictures saved into a real folder and a real album.
#include "PageWindowFixture.h"
#include "albumdb/AlbumStore.h"
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/RemoteBrowserPages.h"
#include "support/Controls.h"
#include "support/LoopbackSite.h"
#include "support/PictureOfDimensions.h"
#include "support/WebEngineTestMain.h"
#include "ui/downloads/PickFolder.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/picturegrid/PictureRoles.h"
#include "ui/picturepicker/HarvestModel.h"
#include "ui/picturepicker/PicturePickerWindow.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>

using namespace brisklet;
using brisklet::ui::MainWindow;
using brisklet::ui::MainWindowServices;
using brisklet::ui::PicturePickerWindow;

namespace {

// m_fixture is an optional so that it is made in initTestCase and dropped in cleanupTestCase, once
// for all the tests; each test gets its own run and window through init and cleanup.
class PickPicturesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_fixture.emplace();
        // A pointer into the fixture's browser, valid until cleanupTestCase resets the fixture.
        m_chromium = &m_fixture->startBrowser();
        // Three thumbnails, each a link to its large picture; two pictures far below that load
        // lazily, their real address in data-src.
        std::string html = "<html><body>";
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            m_site.put("/thumb/" + n + ".png", "image/png", test::pictureOfDimensions(160, 120));
            m_site.put("/full/" + n + ".jpg", "image/jpeg",
                       test::pictureOfDimensions(1600, 1200, "JPEG"));
            // Each link is listed before its image, so the picker's rows alternate full and thumb:
            // full/0.jpg, thumb/0.png, full/1.jpg and so on.
            html += "<a href=\"/full/" + n + ".jpg\"><img src=\"/thumb/" + n + ".png\"></a>";
        }
        html += "<div style=\"height: 30000px\"></div>";
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            m_site.put("/lazy/" + n + ".jpg", "image/jpeg",
                       test::pictureOfDimensions(1200, 900, "JPEG"));
            // With no src the browser never fetches these, so the 1200x900 the picker gives for
            // lazy/0.jpg can only come from the data-src address.
            html += "<img class=\"lazy\" data-src=\"/lazy/" + n + ".jpg\" width=40 height=30>";
        }
        m_site.put("/gallery.html", "text/html", html + "</body></html>");
        m_site.put("/other.html", "text/html",
                   "<html><body><img src=\"/thumb/0.png\"></body></html>");
        // Opened once for the whole case; the tests find it in the window's page list by its page
        // name.
        openLoaded(m_site.url("/gallery.html"));
    }

    void init() {
        m_fixture->beginRun();
        MainWindowServices services;
        // Answers the address dialog with whatever showAlbumOfAddress last set; m_address is not
        // cleared between tests.
        services.askAddress = [this](QWidget*) { return m_address; };
        m_fixture->openWindow(services);
    }

    void cleanup() {
        m_fixture->endRun();
        // The folder chosen in a test is a QTemporaryDir that is gone by now, so the next pick
        // must not be answered with it.
        setNextPickedFolder(std::nullopt);
    }

    void cleanupTestCase() { m_fixture.reset(); }

    // As a new user would: the page picked, every picture with its real size, "width at least
    // 800" leaves the large ones, which are saved and kept in a new album.
    void theLargePicturesBehindThePageAreListedSavedAndKept() {
        pickInList(m_site.url("/gallery.html"));
        PicturePickerWindow* picker = openPicker();
        QVERIFY(picker != nullptr);
        // Eight rows: the three link and thumbnail pairs in page order, then the two lazy
        // pictures.
        QCOMPARE(shown(*picker),
                 (QStringList{"full/0.jpg", "thumb/0.png", "full/1.jpg", "thumb/1.png",
                              "full/2.jpg", "thumb/2.png", "lazy/0.jpg", "lazy/1.jpg"}));
        QCOMPARE(sizeOf(*picker, 1), QSize(160, 120)); // as the browser has it
        QCOMPARE(sizeOf(*picker, 0), QSize(1600, 1200));
        QCOMPARE(sizeOf(*picker, 7), QSize(1200, 900));

        // A width of at least 800 drops the three 160-wide thumbnails and keeps the 1600- and
        // 1200-wide pictures, which makes five rows.
        test::control<QSpinBox>(*picker, "minWidthBox")->setValue(800);
        const QStringList large{"full/0.jpg", "full/1.jpg", "full/2.jpg", "lazy/0.jpg",
                                "lazy/1.jpg"};
        QCOMPARE(shown(*picker), large);

        QTemporaryDir folder;
        // The download saves into this folder.
        setNextPickedFolder(folder.path());
        QSignalSpy done(&picker->actions(), &ui::PickerActions::downloaded);
        test::control<QPushButton>(*picker, "downloadButton")->click();
        // Waits up to 30 seconds for downloaded, because all five files have to be written first.
        QVERIFY(done.wait(30000));
        // Exactly the five large pictures, each whole; names that repeat are numbered.
        const QByteArray full =
            QByteArray::fromStdString(test::pictureOfDimensions(1600, 1200, "JPEG"));
        const QByteArray lazy =
            QByteArray::fromStdString(test::pictureOfDimensions(1200, 900, "JPEG"));
        QList<QByteArray> saved;
        // Contents are compared, not names, so whatever numbering the repeated names get, three
        // copies of the large JPEG and two of the lazy one must be there.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            saved << file.readAll();
        }
        QCOMPARE(saved.size(), 5);
        QCOMPARE(saved.count(full), 3);
        QCOMPARE(saved.count(lazy), 2);

        const albumdb::AlbumStore store(*m_fixture->state().database);
        // The album is made directly in the store; setting albums.album makes it the one the
        // window's add goes to.
        const auto created = store.createAlbum("Large ones", albumdb::AlbumKind::Picture);
        QVERIFY(created.ok());
        m_fixture->albums.album = albumdb::Album{created->id, "Large ones"};
        test::control<QPushButton>(*picker, "addToAlbumButton")->click();
        // Expected in the order of the filtered list, each as the full loopback address, for
        // example m_site.url("/full/0.jpg").
        std::vector<std::string> expected;
        for (const QString& name : large)
            expected.push_back(m_site.url("/" + name.toStdString()));
        QCOMPARE(*store.albumUrls(created->id), expected);
    }

    // After "Album of Address..." the picker takes the page loaded for it.
    void afterAnAlbumOfAddressThePickerTakesThatPage() {
        // other.html holds only thumb/0.png, so a single row shows that this page was read and not
        // the gallery.
        showAlbumOfAddress("/other.html");
        PicturePickerWindow* picker = openPicker();
        QVERIFY(picker != nullptr);
        QCOMPARE(shown(*picker), QStringList{"thumb/0.png"});
        QVERIFY(picker->windowTitle().contains(QStringLiteral("other.html")));
        QVERIFY(m_fixture->messages().shown.empty());
    }

    // Closing the window while the loaded page is read for the picker ends it all at once.
    void closingTheWindowDuringTheHarvestEndsIt() {
        showAlbumOfAddress("/gallery.html");
        // Clicked without waiting for the picker, so the window closes while the page is still
        // being read.
        QTest::mouseClick(test::control<QToolButton>(window(), "pickPicturesButton"),
                          Qt::LeftButton);
        window().close();
        // Gives a late answer time to arrive; neither a picker nor a message may follow it.
        QTest::qWait(1000); // the document's answer would come meanwhile
        QVERIFY(window().findChild<PicturePickerWindow*>() == nullptr);
        // Messages are checked only after the run is gone, so a message shown during teardown also
        // fails the test.
        m_fixture->endRun();
        QVERIFY(m_fixture->messages().shown.empty());
    }

    // The page closed between the list and the pick: a message, and nothing else.
    void aPageClosedBeforeThePickIsAMessage() {
        const std::string address = m_site.url("/other.html?closing");
        const std::string id = m_chromium->openPage(address);
        // The page list is reread so that the new page appears; QTRY_VERIFY then waits for it.
        QTest::mouseClick(test::control<QPushButton>(window(), "refreshButton"), Qt::LeftButton);
        auto* list = test::control<QComboBox>(window(), "pageList");
        QTRY_VERIFY(list->findText(QString::fromStdString(pageNameFromUrl(address))) >= 0);
        list->setCurrentIndex(list->findText(QString::fromStdString(pageNameFromUrl(address))));
        // Closed after it was selected, so the pick finds the page missing.
        m_chromium->closePage(id);
        QTest::mouseClick(test::control<QToolButton>(window(), "pickPicturesButton"),
                          Qt::LeftButton);
        QTRY_COMPARE(m_fixture->messages().shown.size(), 1u);
        // Either no picker was made, or it was left hidden.
        QVERIFY(window().findChild<PicturePickerWindow*>() == nullptr ||
                !window().findChild<PicturePickerWindow*>()->isVisible());
    }

private:
    void openLoaded(const std::string& url) {
        m_chromium->openPage(url);
        // A separate connection straight to the browser's endpoint, independent of any window.
        RemoteBrowserPages pages(QUrl(QString::fromStdString(m_chromium->endpoint())));
        const bool loaded = QTest::qWaitFor(
            [&] {
                auto targets = pages.targets();
                // Polling continues, up to 15 seconds, while the browser gives no target list yet.
                if (!targets)
                    return false;
                const auto page = findPageNamed(*targets, pageNameFromUrl(url));
                return page && pages.readDocument(*page, PictureSizes::AsThePageGives).ok();
            },
            15000);
        QVERIFY2(loaded, url.c_str());
    }

    MainWindow& window() { return m_fixture->window(); }

    // "Album of Address..." on the page at `path`, until its album is shown.
    void showAlbumOfAddress(const std::string& path) {
        m_address = QString::fromStdString(m_site.url(path));
        QTest::mouseClick(test::control<QPushButton>(window(), "addressAlbumButton"),
                          Qt::LeftButton);
        // Both test pages contain thumb/0.png, so its presence in the last generated page marks
        // the album as shown for either path.
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->pages().last().find("thumb/0.png") != std::string::npos,
                                 30000);
    }

    void pickInList(const std::string& address) {
        auto* list = test::control<QComboBox>(window(), "pageList");
        const QString name = QString::fromStdString(pageNameFromUrl(address));
        // The list may lag behind the browser, so the name is awaited before it is selected.
        QTRY_VERIFY(list->findText(name) >= 0);
        list->setCurrentIndex(list->findText(name));
    }

    PicturePickerWindow* openPicker() {
        QTest::mouseClick(test::control<QToolButton>(window(), "pickPicturesButton"),
                          Qt::LeftButton);
        PicturePickerWindow* picker = nullptr;
        const bool shownWhole = QTest::qWaitFor(
            [&] {
                picker = window().findChild<PicturePickerWindow*>();
                // Being visible is not enough: rows are read only after sizesRead reports the
                // natural sizes, and kSettleMs more lets the model settle.
                return picker != nullptr && picker->isVisible() && picker->sizesRead();
            },
            30000);
        if (!shownWhole)
            return nullptr;
        QTest::qWait(ui::HarvestModel::kSettleMs);
        return picker;
    }

    QStringList shown(PicturePickerWindow& picker) const {
        QStringList names;
        // Addresses are cut down to their path, so site plus full/0.jpg becomes full/0.jpg.
        const QString site = QString::fromStdString(m_site.url("/"));
        for (int row = 0; row < picker.model().rowCount(); ++row)
            names << picker.model()
                         .index(row, 0)
                         .data(picturegrid::AddressRole)
                         .toString()
                         .mid(site.size());
        return names;
    }

    static QSize sizeOf(PicturePickerWindow& picker, int row) {
        return picker.model().index(row, 0).data(picturegrid::NaturalSizeRole).toSize();
    }

    std::optional<test::PageWindowFixture> m_fixture;
    test::HeadlessChromium* m_chromium = nullptr;
    test::LoopbackSite m_site;
    // What "Album of Address..." is answered.
    std::optional<QString> m_address;
};

} // namespace

BRISKLET_WEBENGINE_TEST_MAIN(PickPicturesWindowTest)
#include "PickPicturesWindowTest.moc"
