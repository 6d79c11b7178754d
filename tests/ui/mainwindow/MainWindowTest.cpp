/*
 * Qt Test cases for the main window, each run against a local gallery site, a fresh temporary
 * program folder with its album database, a scripted album chooser and a message service that
 * records what it would show. `init` builds that state and opens a window through `openWindow`.
 * `cleanup` tears it down in reverse order, so no album, setting of the fixture or window outlives
 * one test function. Tests reach controls by object name, read the preview pane by evaluating
 * JavaScript in it, and see generated pages through `GeneratedPages`. Passing `kRequestPause` to
 * `openWindow` holds the window between choosing an album and writing its gallery, so tests can
 * act during that gap.
 */
#include "ui/mainwindow/MainWindow.h"

#include "GeneratedPages.h"
#include "albumdb/AlbumStore.h"
#include "pagealbum/AlbumPage.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "site/BuiltInSite.h"
#include "startup/AppState.h"
#include "support/Controls.h"
#include "support/ExpectedRequestPage.h"
#include "support/LoopbackPeer.h"
#include "support/PictureServer.h"
#include "support/RecordingMessageService.h"
#include "support/TempProgramFolder.h"
#include "support/TestGallerySite.h"
#include "support/WebEngineTestMain.h"
#include "ui/FocusRing.h"
#include "ui/SelectAlbumDialog.h"
#include "ui/downloads/PickFolder.h"
#include "ui/mainwindow/AlbumChooser.h"
#include "ui/mainwindow/DialogAlbumChooser.h"
#include "ui/mainwindow/GallerySite.h"
#include "ui/mainwindow/MainWindowRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

using namespace brisklet;
using brisklet::test::evaluate;
using brisklet::ui::MainWindow;
using brisklet::ui::MainWindowServices;
using brisklet::ui::SlideShowPictures;
using namespace std::chrono_literals;

namespace {

// Answers the album dialog as a user would: the album after "Select Picture", the empty
// album after "Cancel", or nothing after the close box.
class ScriptedAlbumChooser final : public AlbumChooser {
public:
    // `Select` returns `album`, `Cancel` the empty album, `CloseBox` no album, and `Fail` throws,
    // standing for an album list that cannot be read.
    enum class Answer { Select, Cancel, CloseBox, Fail };

    // The arguments are ignored. `calls` counts every request, so a test can check that the window
    // asked exactly once, or not at all.
    std::optional<albumdb::Album> chooseAlbum(AppState&, MessageService&, QWidget*) override {
        ++calls;
        switch (answer) {
        case Answer::Select:
            return album;
        case Answer::Cancel:
            return albumdb::Album{};
        case Answer::CloseBox:
            return std::nullopt;
        case Answer::Fail:
            // `Fail` leaves the switch to reach the throw below. Any value outside the four
            // answers would reach it too.
            break;
        }
        // `failuresAreShownAndTheWindowStaysUsable` expects this exact text as the window's
        // message.
        throw std::runtime_error("The album list could not be read.");
    }

    // `Cancel` is the default, so a test that never sets an answer gets the empty album:
    // `buttonStatesFollowTheState` relies on this to get an empty gallery.
    Answer answer = Answer::Cancel;
    // The album given back on `Select`. Tests set it together with `answer`, usually from
    // `addAlbum`.
    albumdb::Album album;
    // Goes back to zero in `init`, which assigns a fresh chooser.
    int calls = 0;
};

using Entries = std::vector<std::string>;

// The pause before a gallery is written: dropped, it goes without firing; were it kept, it
// would fire before it goes.
class PauseWatch {
public:
    // Both spies must be attached while the timer still exists. Built on a null timer, the spies
    // are invalid, and `endsWithoutFiring` reads that as "no pause was running".
    explicit PauseWatch(QTimer* pause)
        : m_fired(pause, &QTimer::timeout), m_gone(pause, &QObject::destroyed) {}

    // True only when the timer is destroyed and never emitted `timeout`.
    bool endsWithoutFiring() {
        if (!m_fired.isValid())
            return false; // no pause was running
        // Waits up to the pause length plus ten seconds. A pause that was kept would have fired
        // within that time, leaving `m_fired` non-empty.
        const int limit = int(MainWindowServices::kRequestPause.count()) + 10000;
        // `m_gone.size() > 0` covers a timer already destroyed before this call. Otherwise `wait`
        // spins the event loop until `destroyed` arrives or the limit passes.
        return (m_gone.size() > 0 || m_gone.wait(limit)) && m_fired.isEmpty();
    }

private:
    // Records each `timeout` of the watched pause.
    QSignalSpy m_fired;
    // Records the `destroyed` signal of the watched pause.
    QSignalSpy m_gone;
};

// The path the pane shows once an album gallery has been written. Tests compare the pane's path
// with it to tell the gallery apart from the request page or the start page.
const QString kGalleryPath = QStringLiteral("/Quillfen/ImagesPage.php");

// A command that writes a page of its own, titled `title`, into the preview pane.
auto showsPage(const char* title) {
    // The trailing `auto&&...` lets one factory fill feature slots whose calls pass different
    // extra arguments. The title tells tests which command wrote the page, since
    // `anotherCommandDropsThePendingGallery` compares it with `document.title`.
    return [title](ui::PreviewWindow& window, auto&&...) {
        window.showGeneratedPage(std::string("<html><head><title>") + title +
                                     "</title></head><body></body></html>",
                                 ui::PaneContent::Other);
        // A successful result, so the window shows no message for this command.
        return success();
    };
}

// One fixture object runs every slot below in turn. The `_data` slots feed rows to the slot of the
// same name.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The gallery site starts once for the whole case. Every `init` points the fresh state at its
    // URL.
    void initTestCase() { QVERIFY(m_site.start()); }

    // Each test function starts from a new folder, state and database and a freshly opened window,
    // so albums and answers from one test never reach the next.
    void init() {
        m_folder.emplace();
        m_state.emplace();
        m_state->programFolder = m_folder->path();
        // The database file lives in the temporary folder. If it cannot be opened, the test stops
        // here.
        auto connection = albumdb::Database::open(m_folder->database());
        QVERIFY(connection.ok());
        m_state->database.emplace(std::move(*connection));
        m_state->webSiteUrl = m_site.url();
        m_messages.shown.clear();
        // Assigning a fresh chooser resets `answer` to `Cancel`, clears `album`, and sets `calls`
        // to zero.
        m_chooser = ScriptedAlbumChooser();
        m_openedUrls.clear();
        m_browserOpens = true;
        m_addressAnswer.reset();
        // Uses the scripted chooser, no features and no pause.
        openWindow();
    }

    // The page observer goes first because it is connected to the window. The window goes before
    // the state it was built on, and the state, which holds the database connection, goes before
    // the folder that holds the database file.
    void cleanup() {
        m_pages.reset();
        m_window.reset();
        m_state.reset();
        m_folder.reset();
    }

    void opensOnTheStartPageWithWinnerSelected() {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvetta"));
        QCOMPARE(m_window->objectName(), QStringLiteral("mainWindow"));
        // 693 by 689 pixels is the opening size that the resize and screen tests measure against.
        QCOMPARE(m_window->size(), QSize(693, 689));
        // It can be maximised and shrunk, down to a size that keeps every control usable.
        QVERIFY(m_window->windowFlags() & Qt::WindowMaximizeButtonHint);
        // Both limits must leave room on either side of the opening size, so the window can both
        // grow and shrink.
        QVERIFY(m_window->maximumSize().width() > 693 && m_window->maximumSize().height() > 689);
        QVERIFY(m_window->minimumWidth() < 693 && m_window->minimumHeight() < 689);
        QVERIFY(control<QRadioButton>("startPageOption")->isChecked());
        QVERIFY(!control<QRadioButton>("slideShowOption")->isChecked());
        QVERIFY(!control<QRadioButton>("albumOption")->isChecked());
        expectPageButtonsEnabled(false);
        QVERIFY(control<QToolButton>("tutorialButton")->isEnabled());
        QVERIFY(control<QToolButton>("closeButton")->isEnabled());
        // The hourglass shows while the page loads, and only then.
        QVERIFY(pane().busy());
        // Checked before `waitUntilLoaded`, while the start page is still loading.
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // After the load, no override cursor is left on the application's stack.
        QVERIFY(pane().waitUntilLoaded());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(pane().url(), m_window->startPageUrl());
        QCOMPARE(pane().url().path(), QStringLiteral("/Quillfen Winner Small.html"));
        QCOMPARE(evaluate(pane().page(), "document.title").toString(), QStringLiteral("Brisklet"));
        QVERIFY(m_messages.shown.empty());
    }

