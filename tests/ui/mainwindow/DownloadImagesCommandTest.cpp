/*
 * Drives DownloadImagesCommand end to end against a local PictureServer, a fake preview pane and a
 * recording message service, checking which files land in a temporary folder and which closing
 * message is shown. Each test puts the page the pane will answer with in m_page, builds a command
 * through command(), runs it and waits for its finished signal. The folder question goes through
 * pickFolder, whose test seam init primes with the temporary folder, so no browser appears. Server
 * paths choose behaviour: /pics answers, /status/404 fails, and /gate holds requests until
 * openGate.
 */
#include "ui/mainwindow/DownloadImagesCommand.h"

#include "support/PictureServer.h"
#include "support/RecordingMessageService.h"
#include "ui/downloads/PickFolder.h"
#include "ui/mainwindow/PaneDocument.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace brisklet;
using namespace brisklet::ui;
using brisklet::test::PictureServer;
using brisklet::test::RecordingMessageService;
using namespace std::chrono_literals;

namespace {

// The page in the preview pane: it may still be loading.
struct PageState {
    // Each test starts from these defaults, since init reassigns the struct: an album gallery that
    // is already loaded and reads as an empty snapshot.
    PaneContent content = PaneContent::AlbumGallery;
    bool loaded = true;
    Result<DocumentSnapshot> answer = DocumentSnapshot{};
    // reads counts both snapshot paths and polls counts isLoaded calls; the tests use them to show
    // the command does not read before the page is loaded.
    int reads = 0;
    int polls = 0;
};

// The preview pane as the command sees it, showing the test's page.
class FakePane final : public PaneDocument {
public:
    // Holds a reference, so the PageState must outlive the pane.
    explicit FakePane(PageState& page) : m_page(page) {}

    // Const yet counts calls, because the count lives in the referenced PageState rather than in
    // the pane.
    bool isLoaded() const override {
        ++m_page.polls;
        return m_page.loaded;
    }
    PaneContent content() const override { return m_page.content; }
    void readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) override {
        ++m_page.reads;
        // Copies the answer at call time and delivers it from the event loop, so the callback
        // never runs inside readSnapshot and a later change to m_page.answer only affects the next
        // read.
        QTimer::singleShot(0, [done, answer = m_page.answer] { done(answer); });
    }
    // Synchronous path: counts as a read like readSnapshot and answers whatever m_page.answer
    // holds now.
    Result<DocumentSnapshot> waitForSnapshot() override {
        ++m_page.reads;
        return m_page.answer;
    }

private:
    PageState& m_page;
};

// A gallery page: each address twice (thumbnail, full view), as the gallery site writes it.
DocumentSnapshot gallery(const std::vector<std::string>& addresses) {
    DocumentSnapshot page;
    for (const std::string& address : addresses) {
        page.images.push_back({address});
        page.images.push_back({address});
    }
    // allLength stays above the image count, so even gallery({}) has allLength 20: a page with
    // content but no pictures, which ends in "No Images are found." rather than a load timeout.
    page.allLength = 20 + static_cast<std::int64_t>(page.images.size());
    return page;
}

Message exclamation(const std::string& text) {
    // The title matches the window title set in init, which the command gets through command()'s
    // title lambda.
    return {text, "Orvetta", MessageIcon::Exclamation, MessageButtons::Ok};
}

} // namespace

class DownloadImagesCommandTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so each test gets a fresh server, an empty folder
    // and a new window.
    std::unique_ptr<PictureServer> m_server;
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<QWidget> m_window;
    PageState m_page;
    // m_page is declared before m_pane, so it is built first and destroyed last; init reassigns
    // m_page in place and the pane keeps seeing it.
    FakePane m_pane{m_page};
    RecordingMessageService m_messages;
    QStringList m_titles;

    std::string url(const std::string& path) const { return m_server->url(path); }

    // Lists everything in the target folder, hidden and system entries too, sorted by name, so a
    // leftover partial or temporary file would also show.
    QStringList entries() const {
        return QDir(m_temp->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The picker lambda records each title it is asked with, letting tests count folder questions;
    // the window is the parent in which the progress dialog is later found.
    std::unique_ptr<DownloadImagesCommand> command(DownloadImagesTiming timing = {}) {
        return std::make_unique<DownloadImagesCommand>(
            m_pane,
            [this](const QString& title) {
                m_titles << title;
                return pickFolder(m_window.get(), title);
            },
            m_messages, [this] { return m_window->windowTitle().toStdString(); }, m_window.get(),
            timing);
    }

    // Clicks and waits until the closing message is out.
    void click(DownloadImagesCommand& command) {
        // The spy is attached before run because finished may already be emitted inside run; the
        // isEmpty check then avoids waiting 20 s for a signal that has passed.
        QSignalSpy finished(&command, &DownloadImagesCommand::finished);
        command.run();
        QVERIFY(!finished.isEmpty() || finished.wait(20000));
    }

private slots:
    void init() {
        m_server = std::make_unique<PictureServer>();
        m_temp = std::make_unique<QTemporaryDir>();
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle("Orvetta");
        m_window->show();
        m_page = PageState{};
        m_messages.shown.clear();
        m_titles.clear();
        // Primes the pickFolder seam so the first folder question answers the temporary folder
        // without showing the browser.
        setNextPickedFolder(m_temp->path());
    }

    void cleanup() {
        // Clears any unused seam answer so it cannot carry into the next test.
        setNextPickedFolder(std::nullopt);
        m_window.reset();
        m_server.reset();
        m_temp.reset();
    }

    void savesEverySecondPictureFromTheFirst_data() {
        QTest::addColumn<bool>("trailingSlash");
        QTest::newRow("folder") << false;
        QTest::newRow("folder ending in a slash") << true;
    }

    void savesEverySecondPictureFromTheFirst() {
        QFETCH(bool, trailingSlash);
        // With a trailing slash the files must still land directly in the folder under the same
        // names.
        setNextPickedFolder(m_temp->path() + (trailingSlash ? "/" : ""));
        DocumentSnapshot page;
        // Seven distinct pictures 0 to 6 in an album gallery: every second one from the first is
        // 0, 2, 4, 6, giving four files and "4 Image(s)".
        for (int i = 0; i < 7; ++i)
            page.images.push_back({url("/pics/" + std::to_string(i) + ".jpg")});
        page.allLength = 30;
        m_page.answer = page;

        click(*command());

        QCOMPARE(m_titles, QStringList{"Select Folder"});
        QCOMPARE(entries(), (QStringList{"0.jpg", "2.jpg", "4.jpg", "6.jpg"}));
        QCOMPARE(m_messages.shown,
                 std::vector<Message>{exclamation("4 Image(s) are downloaded successfully.")});
    }

    // What the pane shows decides which of its pictures are saved: each picture of an album
    // once, in the album's order, and nothing from any other page.
    void savesEachPictureOfTheShownAlbumOnce_data() {
        QTest::addColumn<PaneContent>("content");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QStringList>("saved");
        // Every second picture here is a, b, a, c; the repeated a is saved as "a (1).jpg", which
        // QDir::Name sorts before "a.jpg" since a space precedes the dot.
        QTest::newRow("album gallery")
            << PaneContent::AlbumGallery << QStringList{"a", "a", "b", "b", "a", "a", "c", "c"}
            << QStringList{"a (1).jpg", "a.jpg", "b.jpg", "c.jpg"};
        // A page album keeps the first appearance of each picture, c, a, b, d, dropping repeats
        // instead of renaming them.
        QTest::newRow("page album")
            << PaneContent::PageAlbum << QStringList{"c", "a", "b", "a", "d", "c"}
            << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        // Other content saves nothing, so the expected message becomes "No Images are found."
        QTest::newRow("another page")
            << PaneContent::Other << QStringList{"a", "b"} << QStringList{};
    }

    void savesEachPictureOfTheShownAlbumOnce() {
        QFETCH(PaneContent, content);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, saved);
        m_page.content = content;
        DocumentSnapshot page;
        for (const QString& name : pictures)
            page.images.push_back({url("/pics/" + name.toStdString() + ".jpg")});
        page.allLength = 40;
        m_page.answer = page;

        click(*command());

        QCOMPARE(entries(), saved);
        QCOMPARE(m_messages.shown,
                 std::vector<Message>{
                     exclamation(saved.isEmpty() ? std::string("No Images are found.")
                                                 : std::to_string(saved.size()) +
                                                       " Image(s) are downloaded successfully.")});
    }

    void cancelInTheFolderBrowserDoesNothing() {
        // An empty answer acts as Cancel in the browser: the command must stop before reading the
        // page, show no message and write nothing.
        setNextPickedFolder(QString());
        m_page.answer = gallery({url("/pics/a.jpg")});

        click(*command());

        QCOMPARE(m_page.reads, 0);
        QVERIFY(m_messages.shown.empty());
        QVERIFY(entries().isEmpty());
    }

    void aGalleryWithAMissingPictureSaysWhichFailed() {
        const std::string missing = url("/status/404/c.jpg");
        // gallery doubles each address, so every second image is each address once; the 404 one is
        // skipped and named in the message with the server's status.
        m_page.answer = gallery({url("/pics/a.jpg"), url("/pics/b.jpg"), missing,
                                 url("/pics/d.jpg"), url("/pics/e.jpg")});

        click(*command());

        QCOMPARE(entries(), (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
        QCOMPARE(m_messages.shown,
                 std::vector<Message>{exclamation(
                     "4 Image(s) are downloaded successfully.\n\n1 Image(s) could not be "
                     "downloaded:\n" +
                     missing + " (the server answered 404 Not Found)")});
    }

    void aPageWithoutPicturesSaysSo() {
        m_page.answer = gallery({});

        click(*command());

        QCOMPARE(m_messages.shown, std::vector<Message>{exclamation("No Images are found.")});
    }

    void waitsUntilThePageIsCompleteAndHasContent() {
        m_page.loaded = false;
        DocumentSnapshot empty;
        m_page.answer = empty;
        // A short poll interval keeps the test fast; the loop is seen polling at least three times
        // without any read.
        auto download = command({.pollInterval = 10ms});
        QSignalSpy finished(download.get(), &DownloadImagesCommand::finished);

        download->run();
        QTRY_VERIFY(m_page.polls >= 3);
        QCOMPARE(m_page.reads, 0);
        m_page.loaded = true;
        QTRY_VERIFY(m_page.reads > 0); // complete, but no elements yet: still waiting
        QVERIFY(finished.isEmpty());
        // Reads from here on return this gallery, because readSnapshot copies the answer at each
        // call, and the command then finishes with a.jpg.
        m_page.answer = gallery({url("/pics/a.jpg")});

        QVERIFY(finished.wait(20000));
        QCOMPARE(entries(), QStringList{"a.jpg"});
        QCOMPARE(m_messages.shown,
                 std::vector<Message>{exclamation("1 Image(s) are downloaded successfully.")});
    }

    void aPageThatNeverCompletesEndsTheWait_data() {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("still loading") << false;
        QTest::newRow("complete but empty") << true;
    }

    void aPageThatNeverCompletesEndsTheWait() {
        QFETCH(bool, loaded);
        m_page.loaded = loaded;
        m_page.answer = DocumentSnapshot{};

        // A loadWait of 100 ms bounds the wait both when the page never loads and when it loads
        // but never gets content; either way one message is shown and no file is written.
        click(*command({.pollInterval = 10ms, .loadWait = 100ms}));

        QCOMPARE(m_messages.shown.size(), 1u);
        QVERIFY(QString::fromStdString(m_messages.shown[0].text)
                    .startsWith("The page did not finish loading, so no images were downloaded."));
        QCOMPARE(m_messages.shown[0].title, "Orvetta");
        QVERIFY(entries().isEmpty());
    }

    void aDocumentThatCannotBeReadIsReported() {
        // The message appends this error text after the command's own sentence.
        m_page.answer = Error{0, "The page's document cannot be read."};

        click(*command());

        QCOMPARE(m_messages.shown, std::vector<Message>{exclamation(
                                       "The page could not be read, so no images were "
                                       "downloaded.\n\nThe page's document cannot be read.")});
    }

    void cancelInTheProgressDialogKeepsNoPartialFile() {
        m_page.answer = gallery({url("/pics/a.jpg"), url("/silent/b.jpg"), url("/silent/c.jpg")});
        auto download = command();
        QSignalSpy finished(download.get(), &DownloadImagesCommand::finished);

        download->run();
        QProgressDialog* progress = nullptr;
        // Waits until the first of three pictures is counted, then clicks the first push button
        // found in the dialog; the two unfinished pictures are reported as not downloaded and no
        // file for them remains.
        QTRY_VERIFY((progress = m_window->findChild<QProgressDialog*>()) != nullptr &&
                    progress->isVisible() && progress->value() == 1);
        QVERIFY(progress->labelText().contains("1 of 3"));
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);

        QVERIFY(!finished.isEmpty() || finished.wait(20000));
        QCOMPARE(entries(), QStringList{"a.jpg"});
        QCOMPARE(m_messages.shown,
                 std::vector<Message>{exclamation(
                     "1 Image(s) are downloaded successfully.\n\nThe download was cancelled: 2 "
                     "Image(s) were not downloaded.")});
        // The progress dialog must be gone from the window after the run.
        QTRY_VERIFY(m_window->findChild<QProgressDialog*>() == nullptr);
    }

    void aClickWhileOneRunsIsIgnored() {
        // /gate holds the request at the server until openGate, keeping the first run busy while
        // the second run is made.
        m_page.answer = gallery({url("/gate/a.jpg")});
        auto download = command();
        QSignalSpy finished(download.get(), &DownloadImagesCommand::finished);

        download->run();
        QTRY_COMPARE(m_server->waitingAtGate(), 1);
        download->run();
        m_server->openGate();

        QVERIFY(finished.wait(20000));
        // One folder question and one message show the second run did nothing.
        QCOMPARE(m_titles.size(), 1);
        QCOMPARE(entries(), QStringList{"a.jpg"});
        QCOMPARE(m_messages.shown.size(), 1u);
    }
};

QTEST_MAIN(DownloadImagesCommandTest)
#include "DownloadImagesCommandTest.moc"
