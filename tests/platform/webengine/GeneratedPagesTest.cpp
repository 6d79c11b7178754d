/*
 * Loads pages made by the album, slide show and request page writers into one BrowserPane and
 * checks them in the real engine. The program folder's name holds '#', '?' and '%', and it gets
 * copies of the stylesheet and pictures from the resources folder. A secret file beside the folder
 * is the target of file-read attempts. The one pane is created in initTestCase and deleted in
 * cleanupTestCase, so each test writes over the previous test's page. SilentSite gives a server
 * that never answers, and withInjectedScript adds script a page must not run.
 */
#include "pagealbum/AlbumPage.h"
#include "platform/webengine/BrowserPane.h"
#include "requests/RequestPage.h"
#include "site/BuiltInSite.h"
#include "slideshow/SlideShowPage.h"
#include "support/LoopbackPeer.h"
#include "support/WebEngineTestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using brisklet::test::evaluate;
using brisklet::test::LoopbackPeer;
using brisklet::webengine::BrowserPane;
using namespace brisklet;

namespace {

// A site that takes connections and never answers them: a request page posted to it stays on
// screen.
class SilentSite {
public:
    // sin_port stays 0 from the zeroed address, so bind takes any free loopback port, and
    // getsockname reads the chosen port back.
    SilentSite() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // accept is never called, but the system still queues connections, so a request connects
        // and then waits without an answer.
        listen(m_socket, 8);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/Quillfen";
    }
    // Closing the socket ends any connections still queued, once the test no longer needs the page
    // to hang.
    ~SilentSite() { close(m_socket); }

    std::string url;

private:
    int m_socket;
};

// A script read of a file: address, as text: "refused" when the engine does not allow it.
const QString kReadFile =
    QStringLiteral("(() => { const x = new XMLHttpRequest(); try { x.open('GET', '%1', false); "
                   "x.send(); return 'read ' + x.responseText; } catch (e) { return 'refused'; } "
                   "})()");

// What a slip in escaping would let into a page: a script element and an event handler.
std::string withInjectedScript(std::string page, const std::string& before,
                               const std::string& script) {
    // Both routes are tried: a script element, and a picture whose src "x:" fails so that its
    // onerror handler would run.
    const std::string injected =
        "<script>" + script + "</script><img src=\"x:\" onerror=\"" + script + "\">";
    // The script goes before the first occurrence of before. If before is absent, find gives npos
    // and insert throws std::out_of_range.
    return page.insert(page.find(before), injected);
}

} // namespace