    // Each row gives a control's name, its expected text, its rectangle in twips, and whether it
    // is visible.
    void controlsStandWhereTheLayoutSays_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<bool>("shown");
        const auto row = [](const char* name, const char* text, QRect twips, bool shown) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << twips
                                << shown;
        };
        // All rectangles are in twips, at 15 twips per pixel. For example, {2895, 0, 195, 195}
        // becomes (193, 0) with a size of 13 by 13 pixels.
        row("startPageOption", "", {2895, 0, 195, 195}, true);
        row("startPageCaption", "Winner", {3135, 0, 615, 195}, true);
        row("slideShowOption", "", {3855, 0, 195, 195}, true);
        row("slideShowCaption", "Images Slide Show", {4095, 0, 1620, 195}, true);
        row("albumOption", "", {5775, 0, 190, 195}, true);
        row("albumCaption", "Images Album", {6000, 0, 1185, 195}, true);
        // The preview pane sits below the row of the page list.
        row("previewPane", "", {80, 720, 10250, 8930}, true);
        row("tutorialButton", "Tutorial", {3720, 9720, 1575, 585}, true);
        row("downloadButton", "Download Images", {5400, 9720, 1575, 585}, true);
        row("slideShowButton", "Create Slide Show", {7080, 9720, 1575, 585}, true);
        row("closeButton", "Close", {8760, 9720, 1575, 585}, true);
        // The negative top places it above the window, and it is expected to be hidden.
        row("pageLoaderPane", "", {3000, -3000, 4455, 2295}, false);
        row("pageList", "", {1200, 300, 3150, 360}, true);
        row("pickPicturesButton", "&Pick Pictures...", {4410, 300, 1440, 360}, true);
        row("pageListCaption", "Web Page", {90, 360, 1110, 240}, true);
        row("refreshButton", "Refresh", {5940, 300, 900, 360}, true);
        row("videoGalleryButton", "Video Gallery", {6915, 300, 1395, 360}, true);
        row("addressAlbumButton", "Album of Address...", {8400, 300, 1935, 360}, true);
        row("manageAlbumsButton", "&Manage Albums...", {7530, 15, 1770, 270}, true);
        // The maker's label lies inside the pane's rectangle.
        // `pictureButtonsCarryPicturesAndToolTips` checks that the pane covers it.
        row("makerLabel", "Tessaly Software Developers", {1680, 3480, 5295, 855}, true);
    }

    // The test compares each control's position, size, visibility and text with its row, after
    // converting the twips to pixels.
    void controlsStandWhereTheLayoutSays() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        QFETCH(bool, shown);
        auto* widget = m_window->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // Integer division rounds down. The pane's {80, 720, 10250, 8930} becomes (5, 48) with a
        // size of 683 by 595, the same rectangle the full-screen test expects after Esc.
        const QRect pixels(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
        // Positions must match exactly, for labels too.
        QCOMPARE(widget->pos(), pixels.topLeft());
        // Captions may grow to fit a stand-in font; nothing else changes size.
        if (qobject_cast<QLabel*>(widget) != nullptr)
            QVERIFY(widget->width() >= pixels.width() && widget->height() >= pixels.height());
        else
            QCOMPARE(widget->size(), pixels.size());
        // Only `pageLoaderPane` is expected to be hidden.
        QCOMPARE(widget->isVisible(), shown);
        // Text is compared only for labels and buttons. For other controls the text column is
        // empty and unused.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), text);
    }

    void pictureButtonsCarryPicturesAndToolTips() {
        for (const char* name :
             {"tutorialButton", "downloadButton", "slideShowButton", "closeButton"})
            QVERIFY2(!control<QToolButton>(name)->icon().isNull(), name);
        QCOMPARE(control<QToolButton>("tutorialButton")->toolTip(),
                 QStringLiteral("You can see its online tutorial here"));
        QCOMPARE(control<QToolButton>("downloadButton")->toolTip(),
                 QStringLiteral("Download selected Web Page Images."));
        QCOMPARE(control<QToolButton>("slideShowButton")->toolTip(),
                 QStringLiteral("Right Click any image in web page and add in image list then You "
                                "can enjoy with slide show"));
        QVERIFY(control<QToolButton>("closeButton")->toolTip().isEmpty());
        QVERIFY(!m_window->windowIcon().isNull());
        // The pane covers the maker's label.
        auto* maker = control<QLabel>("makerLabel");
        // The pane's rectangle encloses the label's rectangle.
        QVERIFY(pane().geometry().contains(maker->geometry()));
        // At the label's centre, the widget found is not the label, so the pane lies on top of it.
        QVERIFY(m_window->childAt(maker->geometry().center()) != maker);
    }

    // Rows cover growing, growing only in height, shrinking, the exact minimum, and a request
    // below the minimum, which the window must clamp.
    void resizingGrowsThePaneAndKeepsTheRowsOnTheirEdges_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider and taller") << QSize(1280, 960);
        QTest::newRow("only taller") << QSize(693, 1000);
        QTest::newRow("smaller") << QSize(560, 420);
        QTest::newRow("smallest") << MainWindow::kMinimumSize;
        // 200 by 150 is below the minimum, so the size actually reached is read back rather than
        // taken from the row.
        QTest::newRow("below the smallest") << QSize(200, 150);
    }

    // The pane must take up every change in size, while the top rows stay anchored to the top edge
    // and the bottom buttons to the bottom-right corner.
    void resizingGrowsThePaneAndKeepsTheRowsOnTheirEdges() {
        QFETCH(QSize, size);
        const QSize opening = m_window->size();
        const auto openingGeometries = shownGeometries();
        m_window->resize(size);
        // Lets the resize and the layout it triggers take effect before geometries are read.
        QCoreApplication::processEvents();
        const QSize now = m_window->size();
        // For the "below the smallest" row, this is what proves the window clamped the request.
        QVERIFY(now.width() >= m_window->minimumWidth() &&
                now.height() >= m_window->minimumHeight());
        // `gained` can be negative. Going from 693x689 to 560x420 gives (-133, -269), so the pane
        // shrinks by that much and the bottom buttons move up and left by it.
        const QSize gained = now - opening;
        const auto geometries = shownGeometries();
        // The pane takes all the room; the rows keep their distance to their edges.
        const QRect paneAtOpening = openingGeometries.at(QStringLiteral("previewPane"));
        // The pane keeps its top-left corner and changes size by exactly `gained`.
        QCOMPARE(geometries.at(QStringLiteral("previewPane")),
                 paneAtOpening.adjusted(0, 0, gained.width(), gained.height()));
        // Each bottom button moves by `gained` without changing size, so it keeps its distance to
        // the right and bottom edges.
        for (const char* name :
             {"tutorialButton", "downloadButton", "slideShowButton", "closeButton"}) {
            const QRect before = openingGeometries.at(QLatin1String(name));
            QCOMPARE(geometries.at(QLatin1String(name)),
                     before.translated(gained.width(), gained.height()));
        }
        // These controls keep their top, so the upper rows stay where they are whatever the
        // height. `at` throws if one of them is not among the visible, named controls.
        for (const char* name : {"startPageOption", "pageList", "refreshButton", "aboutButton"})
            QCOMPARE(geometries.at(QLatin1String(name)).top(),
                     openingGeometries.at(QLatin1String(name)).top());
        // Everything shown lies inside the window, and no two controls overlap, save the
        // maker's label that the pane covers.
        for (const auto& [name, geometry] : geometries) {
            // After the resize, every visible, named control still lies inside the window.
            QVERIFY2(m_window->rect().contains(geometry), qPrintable(name));
            for (const auto& [other, otherGeometry] : geometries) {
                // `name < other` checks each pair once. The maker's label is left out because the
                // pane covers it by design.
                if (name < other && name != QStringLiteral("makerLabel") &&
                    other != QStringLiteral("makerLabel"))
                    QVERIFY2(!geometry.intersects(otherGeometry),
                             qPrintable(name + QStringLiteral(" overlaps ") + other));
            }
        }
        // Back at the opening size, everything is where it was.
        m_window->resize(opening);
        // Lets the return to the opening size take effect.
        QCoreApplication::processEvents();
        // Every geometry, not only the ones checked above, must be back where it was at opening.
        QVERIFY(shownGeometries() == openingGeometries);
    }

    // Full screen is entered three ways: the F11 key, the button, and the action behind both.
    void fullScreenShowsThePaneAloneAndEscBringsTheWindowBack_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("F11") << "F11";
        QTest::newRow("the button") << "button";
        QTest::newRow("the action") << "action";
    }

    void fullScreenShowsThePaneAloneAndEscBringsTheWindowBack() {
        QFETCH(QString, how);
        // The window must be exposed and active, or key clicks may not reach its shortcuts.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const QRect normal = m_window->geometry();
        // F11 goes to a bottom-row button rather than to the window, so the key must work from a
        // child control that has the focus.
        if (how == "F11")
            QTest::keyClick(control<QToolButton>("closeButton"), Qt::Key_F11);
        else if (how == "button")
            control<QToolButton>("fullScreenButton")->click();
        else
            m_window->findChild<QAction*>(QStringLiteral("fullScreenAction"))->trigger();
        // The pane-alone state is set at once. Full screen depends on the window system, so
        // `isFullScreen` and the geometry are polled with `QTRY_`.
        QVERIFY(m_window->isPaneAlone());
        QTRY_VERIFY(m_window->isFullScreen());
        QTRY_COMPARE(pane().geometry(), m_window->rect());
        for (const char* name : {"startPageOption", "pageList", "closeButton", "fullScreenButton"})
            QVERIFY2(!control<QWidget>(name)->isVisible(), name);

        // Esc leaves full screen only; the window stays open as it was.
        QTest::keyClick(pane().focusProxy() ? pane().focusProxy() : &pane(), Qt::Key_Escape);
        // Esc goes to the pane's focus proxy when it has one, where a user's key press in the page
        // would land.
        QVERIFY(!m_window->isPaneAlone());
        QTRY_VERIFY(!m_window->isFullScreen());
        QVERIFY(m_window->isVisible());
        // Polled, because leaving full screen reaches the window system in its own time.
        QTRY_COMPARE(m_window->geometry(), normal);
        for (const char* name : {"startPageOption", "pageList", "closeButton", "fullScreenButton"})
            QVERIFY2(control<QWidget>(name)->isVisible(), name);
        QVERIFY(!control<QWidget>("pageLoaderPane")->isVisible());
        // The pane returns to its laid-out rectangle of {80, 720, 10250, 8930} twips divided by
        // 15.
        QCOMPARE(pane().geometry(), QRect(5, 48, 683, 595));
    }

    // The fixture's window is dropped, and a new one opens with the cursor on the screen named
    // "Small". It must fit inside that screen's available area.
    void opensInsideAScreenSmallerThanTheWindow() {
        m_window.reset();
        const QRect small = screenNamed("Small")->availableGeometry();
        // The cursor marks the screen the window is expected to open on.
        QCursor::setPos(small.center());
        MainWindow window(*m_state, m_messages, m_chooser, ui::MainWindowFeatures{});
        window.showOpeningPages();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(small.contains(window.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(window.x())
                                                                   .arg(window.y())
                                                                   .arg(window.width())
                                                                   .arg(window.height())));
        // At least one side is below the opening size, so the window really had to shrink.
        QVERIFY(window.width() < 693 || window.height() < 689);
        // Shrunk, the bottom row stays in reach.
        const auto* close = window.findChild<QWidget*>(QStringLiteral("closeButton"));
        QVERIFY(window.rect().contains(close->geometry()));
        // Puts the cursor back on the main screen, so later tests do not open their windows on the
        // small one.
        QCursor::setPos(screenNamed("Desktop")->geometry().center());
    }

    // The saved rectangle is restored only when it lies wholly on a present screen. Otherwise the
    // window must open inside the main screen's available area.
    void theRunRemembersWhereTheWindowWasLeft_data() {
        QTest::addColumn<QRect>("left");
        QTest::addColumn<bool>("restored");
        QTest::newRow("on the screen") << QRect(100, 120, 900, 700) << true;
        QTest::newRow("on a screen that is gone") << QRect(9000, 120, 900, 700) << false;
        QTest::newRow("partly off the screen") << QRect(1500, 900, 900, 700) << false;
    }

    // Each `runOnce` drives a whole `runMainWindow` call. The zero-delay timer fires once the
    // run's event loop is going, acts on the window, and closes it, which ends the run with 0.
    void theRunRemembersWhereTheWindowWasLeft() {
        QFETCH(QRect, left);
        QFETCH(bool, restored);
        m_window.reset();
        UserSettings settings;
        // Points the state at the built-in site on the port that the user settings hold.
        m_state->webSiteUrl = builtInSiteUrl(settings.sitePort()).toStdString();
        // `act` is copied into the timer's lambda, because `runOnce` returns before the next run
        // and `act` must stay valid until the timer fires.
        const auto runOnce = [this](const std::function<void(MainWindow&)>& act) {
            QTimer::singleShot(0, this, [this, act] {
                auto* window = findMainWindow();
                QVERIFY(window != nullptr);
                act(*window);
                window->close();
            });
            // Blocks until the window is closed by the timer's action.
            QCOMPARE(ui::runMainWindow(*m_state, m_messages, m_chooser, {}), 0);
        };
        runOnce([&left](MainWindow& window) { window.setGeometry(left); });
        // A fresh `UserSettings` reads what closing the first run wrote.
        QCOMPARE(UserSettings().mainWindowGeometry(), left);
        QRect opened;
        runOnce([&opened](MainWindow& window) { opened = window.geometry(); });
        // The second run's opening geometry is compared with the rectangle the first run left.
        if (restored)
            QCOMPARE(opened, left);
        else
            QVERIFY(screenNamed("Desktop")->availableGeometry().contains(opened));
    }

    // Rows give the chooser's answer, the album name, the entries to store, and the title expected
    // both as shown and as it appears in the form's address.
    void albumGalleryHoldsEachAddressTwiceInOrder_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("albumName");
        QTest::addColumn<Entries>("entries");
        // The album's name as the request page's title and at the end of its form's address.
        QTest::addColumn<QString>("titleShown");
        QTest::addColumn<QString>("titleInAddress");
        // Answers are stored as `int` so the data column needs no registered metatype. They are
        // cast back with `Answer(answer)`.
        const auto select = int(ScriptedAlbumChooser::Answer::Select);
        const auto cancel = int(ScriptedAlbumChooser::Answer::Cancel);
        const std::string site = m_site.root();
        QTest::newRow("two entries")
            << select << "Holiday" << Entries{site + "/a.jpg", "http://example.invalid/b.png"}
            << "Holiday"
            << "Holiday";
        // "Sun & Sea" tests escaping: the shown title is HTML-escaped to `&amp;`, while the
        // address is percent-encoded, with a space as `%20` and `&` as `%26`.
        QTest::newRow("one entry")
            << select << "Sun & Sea" << Entries{site + "/only.jpg"} << "Sun &amp; Sea"
            << "Sun%20%26%20Sea";
        QTest::newRow("empty album") << select << "Empty" << Entries{} << "Empty"
                                     << "Empty";
        // The album is stored with an entry, but `Cancel` returns the empty album. The request
        // therefore carries no addresses and empty titles.
        QTest::newRow("cancel") << cancel << "Holiday" << Entries{site + "/not-shown.jpg"} << ""
                                << "";
    }

    void albumGalleryHoldsEachAddressTwiceInOrder() {
        QFETCH(int, answer);
        QFETCH(QString, albumName);
        QFETCH(Entries, entries);
        QFETCH(QString, titleShown);
        QFETCH(QString, titleInAddress);
        // `addAlbum` runs even for the cancel row, so an unused album exists in the database.
        const albumdb::Album album = addAlbum(albumName.toStdString(), entries);
        m_chooser.answer = ScriptedAlbumChooser::Answer(answer);
        m_chooser.album = album;
        // Waits for the start page to finish loading before choosing an album, so that load is not
        // mixed with the gallery's.
        QVERIFY(pane().waitUntilLoaded());

        chooseImagesAlbum();

        const bool cancelled = m_chooser.answer == ScriptedAlbumChooser::Answer::Cancel;
        // `storedAddresses` stops the run unless the database holds exactly `entries`, and gives
        // them in database order, which the gallery keeps.
        const Entries shown = cancelled ? Entries{} : storedAddresses(album.id, entries);
        QCOMPARE(m_chooser.calls, 1);
        // `galleryAlbum` is the empty album after a cancel.
        QCOMPARE(m_window->galleryAlbum(), cancelled ? albumdb::Album{} : album);
        std::string addressList;
        // Joins the addresses with commas, so {a, b} becomes "a,b", the value of the request's
        // `websites` field.
        for (const std::string& address : shown)
            addressList += (addressList.empty() ? "" : ",") + address;
        // The expected request page combines the shown title, the form address with the encoded
        // title, the comma-joined addresses, and the loading picture inside the program folder.
        const std::string request = test::expectedRequestPage(
            titleShown.toStdString(),
            m_site.url() + "/ImagesPage.php?title=" + titleInAddress.toStdString(),
            {{"websites", addressList}}, m_folder->path().string() + "/Images/loading.gif");
        // Polled, because the page is generated from the event loop even when the pause is zero.
        QTRY_COMPARE(lastPage(), request);
        QVERIFY(control<QRadioButton>("albumOption")->isChecked());
        // The gallery shows every address twice, each pair side by side.
        QCOMPARE(galleryPictureSources(), twice(shown));
        expectPageButtonsEnabled(true);
        // The snapshot that slide shows and downloads read sees the same collection.
        auto snapshot = pane().waitForSnapshot();
        QVERIFY(snapshot.ok());
        QCOMPARE(int(snapshot->images.size()), int(2 * shown.size()));
        // Snapshot image i comes from address i/2: images 0 and 1 from the first address, 2 and 3
        // from the second.
        for (std::size_t i = 0; i < snapshot->images.size(); ++i)
            QCOMPARE(snapshot->images[i].src, shown[i / 2]);
        QVERIFY(m_messages.shown.empty());
    }

    // Entries whose expiry date has passed are left out, while a date far ahead and an entry with
    // no date set are kept.
    void expiredEntriesAreLeftOutOfTheGallery() {
        const std::string site = m_site.root();
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Holiday", {site + "/a.jpg", site + "/expired.jpg",
                                               site + "/later.jpg", site + "/expired-too.jpg"});
        // The expiry format is "YYYY-MM-DD HH:MM:SS", matching how `setExpiry` writes the column.
        setExpiry(site + "/expired.jpg", "2001-02-03 04:05:06");
        setExpiry(site + "/later.jpg", "2999-01-01 00:00:00");
        setExpiry(site + "/expired-too.jpg", "1999-12-31 23:59:59");
        QVERIFY(pane().waitUntilLoaded());

        chooseImagesAlbum();

        // Of the four entries, only a.jpg (no date) and later.jpg (a future date) remain, each
        // shown twice.
        QCOMPARE(galleryPictureSources(), twice({site + "/a.jpg", site + "/later.jpg"}));
    }

    // Back from the album manager (or another run), the window shows the album as it now is;
    // an album that did not change is not asked for again.
    void galleryOfAChangedAlbumIsRequestedAnewWhenShownAgain() {
        // Shows a gallery, checks that coming back to an unchanged album requests nothing new,
        // then changes the album through a second connection and checks that the next return shows
        // the new contents.
        const std::string site = m_site.root();
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Holiday", {site + "/a.jpg", site + "/b.jpg"});
        QVERIFY(pane().waitUntilLoaded());
        chooseImagesAlbum();
        QCOMPARE(galleryPictureSources(), twice({site + "/a.jpg", site + "/b.jpg"}));

        // A second top-level window that the user can switch to and back from.
        QWidget elsewhere;
        elsewhere.show();
        // The first return, before any change to the album.
        comeBackFrom(elsewhere);
        // No pause timer was started, so the unchanged album was not requested again.
        QVERIFY(requestPause() == nullptr);
        expectPageButtonsEnabled(true); // a gallery on its way turns them off

        // A separate connection to the same file stands for another program writing the album.
        auto other = albumdb::Database::open(m_folder->database());
        QVERIFY(other.ok());
        // Deletes a.jpg's row, leaving only b.jpg in the album.
        QVERIFY(other->execute("DELETE FROM FvPages WHERE URL_Description = '" + site + "/a.jpg'")
                    .ok());
        // The second return, after the change.
        comeBackFrom(elsewhere);
        // Allows up to 30 seconds for the new request, its pause and the page load.
        QTRY_COMPARE_WITH_TIMEOUT(galleryPictureSources(), twice({site + "/b.jpg"}), 30000);
        QVERIFY(m_messages.shown.empty());
    }

    // Album entries and an album name built to break out of attributes, tags, the request form or
    // the `javascript:` scheme. Each one calls a fetch to a local canary that counts visits.
    void hostileEntriesShowAsPicturesAndRunNoScript() {
        // The canary counts every request it receives. A count above zero would mean some script
        // ran.
        test::LoopbackPeer canary;
        const std::string fetch = "fetch('" + canary.url("/canary").toStdString() + "')";
        // Each entry tries a different way to break out: a quoted attribute, a closing tag before
        // a script, the `javascript:` scheme, a raw tag, and closing the request page's textarea
        // and form.
        const Entries entries = {
            "http://example.invalid/a.jpg?x=1&y=2",
            "x\" onerror=\"" + fetch + "\" y=\"",
            "\"><script>" + fetch + "</script>",
            "javascript:" + fetch,
            "<img src=x onerror=" + fetch + ">",
            "</textarea></form><script>" + fetch + "</script>",
        };
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        // The album name also carries a script and quotes, and must come out as plain title text.
        m_chooser.album = addAlbum("<script>" + fetch + "</script> & \"more\"", entries);
        QVERIFY(pane().waitUntilLoaded());

        chooseImagesAlbum();

        // Every entry comes back as the literal value of an `src` attribute, twice, in database
        // order.
        QCOMPARE(galleryPictureSources(), twice(storedAddresses(m_chooser.album.id, entries)));
        // Waits until every picture has loaded or failed, so any `onerror` handler would already
        // have run before the canary is read.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(pane().page(), "[...document.images].every(i => i.complete)").toBool(), 30000);
        // No `script` element exists in the gallery's document.
        QCOMPARE(evaluate(pane().page(), "document.querySelectorAll('script').length").toInt(), 0);
        QCOMPARE(evaluate(pane().page(), "document.title").toString(),
                 QString::fromStdString(m_chooser.album.name));
        // The canary answers real scripts (the pane test proves it); none ran here.
        QCOMPARE(canary.canaryVisits.load(), 0);
    }

    // Uses the real selection dialog in place of the scripted chooser, and answers it by clicking
    // its button.
    void theSelectDialogsChoiceReachesTheGallery() {
        const Entries entries = {"http://example.invalid/one.jpg",
                                 "http://example.invalid/two.jpg"};
        addAlbum("Two pictures", entries);
        // The dialog chooser lives on the stack. `openWindow` opens a window that holds a
        // reference to it.
        ui::DialogAlbumChooser dialog;
        // No features and no pause, so the gallery follows the choice at once.
        openWindow(dialog, {}, 0ms);
        // The user presses "Select Picture" on the first (only) album once the dialog is up.
        QTimer answer;
        // Polls for the active modal dialog. Once it is found, the timer stops before the click,
        // so the button is pressed only once.
        connect(&answer, &QTimer::timeout, this, [&answer] {
            auto* dialog = dynamic_cast<ui::SelectAlbumDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            answer.stop();
            selectPictureButton(*dialog)->click();
        });
        // The timer is started before the click below, so that it is already polling when the
        // dialog comes up during that click.
        answer.start(10);
        chooseImagesAlbum();
        QCOMPARE(m_window->galleryAlbum().name, std::string("Two pictures"));
        QCOMPARE(galleryPictureSources(),
                 twice(storedAddresses(m_window->galleryAlbum().id, entries)));
        expectPageButtonsEnabled(true);
        QVERIFY(m_messages.shown.empty());
    }

    void closeBoxOfTheDialogRepeatsThePreviousChoice() {
        const Entries entries = {"http://example.invalid/kept.jpg"};
        // First choice: the album "Kept" with its one entry.
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Kept", entries);
        chooseImagesAlbum();
        QCOMPARE(galleryPictureSources(), twice(entries));
        // From now on the chooser returns no album, as after the close box.
        m_chooser.answer = ScriptedAlbumChooser::Answer::CloseBox;
        optionClick("startPageOption");
        QVERIFY(pane().waitUntilLoaded());
        // After leaving for the start page, the close box brings the gallery of the previous
        // choice back.
        chooseImagesAlbum();
        QCOMPARE(galleryPictureSources(), twice(entries));
    }

    // The window must keep running its event loop during the pause. Nothing is generated until the
    // pause ends, and then the gallery is the one page shown.
    void theWindowAnswersDuringThePause() {
        // Opens with the real request pause, so the album gallery is held back.
        openWindow({}, MainWindowServices::kRequestPause);
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Paused", {"http://example.invalid/p.jpg"});
        QVERIFY(pane().waitUntilLoaded());
        optionClick("albumOption");
        // The active pause timer is found among the window's direct children.
        QVERIFY(requestPause() != nullptr); // the request page waits for it
        // No page has been generated yet.
        QVERIFY(m_pages->shown().empty());
        bool answered = false;
        // A zero-delay timer fires only if the event loop is running while the pause is active.
        QTimer::singleShot(0, this, [&] { answered = true; });
        QTRY_VERIFY(answered);
        // Checked right after the event loop has turned once, while the gallery is not yet
        // written.
        QVERIFY(pane().url().path() != kGalleryPath); // still before the write
        QCOMPARE(galleryPictureSources(), twice({"http://example.invalid/p.jpg"}));
        // Exactly one generated page, the album gallery, once the pause has run out.
        QCOMPARE(m_pages->shown().size(), std::size_t(1));
        QVERIFY(m_pages->shown()[0].content == ui::PaneContent::AlbumGallery);
    }

    // Choosing the start page during the pause drops the pending gallery. The pause timer is
    // destroyed unfired, and the start page stays in the pane.
    void winnerDuringThePauseKeepsTheStartPage() {
        openWindow({}, MainWindowServices::kRequestPause);
        optionClick("albumOption");
        // Watches the timer that the album option click started, before the start page is chosen.
        PauseWatch pause(requestPause());
        optionClick("startPageOption");
        QVERIFY(pane().waitUntilLoaded());
        // Returns false if no pause was running or if it fired.
        QVERIFY(pause.endsWithoutFiring());
        QVERIFY(pane().waitUntilLoaded());
        QCOMPARE(pane().url(), m_window->startPageUrl());
        expectPageButtonsEnabled(false);
    }

    // "Create Slide Show" turns every slide show to the pictures of the page shown, until
    // "Winner" turns them back to the slide-show list.
    void buttonStatesFollowTheState() {
        // Records the kind of pictures each slide show was asked for.
        std::vector<SlideShowPictures> slideShows;
        ui::MainWindowFeatures features;
        // Writes a small page, so the pane shows something other than a gallery after the slide
        // show.
        features.writeSlideShow = [&](ui::PreviewWindow& window, SlideShowPictures pictures) {
            slideShows.push_back(pictures);
            window.showGeneratedPage("<html><body>slides</body></html>", ui::PaneContent::Other);
            return success();
        };
        openWindow(features);

        // The default `Cancel` gives the empty album, whose gallery has no pictures, yet the page
        // buttons still turn on.
        chooseImagesAlbum();
        QCOMPARE(galleryPictureSources(), Entries{});
        expectPageButtonsEnabled(true);
        // "Create Slide Show" asks for the pictures of the page shown, selects the slide-show
        // option, and turns the page buttons off, since the pane no longer shows a gallery.
        control<QToolButton>("slideShowButton")->click();
        QVERIFY(slideShows == std::vector{SlideShowPictures::ShownPage});
        QVERIFY(control<QRadioButton>("slideShowOption")->isChecked());
        // Once the slide-show page is in the pane, the page buttons are off.
        expectPageButtonsEnabled(false);
        optionClick("slideShowOption");
        QVERIFY(slideShows.back() == SlideShowPictures::ShownPage);
        // After the start page is chosen, the next slide show uses the slide-show list, making the
        // third call in all.
        optionClick("startPageOption");
        expectPageButtonsEnabled(false);
        optionClick("slideShowOption");
        // Counts the calls from the button, from the option while the pictures of the page shown
        // are still in force, and from the option after the start page.
        QCOMPARE(slideShows.size(), std::size_t(3));
        QVERIFY(slideShows.back() == SlideShowPictures::SlideShowList);
        QVERIFY(m_messages.shown.empty());
    }

    // Four failures in a row, each shown as a critical message with the window's title. Only the
    // texts of the last two are checked. Afterwards the window must still load the start page.
    void failuresAreShownAndTheWindowStaysUsable() {
        // No slide-show or download feature in this window: each says so.
        optionClick("slideShowOption");
        // The download button is off on the start page, so it is enabled just for this click and
        // then turned off again.
        control<QToolButton>("downloadButton")->setEnabled(true);
        control<QToolButton>("downloadButton")->click();
        control<QToolButton>("downloadButton")->setEnabled(false);
        // Makes the chooser throw, which gives the third message.
        m_chooser.answer = ScriptedAlbumChooser::Answer::Fail;
        optionClick("albumOption");
        m_chooser.answer = ScriptedAlbumChooser::Answer::Cancel;
        // With no database, choosing the album option gives the fourth message, even though the
        // chooser would answer `Cancel`.
        m_state->database.reset();
        optionClick("albumOption");
        // One message each for slide show, download, the chooser's failure, and the missing
        // database.
        QCOMPARE(int(m_messages.shown.size()), 4);
        for (const Message& message : m_messages.shown) {
            QCOMPARE(message.title, std::string("Orvetta"));
            QCOMPARE(message.icon, MessageIcon::Critical);
        }
        QCOMPARE(m_messages.shown[2].text, std::string("The album list could not be read."));
        QCOMPARE(m_messages.shown[3].text, std::string("The album database is not open."));
        expectPageButtonsEnabled(false);
        optionClick("startPageOption");
        QVERIFY(pane().waitUntilLoaded());
        QCOMPARE(pane().url(), m_window->startPageUrl());
    }

    // Drops the entries table after the album is chosen, so reading the gallery fails. The message
    // names the database file and the error text the database gave back.
    void aGalleryTheDatabaseCannotGiveSaysWhy() {
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Holiday", {"http://host/a.jpg"});
        // Drops the entries table that reading the gallery needs.
        QVERIFY(m_state->database->execute("DROP TABLE FvPages").ok());
        chooseImagesAlbum();
        QCOMPARE(m_messages.shown.size(), std::size_t(1));
        // The message names the database file and the exact error text it returned.
        QCOMPARE(
            m_messages.shown[0],
            (Message{"The album gallery was not shown: the album database " +
                         m_folder->database().string() + " answered \"no such table: FvPages\".",
                     "Orvetta", MessageIcon::Critical}));
        expectPageButtonsEnabled(false);
    }

    // A gallery of five, one missing on its server: four files, and the message names it.
    void downloadImagesSavesTheGalleryAndNamesWhatFailed() {
        // Path segments such as `/status/404/` ask the picture server to answer with that status.
        // The message below shows 404 for this address.
        test::PictureServer pictures;
        const std::string missing = pictures.url("/status/404/c.jpg");
        // Opens with the built-in features, so downloading really fetches and writes files.
        openWindow(ui::builtInFeatures());
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album =
            addAlbum("Five", {pictures.url("/pics/a.jpg"), pictures.url("/pics/b.jpg"), missing,
                              pictures.url("/pics/d.jpg"), pictures.url("/pics/e.jpg")});
        QVERIFY(pane().waitUntilLoaded());
        chooseImagesAlbum();
        // 5 entries, shown twice each, give 10 picture sources.
        QCOMPARE(galleryPictureSources().size(), 10u);
        QTemporaryDir folder;
        // The next folder pick returns the temporary folder, so no folder dialog needs answering.
        setNextPickedFolder(folder.path());

        // A real mouse click, as a user would press the button.
        QTest::mouseClick(control<QToolButton>("downloadButton"), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(m_messages.shown.size(), 1u, 30000);
        QCOMPARE(m_messages.shown[0],
                 (Message{"4 Image(s) are downloaded successfully.\n\n1 Image(s) could not be "
                          "downloaded:\n" +
                              missing + " (the server answered 404 Not Found)",
                          "Orvetta", MessageIcon::Exclamation, MessageButtons::Ok}));
        // Only four files arrive, although the gallery holds ten sources. Each is named after the
        // last segment of its address. Hidden files are listed as well, so a leftover hidden file
        // would also fail the comparison.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
    }

    // The buttons come on only once the chosen album's gallery stands in the pane: never during
    // the pause, nor while the request page posts and the gallery loads.
    void pageButtonsComeOnOnceTheGalleryHasLoaded() {
        // A 5 ms watch records any moment when a page button is on while the pane is not on the
        // gallery path or is still loading.
        openWindow({}, MainWindowServices::kRequestPause);
        const Entries entries = {"http://example.invalid/waited-for.jpg"};
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Waited for", entries);
        QVERIFY(pane().waitUntilLoaded());
        // Pane addresses seen while a button was on too early.
        QStringList onTooEarly;
        QTimer watch;
        // Either page button being on counts as "on".
        connect(&watch, &QTimer::timeout, this, [&] {
            const bool on = control<QToolButton>("downloadButton")->isEnabled() ||
                            control<QToolButton>("slideShowButton")->isEnabled();
            // Records the pane's address each time a button is on too early.
            if (on && (pane().url().path() != kGalleryPath || pane().busy()))
                onTooEarly << pane().url().toString();
        });
        watch.start(5);

        // The click returns during the pause.
        chooseImagesAlbum();

        // Still inside the pause, so both buttons are off.
        expectPageButtonsEnabled(false);
        QCOMPARE(galleryPictureSources(), twice(entries));
        QTRY_VERIFY(control<QToolButton>("downloadButton")->isEnabled());
        expectPageButtonsEnabled(true);
        watch.stop();
        // The 5 ms watch may record one address many times, so it is listed once in the failure
        // text.
        onTooEarly.removeDuplicates();
        QVERIFY2(onTooEarly.isEmpty(), qPrintable(onTooEarly.join(QLatin1String(", "))));
    }

    // Any other command during the pause drops the gallery still to be written: what the user
    // chose last stays in the pane.
    void anotherCommandDropsThePendingGallery_data() {
        // Rows give the command to run during the pause and the title the pane must end on.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("page list") << "page list"
                                   << "page album";
        QTest::newRow("Video Gallery") << "video gallery"
                                       << "video gallery";
        QTest::newRow("Album of Address...") << "address"
                                             << "address album";
        QTest::newRow("Images Slide Show") << "slide show"
                                           << "slide show";
        // The start page's own title, as the first test reads it.
        QTest::newRow("Winner") << "winner"
                                << "Brisklet";
    }

    // Each command's feature writes a page titled after it. The album option starts a pause, and
    // then the command is run before that pause ends.
    void anotherCommandDropsThePendingGallery() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        ui::MainWindowFeatures features;
        features.showPageAlbum = showsPage("page album");
        features.showVideoGallery = showsPage("video gallery");
        features.showLinkedPageAlbum = showsPage("address album");
        features.writeSlideShow = showsPage("slide show");
        openWindow(features, MainWindowServices::kRequestPause);
        // Gives "Album of Address..." an address to work on, so that command goes ahead.
        m_addressAnswer = "http://example.invalid/page.html";
        m_chooser.answer = ScriptedAlbumChooser::Answer::Select;
        m_chooser.album = addAlbum("Dropped", {"http://example.invalid/dropped.jpg"});
        QVERIFY(pane().waitUntilLoaded());
        chooseImagesAlbum();
        PauseWatch pause(requestPause());

        // The page list is driven by emitting `activated(0)` directly, rather than by opening its
        // popup.
        if (command == "page list")
            emit control<QComboBox>("pageList")->activated(0);
        else if (command == "video gallery")
            QTest::mouseClick(control<QPushButton>("videoGalleryButton"), Qt::LeftButton);
        else if (command == "address")
            QTest::mouseClick(control<QPushButton>("addressAlbumButton"), Qt::LeftButton);
        else if (command == "slide show")
            optionClick("slideShowOption");
        else
            optionClick("startPageOption");

        // The gallery's pause timer goes without firing, and the pane shows the command's page,
        // not the gallery.
        QVERIFY(pause.endsWithoutFiring());
        QVERIFY(pane().waitUntilLoaded());
        QVERIFY(pane().url().path() != kGalleryPath);
        QCOMPARE(evaluate(pane().page(), "document.title").toString(), title);
        expectPageButtonsEnabled(false);
        QVERIFY(m_messages.shown.empty());
    }

    // "Click on thumbnail to view image details": a click on a thumbnail of an album opens its
    // picture in the user's browser when it is a web address, and nothing otherwise.
    void thumbnailsOpenOnlyWebAddressesInTheDefaultBrowser_data() {
        // Only the http and https rows open a browser. `file`, `ftp`, `data` and `javascript`
        // addresses do nothing.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.invalid/full/a.jpg" << true;
        QTest::newRow("https") << "https://example.invalid/full/b.png?size=large" << true;
        QTest::newRow("file") << "file:///etc/hostname" << false;
        QTest::newRow("ftp") << "ftp://example.invalid/c.jpg" << false;
        QTest::newRow("data") << "data:image/gif;base64,R0lGODlhAQABAAAAACw=" << false;
        QTest::newRow("javascript") << "javascript:void(0)" << false;
    }

    // Writes an album page with one picture, shows it in the pane, clicks the centre of its
    // thumbnail, and checks what reaches `openUrl` while the pane stays on the album page.
    void thumbnailsOpenOnlyWebAddressesInTheDefaultBrowser() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        // The picture has the row's address, a size of 120 by 90, and 2048 as its last field.
        auto album = pagealbum::writeAlbumPage({PictureInfo{address.toStdString(), 120, 90, 2048}},
                                               m_folder->path().string());
        QVERIFY(album.ok());
        QVERIFY(pane().waitUntilLoaded());
        pane().writePage(*album);
        QVERIFY(pane().waitUntilLoaded());
        const QUrl albumUrl = pane().url();
        // The thumbnail's centre in page coordinates, which are used below as coordinates within
        // the focus proxy.
        const QVariantList centre =
            evaluate(pane().page(), "(() => { const r = document.images[0].getBoundingClientRect();"
                                    " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                .toList();
        QCOMPARE(centre.size(), 2);
        QVERIFY(pane().focusProxy() != nullptr);

        // The click goes to the pane's focus proxy, where a user's mouse click would land.
        QTest::mouseClick(pane().focusProxy(), Qt::LeftButton, {},
                          QPoint(centre[0].toInt(), centre[1].toInt()));

        // A browser open can be waited for. A refused address gives nothing to wait for, so a
        // fixed second has to pass instead.
        if (opened)
            QTRY_COMPARE(m_openedUrls.size(), std::size_t(1));
        else
            QTest::qWait(1000);
        QCOMPARE(m_openedUrls, opened ? std::vector<QUrl>{QUrl(address)} : std::vector<QUrl>{});
        QVERIFY(pane().waitUntilLoaded());
        // The click leaves the pane on the album page.
        QCOMPARE(pane().url(), albumUrl);
        QVERIFY(m_messages.shown.empty());
    }

    // Each option's caption shows its whole text, nothing lies over it, and a click on it
    // chooses the option as a click on the option itself does.
    void optionCaptionsShowWholeAndChooseTheirOption_data() {
        // `next` is the control expected to start to the right of the caption's text.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("next"); // the control to the right of the caption
        QTest::newRow("Winner") << "startPageCaption"
                                << "startPageOption"
                                << "slideShowOption";
        QTest::newRow("Images Slide Show") << "slideShowCaption"
                                           << "slideShowOption"
                                           << "albumOption";
        QTest::newRow("Images Album") << "albumCaption"
                                      << "albumOption"
                                      << "manageAlbumsButton";
    }

    // The caption's whole text fits inside its contents, no other widget lies over it along its
    // middle row, and it ends before the next control. A click on the caption then acts as a click
    // on its option.
    void optionCaptionsShowWholeAndChooseTheirOption() {
        QFETCH(QString, caption);
        QFETCH(QString, option);
        QFETCH(QString, next);
        std::vector<SlideShowPictures> slideShows;
        ui::MainWindowFeatures features;
        features.writeSlideShow = [&slideShows](ui::PreviewWindow&, SlideShowPictures pictures) {
            slideShows.push_back(pictures);
            return success();
        };
        openWindow(features);
        auto* label = m_window->findChild<QLabel*>(caption);
        QVERIFY(label != nullptr);
        // The contents rectangle must be at least as wide as the text's advance in the caption's
        // own font.
        const QRect text = label->contentsRect();
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY(text.width() >= textWidth);
        const QPoint start = label->mapTo(m_window.get(), text.topLeft());
        const int middle = start.y() + text.height() / 2;
        // Steps one pixel at a time along the middle of the text. At each point, the widget found
        // must be the caption itself.
        for (int x = start.x(); x < start.x() + textWidth; ++x)
            QVERIFY2(m_window->childAt(x, middle) == label,
                     qPrintable(QStringLiteral("covered at x = %1").arg(x)));
        // The text ends at or before the left edge of the next control.
        QVERIFY(start.x() + textWidth <= m_window->findChild<QWidget*>(next)->x());

        // Slide shows of the page shown from here on, until Winner.
        auto* createSlideShow = control<QToolButton>("slideShowButton");
        // The button is off on the start page, so it is enabled just for this click.
        createSlideShow->setEnabled(true);
        createSlideShow->click();
        // Forgets the call made by the button, so only calls from the caption click are counted.
        slideShows.clear();
        // Unchecks the caption's option, so the click on the caption has to be what checks it. The
        // start page caption needs no reset, since the button left the slide-show option checked.
        if (option != "startPageOption")
            control<QRadioButton>("startPageOption")->setChecked(true);
        // A click on the caption's label, not on the option.
        QTest::mouseClick(label, Qt::LeftButton);

        auto* chosen = m_window->findChild<QRadioButton*>(option);
        QVERIFY(chosen->isChecked());
        // The slide-show caption writes one slide show, and the album caption asks the chooser
        // once.
        QCOMPARE(int(slideShows.size()), option == "slideShowOption" ? 1 : 0);
        QCOMPARE(m_chooser.calls, option == "albumOption" ? 1 : 0);
        // Only the start page caption brings the slide-show list back. After any other caption,
        // slide shows still show the pictures of the page shown.
        optionClick("slideShowOption");
        QCOMPARE(slideShows.back() == SlideShowPictures::SlideShowList,
                 option == "startPageOption");
    }

    // The tutorial opens on the site's own host port at the path `/Orvetta.html`. When the browser
    // cannot open it, a message says so.
    void tutorialOpensInTheDefaultBrowser() {
        control<QToolButton>("tutorialButton")->click();
        QCOMPARE(int(m_openedUrls.size()), 1);
        QCOMPARE(m_openedUrls[0].scheme(), QStringLiteral("http"));
        QCOMPARE(m_openedUrls[0].path(), QStringLiteral("/Orvetta.html"));
        QCOMPARE(m_openedUrls[0].port(), QUrl(QString::fromStdString(m_site.url())).port());
        // `openUrl` now reports failure.
        m_browserOpens = false;
        control<QToolButton>("tutorialButton")->click();
        QCOMPARE(int(m_messages.shown.size()), 1);
        QCOMPARE(m_messages.shown[0].title, std::string("Orvetta"));
    }

    // The about box opens from its button and from F1. A 10 ms timer notes the object name of the
    // modal box that comes up, and closes it.
    void aboutBoxOpensFromItsButtonAndF1() {
        for (const bool byKey : {false, true}) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
            QString shown;
            // Polls for the modal box, records its name, and closes it, so each opening returns.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    shown = box->objectName();
                    box->close();
                }
            });
            closer.start(10);
            // F1 goes to the window itself, which has just been activated.
            if (byKey)
                QTest::keyClick(m_window.get(), Qt::Key_F1);
            else
                control<QToolButton>("aboutButton")->click();
            QVERIFY2(shown == QStringLiteral("aboutDialog"), byKey ? "F1" : "button");
        }
        QVERIFY(m_messages.shown.empty());
    }

    // Tab goes from the top of the window to the bottom, and the control with the focus is
    // framed where every style shows it; a click gives focus without the frame.
    void tabGoesTopToBottomWithAVisibleFrame() {
        // Tab goes through the controls in `order` from top to bottom. The focus ring must frame
        // each one and stay visible, and a mouse click hides it.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QVERIFY(pane().waitUntilLoaded());
        auto* ring = m_window->findChild<ui::FocusRing*>();
        QVERIFY(ring != nullptr);
        // The Tab order expected, from the full-screen button at the top to Close at the bottom.
        const QStringList order = {"fullScreenButton",   "startPageOption", "slideShowOption",
                                   "albumOption",        "aboutButton",     "pageList",
                                   "pickPicturesButton", "refreshButton",   "videoGalleryButton",
                                   "addressAlbumButton", "previewPane",     "tutorialButton",
                                   "closeButton"};
        // Starts on the last control, so the first Tab wraps around to the first one.
        control<QWidget>("closeButton")->setFocus(Qt::OtherFocusReason);
        int lastTop = -1;
        for (const QString& name : order) {
            QWidget* expected = control<QWidget>(name.toLatin1().constData());
            // A page takes a Tab for each of its links before the focus leaves it.
            for (int tab = 0; tab < 50 && ring->framed() != expected; ++tab) {
                // Sends Tab to the widget that has the focus, so the page itself can handle its
                // own links first. At most 50 presses are made per control.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::qWait(20); // the page passes the focus on in its own time
            }
            // After up to 50 presses, the ring must frame the expected control.
            QCOMPARE(ring->framed(), expected);
            QVERIFY(ring->isVisible());
            // The control's rectangle in window coordinates, clipped to the window, since the ring
            // can frame only what is inside it.
            const QRect framed(expected->mapTo(m_window.get(), QPoint()), expected->size());
            QVERIFY2(ring->geometry().contains(framed.intersected(m_window->rect())),
                     qPrintable(name));
            // Controls of one row stand a pixel or two apart.
            QVERIFY2(framed.top() >= lastTop - 4, qPrintable(name));
            lastTop = framed.top();
        }

        // A mouse click gives focus without showing the ring.
        QTest::mouseClick(control<QWidget>("refreshButton"), Qt::LeftButton);
        QVERIFY(!ring->isVisible());
    }

    // Two shortcuts on one key cancel each other out: on desktops whose own Quit key is Ctrl+Q,
    // Ctrl+Q would close nothing.
    void noTwoShortcutsShareAKey() {
        // Collects the keys of every shortcut object and every action's shortcuts. Each key may
        // appear only once across both.
        QList<QKeySequence> keys;
        for (const QShortcut* shortcut : m_window->findChildren<QShortcut*>())
            keys << shortcut->key();
        for (const QAction* action : m_window->actions())
            keys << action->shortcuts();
        // `count(key) == 1` fails for any key that is bound twice.
        for (const QKeySequence& key : keys)
            QVERIFY2(keys.count(key) == 1, qPrintable(key.toString()));
        // Every key the platform binds to Quit and to Close is taken by the window.
        for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit) +
                                           QKeySequence::keyBindings(QKeySequence::Close))
            QVERIFY2(keys.contains(key), qPrintable(key.toString()));
        // Ctrl+W and Ctrl+Q are checked on their own as well, since a platform's bindings may
        // leave one of them out.
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
        QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    }

    // Every way of closing must end `runMainWindow` with 0.
    void closingEndsTheRun_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc in the page") << "esc-page";
        QTest::newRow("Esc on a button") << "esc-button";
        QTest::newRow("Close") << "close";
        QTest::newRow("close box") << "close-box";
        QTest::newRow("Ctrl+W") << "ctrl-w";
        QTest::newRow("Ctrl+Q") << "ctrl-q";
    }

    // Runs the real run function. A zero-delay timer closes the window one of six ways, and a
    // 60-second timer closes it anyway if the run did not end.
    void closingEndsTheRun() {
        QFETCH(QString, how);
        m_window.reset();
        UserSettings settings;
        m_state->webSiteUrl = builtInSiteUrl(settings.sitePort()).toStdString();
        bool acted = false;
        // Fires once the run's event loop has started, which is when the run's window exists.
        QTimer::singleShot(0, this, [&] {
            auto* window = findMainWindow();
            QVERIFY(window != nullptr);
            auto* pane = test::control<webengine::BrowserPane>(*window, "previewPane");
            // Waits for the start page, so Esc reaches a loaded page and not one that is still
            // loading.
            pane->waitUntilLoaded();
            acted = true;
            if (how == "esc-page") {
                QWidget* page = pane->focusProxy();
                QVERIFY(page != nullptr);
                QTest::keyClick(page, Qt::Key_Escape);
            } else if (how == "esc-button") {
                QTest::keyClick(window->findChild<QWidget*>("tutorialButton"), Qt::Key_Escape);
            } else if (how == "close") {
                window->findChild<QToolButton*>("closeButton")->click();
            } else if (how.startsWith("ctrl-")) {
                // Shortcuts need an active window, so Ctrl+W and Ctrl+Q are sent only after the
                // window is active.
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
                QTest::keyClick(window->findChild<QWidget*>("pageList"),
                                how == "ctrl-w" ? Qt::Key_W : Qt::Key_Q, Qt::ControlModifier);
            } else {
                window->close();
            }
        });
        // A run that failed to end would be ended here, and fail below.
        QTimer stuck;
        // The safety timer fires once.
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, this, [this] {
            if (auto* window = findMainWindow())
                window->close();
        });
        // Sixty seconds is the longest a run may take before the safety timer closes it.
        stuck.start(60000);
        QCOMPARE(ui::runMainWindow(*m_state, m_messages, m_chooser, {}), 0);
        // Still active, so the safety timer did not fire: the chosen way of closing ended the run.
        QVERIFY(stuck.isActive());
        QVERIFY(acted);
        QVERIFY(findMainWindow() == nullptr);
    }

    // Bookmarked addresses of the site name the user's port: a replacement serves one run.
    void aTakenPortMovesTheSiteForThisRunOnly() {
        // Saves the test site's own port as the user's site port, so the built-in site finds it
        // taken. The site is moved only for this run: the saved settings keep the original port.
        UserSettings settings;
        const quint16 taken = QUrl(QString::fromStdString(m_site.url())).port();
        // The port the test site already listens on.
        settings.setSitePort(taken);
        settings.setWebSiteUrl(builtInSiteUrl(taken));
        m_state->webSiteUrl = builtInSiteUrl(taken).toStdString();
        // Starts the site while `webSiteUrl` names the taken port.
        site::BuiltInSite site;
        QVERIFY(startGallerySite(*m_state, settings, site).ok());
        // The run's address now names a different, positive port.
        const int moved = QUrl(QString::fromStdString(m_state->webSiteUrl)).port();
        QVERIFY(moved > 0 && moved != taken);
        QCOMPARE(m_state->webSiteUrl, builtInSiteUrl(static_cast<quint16>(moved)).toStdString());
        // A fresh settings object reads what the next run would see.
        const UserSettings nextRun;
        QCOMPARE(nextRun.sitePort(), taken);
        QCOMPARE(nextRun.webSiteUrl(), builtInSiteUrl(taken));
        // An outside site is left alone.
        m_state->webSiteUrl = "http://gallery.example.org/Quillfen";
        // A second site object, for the outside address case.
        site::BuiltInSite unused;
        QVERIFY(startGallerySite(*m_state, settings, unused).ok());
        QCOMPARE(m_state->webSiteUrl, std::string("http://gallery.example.org/Quillfen"));
        QCOMPARE(settings.sitePort(), taken);
    }

