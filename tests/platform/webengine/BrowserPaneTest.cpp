/*
 * Drives BrowserPane in the real web engine against a temporary program folder and a loopback peer
 * that serves a picture, counts canary visits and records posted form values. initTestCase builds
 * the folder once: a picture inside it, another just outside it, and a file headed like a SQLite
 * database. init and cleanup give each test function a freshly shown pane. Most tests write HTML
 * through the write helper, which checks that the pane turns busy and then waits until it has
 * loaded, before they query the page through evaluate. Picture widths are compared as a
 * comma-joined string, where 4 means loaded and 0 means refused or not loaded.
 */
#include "platform/webengine/BrowserPane.h"

#include "platform/BoundedWait.h"
#include "support/LoopbackPeer.h"
#include "support/WebEngineTestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <optional>

using brisklet::test::evaluate;
using brisklet::test::LoopbackPeer;
using brisklet::test::pngPicture;
using brisklet::webengine::BrowserPane;

namespace {

class BrowserPaneTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // QTemporaryDir can fail to create its folder, and every path built later depends on it.
        QVERIFY(m_programFolder.isValid());
        // mkpath creates both program and program/Images in one call.
        QDir(m_programFolder.path()).mkpath(QStringLiteral("program/Images"));
        const QString folder = m_programFolder.filePath(QStringLiteral("program"));
        const QImage picture = QImage::fromData(pngPicture());
        QVERIFY(picture.save(folder + QStringLiteral("/Images/dot.png")));
        // outside.png sits beside the program folder, so a "/../" path from inside the folder
        // reaches it; the picture test expects that path to be refused.
        QVERIFY(picture.save(m_programFolder.filePath(QStringLiteral("outside.png"))));
        QFile database(folder + QStringLiteral("/DADIRidu.mdb"));
        // The file only has to exist with some content, so that the later "refused" answer is not
        // the result of a missing file.
        QVERIFY(database.open(QIODevice::WriteOnly) && database.write("SQLite format 3") > 0);
    }

    // A pane of its own for each function: nothing one leaves behind reaches the next.
    void init() {
        // The pane's folder is the program subfolder, not the temporary root, so outside.png lies
        // outside it.
        m_pane = new BrowserPane(m_programFolder.filePath(QStringLiteral("program")));
        // The link test clicks at (50, 50), which must fall on a 100 by 100 picture inside this
        // 400 by 300 pane.
        m_pane->resize(400, 300);
        m_pane->show();
    }
    void cleanup() {
        // Qt Test runs cleanup even when a test function fails, so a failed test never hands its
        // pane to the next one.
        delete m_pane;
        m_pane = nullptr;
    }

    void writtenPageShowsWholeAboveTwoMegabytes() {
        // 3 * 1024 * 1024 = 3,145,728 characters of filler. The end marker after it proves that
        // nothing past the two-megabyte mark was cut off.
        const std::string filler(3 * 1024 * 1024, 'x');
        const std::string html = "<html><body><p>" + filler + "</p><p id=end>end</p></body></html>";
        write(html);
        QCOMPARE(evaluate(m_pane->page(), "document.getElementById('end').textContent").toString(),
                 QStringLiteral("end"));
        // textContent holds the filler plus "end", so its length must exceed the filler's
        // 3,145,728 characters.
        QVERIFY(evaluate(m_pane->page(), "document.body.textContent.length").toInt() >
                3 * 1024 * 1024);
        // waitUntilLoaded has already returned inside write, so the pane's own state must read 4
        // and not busy.
        QCOMPARE(m_pane->readyState(), 4);
        QVERIFY(!m_pane->busy());
    }

    void writtenPageKeepsItsCharacters() {
        // The title mixes non-ASCII UTF-8 bytes with an entity. The expected title is those bytes
        // read as UTF-8, with &amp; turned into &.
        write("<html><head><title>Fotos \xc3\xa9t\xc3\xa9 &amp; mer</title></head></html>");
        QCOMPARE(evaluate(m_pane->page(), "document.title").toString(),
                 QString::fromUtf8("Fotos \xc3\xa9t\xc3\xa9 & mer"));
    }

    void picturesOfTheProgramFolderAndTheNetworkShow() {
        const QString folder = m_programFolder.filePath(QStringLiteral("program"));
        // There are four pictures, in document order: inside the folder, escaping it through
        // "/..", a system file, and one on the peer. They match the four widths checked below.
        const std::string html =
            "<html><body><img id=local src=\"" + folder.toStdString() +
            "/Images/dot.png\"><img id=escape src=\"" + folder.toStdString() +
            "/../outside.png\"><img id=other src=\"/etc/hostname\"><img id=remote src=\"" +
            m_peer.url("/pixel.png").toStdString() + "\"></body></html>";
        write(html);
        // A picture is complete once it has either loaded or failed, so this waits up to 30 s
        // until every request has settled.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(m_pane->page(), "[...document.images].every(i => i.complete)").toBool(),
            30000);
        // Only files inside the program folder are served; remote pictures load.
        QCOMPARE(pictureWidths(*m_pane), QStringLiteral("4,0,0,4"));
        // Of the program folder, only pictures and stylesheets: never the album database.
        const auto status = [this, &folder](const char* file) {
            // A synchronous request returns its status as a string, or "refused" when send throws.
            return evaluate(m_pane->page(),
                            QStringLiteral("(() => { const x = new XMLHttpRequest(); "
                                           "x.open('GET', '%1/%2', false); try { x.send(); "
                                           "return String(x.status); } catch (e) { return "
                                           "'refused'; } })()")
                                .arg(folder, QLatin1String(file)))
                .toString();
        };
        QCOMPARE(status("Images/dot.png"), QStringLiteral("200"));
        QCOMPARE(status("DADIRidu.mdb"), QStringLiteral("refused"));
    }

    void writtenPageRunsItsScriptAndPostsItsForm() {
        const std::string html =
            "<html><body><form action=\"" + m_peer.url("/form").toStdString() +
            "\" method=\"post\"><input type=hidden name=field value=\"a&amp;b c\"></form>"
            "<script>fetch('" +
            m_peer.url("/canary").toStdString() +
            "').finally(() => document.forms[0].submit());</script></body></html>";
        // The visit count is taken before writing, so only this page's visit is counted.
        const int visits = m_peer.canaryVisits;
        // writePage is called directly because the page's script submits the form and navigates
        // away. The test first waits for the /form address and only then for the load.
        m_pane->writePage(html);
        QTRY_COMPARE_WITH_TIMEOUT(m_pane->url().path(), QStringLiteral("/form"), 30000);
        QVERIFY(m_pane->waitUntilLoaded());
        // Exactly one more visit shows that the script ran once before submitting.
        QCOMPARE(m_peer.canaryVisits.load(), visits + 1);
        // The peer's recorded value shows the form posted the attribute decoded, with &amp; as &
        // and the space kept.
        QCOMPARE(m_peer.postedValue, std::string("a&b c"));
    }

    void snapshotReadsTheDocumentInOneGo() {
        const QString folder = m_programFolder.filePath(QStringLiteral("program"));
        write("<html><body><img src=\"" + m_peer.url("/pixel.png").toStdString() +
              "\"><iframe src=\"about:blank\"></iframe><img src=\"" + folder.toStdString() +
              "/Images/dot.png\"></body></html>");
        // A single snapshot call returns the pictures and the iframe addresses together, rather
        // than one script query per value.
        auto snapshot = m_pane->waitForSnapshot();
        // The error description is read only when the snapshot failed.
        QVERIFY2(snapshot.ok(), snapshot.ok() ? "" : snapshot.error().description.c_str());
        // The iframe is not counted among the pictures, so two entries remain, in document order.
        QCOMPARE(snapshot->images.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(snapshot->images[0].src), m_peer.url("/pixel.png"));
        QCOMPARE(snapshot->images[0].width, 4);
        // Only the end of the address is checked, because the stored src of a folder picture need
        // not be the plain path that was written.
        QVERIFY(snapshot->images[1].src.ends_with("/Images/dot.png"));
        QCOMPARE(snapshot->iframeSources.size(), std::size_t(1));
    }

    // An album is written out of view with its pictures held back; once its text is in, it
    // shows and its pictures arrive, and later pages load theirs as they load.
    void pageShownWhenItsTextHasLoaded() {
        // With WhenTextLoaded the pane hides itself as soon as the page is written.
        m_pane->writePage(twoPictures(), BrowserPane::Showing::WhenTextLoaded);
        QVERIFY(m_pane->isHidden());
        QVERIFY(m_pane->waitUntilLoaded());
        QVERIFY(m_pane->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidths(*m_pane), QStringLiteral("4,4"), 30000);

        // A later ordinary write must keep the pane visible and must no longer hold its pictures
        // back.
        write(twoPictures());
        QVERIFY(m_pane->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidths(*m_pane), QStringLiteral("4,4"), 30000);
    }

    void heldBackPageReplacedBeforeItLoads() {
        // The held-back page is replaced before waiting, so its hidden state must not survive into
        // the second page.
        m_pane->writePage(twoPictures(), BrowserPane::Showing::WhenTextLoaded);
        write(twoPictures() + "<p id=second>");
        QVERIFY(m_pane->isVisible());
        // The marker paragraph proves that the pane shows the second page and not the first.
        QVERIFY(evaluate(m_pane->page(), "!!document.getElementById('second')").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidths(*m_pane), QStringLiteral("4,4"), 30000);
    }

    void paneHiddenByItsOwnerStaysHidden() {
        // This pane is never shown. WhenTextLoaded must not show it, yet its pictures still load.
        BrowserPane pane(m_programFolder.filePath(QStringLiteral("program")));
        pane.writePage(twoPictures(), BrowserPane::Showing::WhenTextLoaded);
        QVERIFY(pane.waitUntilLoaded());
        QVERIFY(pane.isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(pictureWidths(pane), QStringLiteral("4,4"), 30000);
    }

    // The pane shows no other windows: a link the user opens in one is passed on, one a
    // script opens by itself is not.
    void linksTheUserOpensInANewWindowArePassedOn() {
        // A zero margin and a block display put the 100 by 100 picture at the top left, under the
        // click at (50, 50).
        write("<html><body style=\"margin: 0\"><a href=\"http://example.invalid/big.jpg\" "
              "target=\"_blank\"><img src=\"" +
              m_peer.url("/pixel.png").toStdString() +
              "\" width=100 height=100 style=\"display: block\"></a></body></html>");
        // The spy is created after the write, so only signals from the click and the script count.
        QSignalSpy passedOn(m_pane, &BrowserPane::openInNewWindowRequested);
        const QUrl shown = m_pane->url();
        // Clicks go to the focus proxy, the widget that receives the pane's input.
        QVERIFY(m_pane->focusProxy() != nullptr);

        // Target _blank makes this a user-opened new window, which the pane passes on as a signal
        // with the link's address.
        QTest::mouseClick(m_pane->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_COMPARE(passedOn.size(), 1);
        QCOMPARE(passedOn[0][0].toUrl(), QUrl("http://example.invalid/big.jpg"));

        // The trailing '' gives the script a plain string result.
        evaluate(m_pane->page(), "window.open('http://example.invalid/popup.html'); ''");
        // A fixed wait is used because the check is that nothing happens.
        QTest::qWait(500);
        QCOMPARE(passedOn.size(), 1);
        // An unchanged address shows the popup was not loaded into the pane either.
        QCOMPARE(m_pane->url(), shown);
    }

    // A wait that is abandoned (its window closed) ends at once, and so does every wait begun
    // while the waits stay abandoned; afterwards they wait again.
    void abandonedWaitsEndAtOnce() {
        QTcpServer silent; // takes the connection and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The silent server accepts the connection but never answers, so this load never finishes
        // by itself.
        m_pane->navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/slow").arg(silent.serverPort())));
        std::optional<brisklet::AbandonedWaits> abandoned;
        // The pane is the timer's context, and the timer fires from the event loop that runs
        // inside waitUntilLoaded. While the optional holds an AbandonedWaits, waits are abandoned.
        QTimer::singleShot(300, m_pane, [&abandoned] { abandoned.emplace(); });
        QElapsedTimer clock;
        clock.start();

        // 20 s are allowed, but the wait must end soon after the 300 ms mark, under 5 s.
        QVERIFY(!m_pane->waitUntilLoaded(std::chrono::milliseconds(20000)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        clock.restart();
        // The waits begun while still abandoned must end at once, both together under 1 s.
        QVERIFY(!m_pane->waitUntilLoaded(std::chrono::milliseconds(20000)));
        QVERIFY(!m_pane->waitForSnapshot(std::chrono::milliseconds(20000)).ok());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

        // Destroying the AbandonedWaits ends the abandoned state, so the write and the snapshot
        // wait as normal again.
        abandoned.reset();
        write(twoPictures());
        QVERIFY(m_pane->waitForSnapshot().ok());
    }

private:
    // A picture of the program folder and one of the network, 4 pixels wide each.
    std::string twoPictures() const {
        // Folder picture first, network picture second, so a fully loaded page reads "4,4".
        return "<html><body><img src=\"" +
               m_programFolder.filePath(QStringLiteral("program/Images/dot.png")).toStdString() +
               "\"><img src=\"" + m_peer.url("/pixel.png").toStdString() + "\"></body></html>";
    }

    // naturalWidth is 0 for a picture that failed or has not loaded yet. join() without an
    // argument separates with commas.
    static QString pictureWidths(BrowserPane& pane) {
        return evaluate(pane.page(), "[...document.images].map(i => i.naturalWidth).join()")
            .toString();
    }

    // A failing QVERIFY returns only from write, not from the calling test, but the failure is
    // still recorded.
    void write(const std::string& html) {
        m_pane->writePage(html);
        // busy must already be true right after writePage, so the wait that follows is for this
        // page and not the last one.
        QVERIFY(m_pane->busy());
        QVERIFY(m_pane->waitUntilLoaded());
    }

    // The folder and the peer live for the whole test case, across the panes that init creates.
    QTemporaryDir m_programFolder;
    LoopbackPeer m_peer;
    // init creates the pane and cleanup deletes it, so it is null between test functions.
    BrowserPane* m_pane = nullptr;
};

} // namespace

BRISKLET_WEBENGINE_TEST_MAIN(BrowserPaneTest)
#include "BrowserPaneTest.moc"