// Generated pages in the real engine, in a program folder whose name holds characters that
// mean something in an address.
class GeneratedPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // In an address '#' starts a fragment, '?' a query and '%' an escape. Any path the pages
        // build from this folder must be escaped to reach the files.
        m_folder = m_root.filePath(QStringLiteral("Brisklet #1 ?100%"));
        const QString resources = QStringLiteral(BRISKLET_RESOURCES_DIR);
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/Images")));
        QVERIFY(QFile::copy(resources + QStringLiteral("/ps.css"),
                            m_folder + QStringLiteral("/ps.css")));
        QVERIFY(QFile::copy(resources + QStringLiteral("/pictures/loading.gif"),
                            m_folder + QStringLiteral("/Images/loading.gif")));
        // Every file in the resources images folder is copied into Images, where the generated
        // pages look for toolbar and page pictures.
        for (const QString& file :
             QDir(resources + QStringLiteral("/images")).entryList(QDir::Files))
            QVERIFY(QFile::copy(resources + QStringLiteral("/images/") + file,
                                m_folder + QStringLiteral("/Images/") + file));
        QFile secret(m_root.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("private") > 0);
        // The secret's file address lies outside m_folder, the pane's folder.
        m_secretUrl = QUrl::fromLocalFile(secret.fileName()).toString();
        m_pane = new BrowserPane(m_folder);
        m_pane->resize(900, 700);
        m_pane->show();
    }
    void cleanupTestCase() { delete m_pane; }

    void albumPageHasItsStylesheet() {
        // The * takes the written page out of writeAlbumPage's result.
        write(*pagealbum::writeAlbumPage({{m_peer.url("/pixel.png").toStdString(), 4, 3, 100}},
                                         m_folder.toStdString()));
        // ".gr { background: #5f6b7a; }" of ps.css
        QCOMPARE(evaluate(m_pane->page(),
                          "getComputedStyle(document.querySelector('.gr')).backgroundColor")
                     .toString(),
                 QStringLiteral("rgb(95, 107, 122)"));
    }

    void slideShowHasItsToolbarPictures() {
        write(slideShow());
        // The first 11 pictures are checked. Each counts only once its natural width is above 0,
        // which means it actually loaded.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(m_pane->page(),
                                           "[...document.images].slice(0, 11).filter(i => "
                                           "i.naturalWidth > 0).length")
                                      .toInt(),
                                  11, 30000);
    }

    void requestPageHasItsLoadingPicture() {
        const SilentSite silent;
        // writePage is called without waiting, because the form posts to the silent site and that
        // load never ends.
        m_pane->writePage(requests::writeRequestPage(requests::albumGalleryRequest({"a"}, "x"),
                                                     silent.url, m_folder.toStdString()));
        // The form never gets its answer, so the request page stays; the previous page's
        // pictures must not count for it.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_pane->page(),
                                          "(() => { const form = document.forms[0]; "
                                          "const picture = document.querySelector('form img'); "
                                          "return !!form && form.action.includes('/Quillfen') && "
                                          "!!picture && picture.naturalWidth > 0; })()")
                                     .toBool(),
                                 30000);
    }

    // Each row runs pagesCannotReadFiles once: one for an album page, one for a slide show.
    void pagesCannotReadFiles_data() {
        QTest::addColumn<bool>("albumPage");
        QTest::newRow("album page") << true;
        QTest::newRow("slide show") << false;
    }
    void pagesCannotReadFiles() {
        QFETCH(bool, albumPage);
        write(albumPage ? *pagealbum::writeAlbumPage({{"http://127.0.0.1:9/a.png", 4, 3, 100}},
                                                     m_folder.toStdString())
                        : slideShow());
        // The secret's address fills %1, and either page must answer "refused".
        QCOMPARE(evaluate(m_pane->page(), kReadFile.arg(m_secretUrl)).toString(),
                 QStringLiteral("refused"));
    }

    void slideShowRunsOnlyItsOwnScript() {
        write(withInjectedScript(slideShow(), "</body>", "document.title = 'injected'"));
        // The slide show has three slides, one for each address from slideShow. The toolbar check
        // below counts steps modulo 3, so stepping from slide 2 to slide 0 gives (0 - 2 + 3) % 3 =
        // 1.
        QCOMPARE(evaluate(m_pane->page(), "SLIDES.length").toInt(), 3);
        // Its toolbar's handlers run: "next" steps one slide on (and stops the show).
        QCOMPARE(
            evaluate(m_pane->page(),
                     "(() => { const slide = () => Number(document._slideShow.currSlide.value);"
                     " const before = slide(); document.links[3].click();"
                     " return (slide() - before + 3) % 3; })()")
                .toInt(),
            1);
        // Its string timers run: started again, the show moves on by itself.
        const QString shown = currentSlide();
        // The "next" click stopped the show, so startSS starts it again.
        evaluate(m_pane->page(), "startSS()");
        // The slide changes within 10 s only if string timers run.
        QTRY_VERIFY_WITH_TIMEOUT(currentSlide() != shown, 10000);
        // Both the injected script element and the onerror handler would set this title, so an
        // unchanged title shows that neither ran.
        QVERIFY(evaluate(m_pane->page(), "document.title").toString() !=
                QStringLiteral("injected"));
    }

    // The page's own script posts it; the built-in site answers with every address whole.
    void requestPageRunsOnlyItsOwnScript() {
        site::BuiltInSite site;
        // Port 0 lets the site take any free port, which start returns in its result.
        const auto port = site.start(0);
        QVERIFY(port.ok());
        const std::string siteUrl = "http://127.0.0.1:" + std::to_string(*port) + "/Quillfen";
        const std::string canary = "fetch('" + m_peer.url("/canary").toStdString() + "')";
        const int visits = m_peer.canaryVisits;
        // The first address holds commas in its path, which must come back whole.
        const std::vector<std::string> addresses = {"http://127.0.0.1:9/w_300,h_200/cat.jpg",
                                                    "http://127.0.0.1:9/b.jpg"};
        m_pane->writePage(withInjectedScript(
            requests::writeRequestPage(requests::albumGalleryRequest(addresses, "Cats"), siteUrl,
                                       m_folder.toStdString()),
            "<form", canary));
        // The page's own script posting to the built-in site ends on ImagesPage.php. The test
        // waits for that address before waiting for the load.
        QTRY_COMPARE_WITH_TIMEOUT(m_pane->url().path(), QStringLiteral("/Quillfen/ImagesPage.php"),
                                  30000);
        QVERIFY(m_pane->waitUntilLoaded());
        // An unchanged count shows that the canary inserted before <form never ran.
        QCOMPARE(m_peer.canaryVisits.load(), visits);
        // Each address appears twice in the answer, commas intact.
        QCOMPARE(
            evaluate(m_pane->page(), "[...document.images].map(i => i.src).join(' ')").toString(),
            QStringLiteral("http://127.0.0.1:9/w_300,h_200/cat.jpg "
                           "http://127.0.0.1:9/w_300,h_200/cat.jpg "
                           "http://127.0.0.1:9/b.jpg http://127.0.0.1:9/b.jpg"));
    }

private:
    QString currentSlide() {
        return evaluate(m_pane->page(), "document._slideShow.currSlide.value").toString();
    }

    std::string slideShow() const {
        const std::string picture = m_peer.url("/pixel.png").toStdString();
        // Three addresses of the same picture, made distinct with "?2" and "?3", give the three
        // slides.
        return *slideshow::writeSlideShowPage({picture, picture + "?2", picture + "?3"},
                                              m_folder.toStdString());
    }

    // Unlike the other test file's helper, this one does not check busy before waiting.
    void write(const std::string& html) {
        m_pane->writePage(html);
        QVERIFY(m_pane->waitUntilLoaded());
    }

    // The root holds both the program folder and secret.txt, so the secret sits just outside the
    // folder.
    QTemporaryDir m_root;
    QString m_folder;
    QString m_secretUrl;
    LoopbackPeer m_peer;
    BrowserPane* m_pane = nullptr;
};

BRISKLET_WEBENGINE_TEST_MAIN(GeneratedPagesTest)
#include "GeneratedPagesTest.moc"