private:
    // Finds a child of the current window by object name through the shared test helper.
    template <typename Widget> Widget* control(const char* name) {
        return test::control<Widget>(*m_window, name);
    }

    // The preview pane, reached through its object name.
    webengine::BrowserPane& pane() { return *control<webengine::BrowserPane>("previewPane"); }

    // The window on the test's state, opened and shown; the browser it opens addresses in and
    // the address it is given for "Album of Address..." are the test's.
    void openWindow(AlbumChooser& albums, ui::MainWindowFeatures features,
                    std::chrono::milliseconds requestPause) {
        // Builds the services the window calls for the pause, browser opens and address questions,
        // then replaces any window already open.
        MainWindowServices services;
        services.requestPause = requestPause;
        // Records every address given to open. Whether the open succeeds is decided by
        // `m_browserOpens`.
        services.openUrl = [this](const QUrl& url) {
            m_openedUrls.push_back(url);
            return m_browserOpens;
        };
        // Returns the address a test put in `m_addressAnswer`. It stays unset unless the test sets
        // it.
        services.askAddress = [this](QWidget*) { return m_addressAnswer; };
        // Drops the old observer and window first, then attaches a new observer to the new window,
        // so it records only this window's pages.
        m_pages.reset();
        m_window.reset();
        m_window = std::make_unique<MainWindow>(*m_state, m_messages, albums, std::move(features),
                                                std::move(services));
        // Attached before `showOpeningPages`, so the first generated page is recorded too.
        m_pages.emplace(*m_window);
        m_window->showOpeningPages();
        m_window->show();
    }

    // Galleries come at once unless the test asks for a pause.
    void openWindow(ui::MainWindowFeatures features = {},
                    std::chrono::milliseconds requestPause = 0ms) {
        // With a pause of `0ms`, galleries are written at once.
        openWindow(m_chooser, std::move(features), requestPause);
    }

    // The text of the page the window generated and showed last.
    std::string lastPage() const { return m_pages->last(); }

    // Returns the first visible main window among the top-level widgets. Runs started by
    // `runMainWindow` make their own window, which the fixture does not hold.
    static MainWindow* findMainWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<MainWindow*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }

    // Each control shown, by name, where it stands.
    std::map<QString, QRect> shownGeometries() const {
        std::map<QString, QRect> geometries;
        // Only direct children that are visible and named are collected. Controls nested inside
        // other widgets do not appear.
        for (const QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->objectName().isEmpty())
                geometries[child->objectName()] = child->geometry();
        return geometries;
    }

    // Looks a screen up by name, as the test's display provides "Small" and "Desktop".
    static QScreen* screenNamed(const QString& name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        // Throws when the display has no such screen.
        throw std::runtime_error("the test runs without the screen " + name.toStdString());
    }

    // A real mouse click on the option.
    void optionClick(const char* name) {
        QTest::mouseClick(control<QRadioButton>(name), Qt::LeftButton);
    }

    void chooseImagesAlbum() { optionClick("albumOption"); }

    // Download and slide show are always expected to be on or off together.
    void expectPageButtonsEnabled(bool enabled) {
        QCOMPARE(control<QToolButton>("downloadButton")->isEnabled(), enabled);
        QCOMPARE(control<QToolButton>("slideShowButton")->isEnabled(), enabled);
    }

    // The dialog's OK button, found by the caption the user sees.
    static QAbstractButton* selectPictureButton(const QWidget& dialog) {
        // Finds the button by its visible caption, whatever its object name.
        for (auto* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == QLatin1String("Select Picture"))
                return button;
        throw std::runtime_error("no \"Select Picture\" button");
    }

    // Creates a picture album with one entry per address, named "entry 1", "entry 2" and so on. If
    // anything fails, the whole run stops, since no test could go on without its album.
    albumdb::Album addAlbum(const std::string& name, const Entries& entries) {
        const albumdb::AlbumStore store(*m_state->database);
        auto created = store.createAlbum(name, albumdb::AlbumKind::Picture);
        if (!created.ok())
            qFatal("album: %s", created.error().description.c_str());
        // Counts up from 1 for the entry names.
        int n = 0;
        for (const auto& url : entries) {
            albumdb::AlbumEntry entry{"entry " + std::to_string(++n), url, "", created->id};
            if (!store.saveEntry(entry).ok())
                qFatal("entry not saved");
        }
        // Only the id and name are filled in, which is enough for the chooser and the comparisons.
        return {created->id, name};
    }

    void setExpiry(const std::string& url, const std::string& expiry) {
        // Updates every row whose address equals `url`.
        QVERIFY(m_state->database
                    ->execute("UPDATE FvPages SET Expiry_Date = '" + expiry +
                              "' WHERE URL_Description = '" + url + "'")
                    .ok());
    }

    // The user goes to another window and back to this one.
    void comeBackFrom(QWidget& elsewhere) {
        // Each switch waits until the window is active, so the window sees a real deactivation and
        // a real return.
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // The pause the window runs before writing the album gallery it was asked for.
    QTimer* requestPause() const {
        const ui::PreviewWindow& window = *m_window;
        // The active single-shot timer among the window's direct children that the window reports
        // it is waiting on. Returns nullptr when no pause is running.
        for (QTimer* timer : m_window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
            if (timer->isActive() && timer->isSingleShot() && window.awaits(timer))
                return timer;
        }
        return nullptr;
    }

    // The album's addresses in the order the database returns them, which the gallery keeps.
    Entries storedAddresses(std::int16_t album, Entries entries) {
        // Reads the album's addresses in the order the database returns them.
        auto stored = albumdb::AlbumStore(*m_state->database).albumUrls(album);
        if (!stored.ok())
            qFatal("album not read");
        Entries sorted = *stored;
        std::sort(sorted.begin(), sorted.end());
        std::sort(entries.begin(), entries.end());
        // Compares both lists sorted, so only the order may differ. For example, stored {b, a}
        // against saved {a, b} passes and returns {b, a}.
        if (sorted != entries)
            qFatal("the album does not hold what was saved");
        return *stored;
    }

    // The src attributes of the gallery's pictures as the engine parsed them.
    Entries galleryPictureSources() {
        // Waits up to 30 seconds for the gallery path with no load in progress. On timeout, it
        // returns a single entry naming where the pane is, so the failed comparison shows it.
        if (!QTest::qWaitFor(
                [this] { return pane().url().path() == kGalleryPath && !pane().busy(); }, 30000))
            return {"(no gallery: " + pane().url().toString().toStdString() + ")"};
        // `getAttribute` gives the attribute as written in the page, not the address resolved
        // against the page.
        const QString json = evaluate(pane().page(), "JSON.stringify([...document.images].map(i => "
                                                     "i.getAttribute('src')))")
                                 .toString();
        Entries sources;
        for (const auto& value : QJsonDocument::fromJson(json.toUtf8()).array())
            sources.push_back(value.toString().toStdString());
        return sources;
    }

    // Doubles each entry in place: {a, b} becomes {a, a, b, b}, matching the gallery's layout.
    static Entries twice(const Entries& entries) {
        Entries doubled;
        for (const auto& entry : entries) {
            doubled.push_back(entry);
            doubled.push_back(entry);
        }
        return doubled;
    }

    // Started once in `initTestCase` and shared by every test.
    test::TestGallerySite m_site;
    // Each test gets a new temporary folder. It is emptied in `cleanup` after the state.
    std::optional<test::TempProgramFolder> m_folder;
    // The state the window works on, including the open database.
    std::optional<AppState> m_state;
    // Records each message that the window would show.
    test::RecordingMessageService m_messages;
    // Reset by `init` and read by `openWindow`'s default overload.
    ScriptedAlbumChooser m_chooser;
    // Every address passed to `openUrl`, in order.
    std::vector<QUrl> m_openedUrls;
    // What `openUrl` reports back to the window.
    bool m_browserOpens = true;
    // The address returned by `askAddress`. It stays unset unless a test gives one.
    std::optional<QString> m_addressAnswer;
    // The window under test. It is replaced by each `openWindow` call and dropped by `cleanup`.
    std::unique_ptr<MainWindow> m_window;
    // Records the pages the current window generates. It is re-created with each window.
    std::optional<test::GeneratedPages> m_pages;
};

} // namespace

// Expands to the program's `main`, which runs the fixture in an application set up for the web
// engine.
BRISKLET_WEBENGINE_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
