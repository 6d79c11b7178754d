/*
 * Drives PictureDownloader end to end against a PictureServer on loopback, local file addresses
 * and, in one test, a TLS server, with a fresh server and temporary folder from init() for each
 * test. A test plans its addresses with planDownloadsInto, starts the downloader, waits for
 * finished and then checks results() against what entries() finds in the folder, so both a
 * result's state and any leftover or part file are caught. FifoWriter and FileSizeLimit make a
 * FIFO read end and a write fail part way. The server's gate routes hold answers until the test
 * lets them through, which fixes the order of events.
 */
#include "platform/network/PictureDownloader.h"

#include "support/LoopbackTlsServer.h"
#include "support/PictureServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brisklet;
using brisklet::test::PictureServer;
using namespace std::chrono_literals;

namespace {

// Read bits for owner, group and others; with the umask of 022 from initTestCase, a file saved
// with default permissions has all three.
constexpr QFileDevice::Permissions kEveryoneReads =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

std::string fileAddress(const QString& path) {
    return QUrl::fromLocalFile(path).toString().toStdString();
}

// QVERIFY and QCOMPARE here return only from this helper, not from the calling test, though the
// failure is still recorded.
void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The writer that a reader of a FIFO waits for: it comes as soon as someone opens the FIFO to
// read and leaves at once, so that a download stuck there ends (with nothing) instead of
// hanging the test.
class FifoWriter {
public:
    // The thread tries a non-blocking write-only open every 10 ms; it succeeds only while a reader
    // has the FIFO open, and closing at once gives that reader end of file.
    explicit FifoWriter(const QString& fifo)
        : m_thread([this, name = QFile::encodeName(fifo)] {
              while (!m_stop) {
                  // Refused (ENXIO) while nobody reads.
                  if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                      ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    // Setting m_stop before join ends the loop within one pause, so destruction waits at most
    // about 10 ms past the current try.
    ~FifoWriter() {
        m_stop = true;
        m_thread.join();
    }

private:
    // Atomic because the thread reads it while the destructor writes it; declared before m_thread,
    // so it is initialised before the thread starts.
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A limit on the size of files this process writes, as a full disk would stop a picture part
// way; lifted again on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN); // a failed write instead of the end of the test
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit limited = m_before;
        // Only the soft limit is lowered, so the hard limit kept in m_before still lets the
        // destructor raise it back.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace

class PictureDownloaderTest : public QObject {
    Q_OBJECT

private:
    // Made fresh in init() and destroyed in cleanup(), so no test sees another's requests or
    // files.
    std::unique_ptr<PictureServer> m_server;
    std::unique_ptr<QTemporaryDir> m_temp;
    // The folder that downloads go into; a few tests point it elsewhere and set it back before
    // checking.
    QString m_folder;

    std::string url(const std::string& path) const { return m_server->url(path); }

    // Every entry of the folder, hidden ones included, so that a leftover part file shows.
    QStringList entries() const {
        return QDir(m_folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray contentOf(const QString& name) const {
        QFile file(QDir(m_folder).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    void put(const QString& name, const QByteArray& content) const {
        write(QDir(m_folder).filePath(name), content);
    }

    // The spy exists before start(), so a finished emitted inside start() is counted; then
    // isEmpty() is false and no wait happens. Otherwise it waits up to 20 seconds, and on timeout
    // the empty result makes the caller's size check fail.
    std::vector<DownloadResult> run(PictureDownloader& downloader,
                                    std::vector<PlannedDownload> plan) const {
        QSignalSpy finished(&downloader, &PictureDownloader::finished);
        downloader.start(m_folder, std::move(plan));
        if (finished.isEmpty() && !finished.wait(20000))
            return {};
        return downloader.results();
    }

    // The plan is made from the folder as it is now, so names of files already there are avoided.
    std::vector<DownloadResult> download(const std::vector<std::string>& addresses,
                                         DownloadOptions options = {}) const {
        PictureDownloader downloader(options);
        return run(downloader, planDownloadsInto(m_folder, addresses));
    }

private slots:
    // Set once for the process, so files created here and by the downloader get group and other
    // read bits unless the downloader removes them.
    void initTestCase() { ::umask(022); }

    void init() {
        m_server = std::make_unique<PictureServer>();
        m_temp = std::make_unique<QTemporaryDir>();
        m_folder = m_temp->path();
    }

    void cleanup() {
        m_server.reset();
        m_temp.reset();
    }

    // Mixes a plain picture, a 3 MB one, an empty one, a redirected one, a one-byte one, a 70
    // 000-byte one and two local files, and expects every one of the eight saved whole.
    void savesEveryPictureWhole() {
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("local.gif"), "GIF89a local picture");
        // More than one step of a local copy.
        const QByteArray bigLocal = bytes(PictureServer::pictureBytes("local-big.gif", 2500000));
        write(elsewhere.filePath("local-big.gif"), bigLocal);

        const auto results = download({url("/pics/a.jpg"), url("/pics/big.jpg?size=3000000"),
                                       url("/pics/empty.png?size=0"), url("/moved/b.jpg"),
                                       fileAddress(elsewhere.filePath("local.gif")),
                                       url("/pics/c.jpg?size=1"), url("/pics/d.jpg?size=70000"),
                                       fileAddress(elsewhere.filePath("local-big.gif"))});

        // One result per address, in the order given.
        QCOMPARE(results.size(), 8u);
        for (const DownloadResult& result : results)
            QVERIFY2(result.state == DownloadState::Saved, result.error.c_str());
        // Sorted by name and including hidden entries, so any part file left beside the pictures
        // would break this list.
        QCOMPARE(entries(), (QStringList{"a.jpg", "b.jpg", "big.jpg", "c.jpg", "d.jpg", "empty.png",
                                         "local-big.gif", "local.gif"}));
        // Without a size in the address the server's picture is 4096 bytes, as a.jpg and the
        // redirected b.jpg show.
        QCOMPARE(contentOf("a.jpg"), bytes(PictureServer::pictureBytes("a.jpg", 4096)));
        QCOMPARE(contentOf("big.jpg"), bytes(PictureServer::pictureBytes("big.jpg", 3000000)));
        QCOMPARE(contentOf("empty.png"), QByteArray());
        QCOMPARE(contentOf("b.jpg"), bytes(PictureServer::pictureBytes("b.jpg", 4096)));
        QCOMPARE(contentOf("local.gif"), QByteArray("GIF89a local picture"));
        QCOMPARE(contentOf("local-big.gif"), bigLocal);
        QCOMPARE(results[3].fileName, "b.jpg");
        // Saved like any new file of the user's, not private to the program.
        QCOMPARE(QFileInfo(QDir(m_folder).filePath("a.jpg")).permissions() & kEveryoneReads,
                 kEveryoneReads);
    }

    // Each reason is a piece of the error, matched without regard to case, so the rest of the
    // message may vary.
    void reportsEachFailureAndKeepsNothing_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "/status/404/a.jpg"
                             << "the server answered 404 Not Found";
        QTest::newRow("500") << "/status/500/a.jpg"
                             << "the server answered 500 Internal Server Error";
        QTest::newRow("connection reset") << "/reset/a.jpg"
                                          << "closed";
        QTest::newRow("never answers") << "/silent/a.jpg"
                                       << "no answer from the server for 300 milliseconds";
        QTest::newRow("redirect loop") << "/loop/a.jpg"
                                       << "Too many redirects";
        // Port 1 on loopback, where nothing is expected to listen.
        QTest::newRow("nothing listens") << "http://127.0.0.1:1/a.jpg"
                                         << "refused";
        QTest::newRow("missing local file") << "file:///nonexistent/a.jpg"
                                            << "a.jpg";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/a.jpg"
                                      << "only http, https and file addresses can be downloaded";
        QTest::newRow("no address") << ""
                                    << "not a valid address";
    }

    void reportsEachFailureAndKeepsNothing() {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        // Rows starting with '/' are paths on the test server; the others are used as they stand,
        // the empty one included.
        const std::string full =
            address.startsWith('/') ? url(address.toStdString()) : address.toStdString();
        // A file of the user's named like the picture: a failure must neither replace it nor leave
        // a second file beside it.
        put("a.jpg", "mine");

        // Only the server that never answers is waited for briefly: under load a slow answer
        // must not pass for none.
        const auto idleTimeout =
            address.startsWith("/silent/") ? 300ms : DownloadOptions{}.idleTimeout;
        const auto results = download({full}, {.idleTimeout = idleTimeout});

        QCOMPARE(results.size(), 1u);
        QCOMPARE(results[0].address, full);
        QVERIFY(results[0].state == DownloadState::Failed);
        QVERIFY2(QString::fromStdString(results[0].error).contains(reason, Qt::CaseInsensitive),
                 results[0].error.c_str());
        QCOMPARE(entries(), QStringList{"a.jpg"});
        QCOMPARE(contentOf("a.jpg"), QByteArray("mine"));
    }

    void onlyRegularFilesAreReadFromFileAddresses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "is a FIFO, not a regular file";
        QTest::newRow("link to a FIFO") << "link"
                                        << "is a FIFO, not a regular file";
        QTest::newRow("folder") << "folder"
                                << "is a folder, not a regular file";
        QTest::newRow("character device") << "device"
                                          << "is a character device, not a regular file";
    }

    // The refused address sits between two good ones, which shows that a refusal fails only its
    // own picture.
    void onlyRegularFilesAreReadFromFileAddresses() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir elsewhere;
        const QString fifo = elsewhere.filePath("pipe.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, elsewhere.filePath("link.jpg")));
        write(elsewhere.filePath("local.gif"), "GIF89a local picture");
        // /dev/null serves as the character device for the last row.
        const QString path = kind == "fifo"     ? fifo
                             : kind == "link"   ? elsewhere.filePath("link.jpg")
                             : kind == "folder" ? elsewhere.path()
                                                : QStringLiteral("/dev/null");
        // Made before the download starts and destroyed only after it, so it is there whenever the
        // FIFO is opened.
        const FifoWriter writer(fifo);

        const auto results = download(
            {url("/pics/a.jpg"), fileAddress(path), fileAddress(elsewhere.filePath("local.gif"))});

        QCOMPARE(results.size(), 3u);
        QVERIFY(results[0].state == DownloadState::Saved);
        QVERIFY(results[1].state == DownloadState::Failed);
        // The error names the address's own path, so the link row shows the link and not the FIFO
        // it leads to.
        QCOMPARE(QString::fromStdString(results[1].error), path + " " + reason);
        QVERIFY(results[2].state == DownloadState::Saved);
        QCOMPARE(entries(), (QStringList{"a.jpg", "local.gif"}));
    }

    // An 8 MB local file is cancelled right after start(), before the event loop has run any copy
    // step.
    void cancelStopsALocalCopy() {
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("local.gif"), QByteArray(8 * 1024 * 1024, 'x'));
        PictureDownloader downloader;
        QSignalSpy finished(&downloader, &PictureDownloader::finished);
        downloader.start(
            m_folder, planDownloadsInto(m_folder, {fileAddress(elsewhere.filePath("local.gif"))}));

        downloader.cancel();

        // No wait is needed: cancel() has already emitted finished exactly once.
        QCOMPARE(finished.size(), 1);
        QVERIFY(downloader.results().at(0).state == DownloadState::Cancelled);
        // A copy started now takes its steps after any step of the cancelled one still due.
        QTemporaryDir later;
        // Run into another folder and waited for to its end; m_folder must still be empty
        // afterwards, so the cancelled copy wrote nothing.
        PictureDownloader next;
        QSignalSpy nextFinished(&next, &PictureDownloader::finished);
        next.start(later.path(),
                   planDownloadsInto(later.path(), {fileAddress(elsewhere.filePath("local.gif"))}));
        QVERIFY(nextFinished.wait(20000));
        QVERIFY(next.results().at(0).state == DownloadState::Saved);
        QCOMPARE(entries(), QStringList());
    }

    // pic.jpg is taken, so the two picture addresses become pic (1).jpg and pic (2).jpg; an
    // address with no file name becomes image, and the query and fragment are dropped from
    // photo.png.
    void namesComeFromTheAddressAndNeverReplaceAFile() {
        put("pic.jpg", "mine");

        const auto results = download({url("/pics/pic.jpg?size=100"), url("/pics/pic.jpg?size=200"),
                                       url("/pics/"), url("/pics/photo.png?w=2#top")});

        QCOMPARE(results.size(), 4u);
        QCOMPARE(results[0].fileName, "pic (1).jpg");
        QCOMPARE(results[1].fileName, "pic (2).jpg");
        QCOMPARE(results[2].fileName, "image");
        QCOMPARE(results[3].fileName, "photo.png");
        QCOMPARE(entries(),
                 (QStringList{"image", "photo.png", "pic (1).jpg", "pic (2).jpg", "pic.jpg"}));
        QCOMPARE(contentOf("pic.jpg"), QByteArray("mine"));
        QCOMPARE(contentOf("pic (1).jpg"), bytes(PictureServer::pictureBytes("pic.jpg", 100)));
        QCOMPARE(contentOf("pic (2).jpg"), bytes(PictureServer::pictureBytes("pic.jpg", 200)));
    }

    // The plan is made while pic.jpg is free; both it and pic (1).jpg appear before run(), and the
    // saved name is pic (2).jpg, so the name is checked again at the moment of saving.
    void aNameTakenDuringTheDownloadIsNotReplaced() {
        PictureDownloader downloader;
        const auto plan = planDownloadsInto(m_folder, {url("/pics/pic.jpg")});
        put("pic.jpg", "arrived meanwhile");
        put("pic (1).jpg", "this one too");

        const auto results = run(downloader, plan);

        QCOMPARE(results.size(), 1u);
        QCOMPARE(results[0].fileName, "pic (2).jpg");
        QCOMPARE(contentOf("pic.jpg"), QByteArray("arrived meanwhile"));
        QCOMPARE(contentOf("pic (1).jpg"), QByteArray("this one too"));
    }

    // Running as root, a read-only folder is still writable, so a folder that is not there
    // stands for every folder the program cannot write into.
    void aFolderThatCannotBeWrittenFailsEachPicture_data() {
        QTest::addColumn<bool>("fileInItsPlace");
        QTest::newRow("folder gone") << false;
        QTest::newRow("a file where the folder was") << true;
    }

    // m_folder is swapped for a child named target, which either does not exist or is a plain
    // file, and set back before the folder is listed.
    void aFolderThatCannotBeWrittenFailsEachPicture() {
        QFETCH(bool, fileInItsPlace);
        const QString parent = m_folder;
        if (fileInItsPlace)
            put("target", "a file");
        m_folder = QDir(parent).filePath("target");

        const auto results = download({url("/pics/a.jpg"), url("/pics/b.jpg")});

        QCOMPARE(results.size(), 2u);
        for (const DownloadResult& result : results) {
            QVERIFY(result.state == DownloadState::Failed);
            // Each error starts with the folder it could not save into.
            QVERIFY2(result.error.starts_with("cannot save into " + m_folder.toStdString()),
                     result.error.c_str());
        }
        // Needed before entries() and cleanup(), which both use m_folder.
        m_folder = parent;
        QCOMPARE(entries(), fileInItsPlace ? QStringList{"target"} : QStringList{});
    }

    // Both requests are held at the server's gate while the folder is removed, so their answers
    // arrive with nowhere to go.
    void aFolderRemovedDuringTheDownloadFailsEachPicture() {
        PictureDownloader downloader;
        QSignalSpy finished(&downloader, &PictureDownloader::finished);
        downloader.start(m_folder,
                         planDownloadsInto(m_folder, {url("/gate/a.jpg"), url("/gate/b.jpg")}));
        // Waits until both requests have reached the gate, so the removal comes after the
        // downloads began.
        QTRY_COMPARE(m_server->waitingAtGate(), 2);
        QVERIFY(QDir(m_folder).removeRecursively());
        m_server->openGate();
        QVERIFY(finished.wait(20000));

        for (const DownloadResult& result : downloader.results()) {
            QVERIFY(result.state == DownloadState::Failed);
            // The system's text for a missing path.
            QVERIFY2(QString::fromStdString(result.error).contains("No such file or directory"),
                     result.error.c_str());
        }
        QVERIFY(!QFileInfo::exists(m_folder));
    }

    void cancelKeepsWhatIsSavedAndLeavesNoPartialFile() {
        PictureDownloader downloader;
        QSignalSpy progressed(&downloader, &PictureDownloader::progressed);
        QSignalSpy finished(&downloader, &PictureDownloader::finished);
        // Two answer, the rest never do: six of them hang, two wait their turn.
        std::vector<std::string> addresses;
        // Addresses 0 and 5 are both among the first six started; once they are saved, 6 and 7
        // take their places and 8 and 9 wait.
        for (int i = 0; i < 10; ++i)
            addresses.push_back(
                url((i == 0 || i == 5 ? "/pics/" : "/silent/") + std::to_string(i) + ".jpg"));
        downloader.start(m_folder, planDownloadsInto(m_folder, addresses));
        // Both saves are reported before cancel() is called.
        QTRY_COMPARE(progressed.size(), 2);

        downloader.cancel();

        QCOMPARE(finished.size(), 1);
        const auto& results = downloader.results();
        for (std::size_t i = 0; i < results.size(); ++i)
            QVERIFY(results[i].state ==
                    (i == 0 || i == 5 ? DownloadState::Saved : DownloadState::Cancelled));
        // The two saves alone cannot bring the count to 10, so cancel() reports once more with all
        // ten pictures counted.
        QCOMPARE(progressed.last(), (QVariantList{10, 10}));
        // Only the two saved files, and no part file of the eight cancelled ones.
        QCOMPARE(entries(), (QStringList{"0.jpg", "5.jpg"}));
    }

    void aFailedWriteFailsThePictureAndKeepsNothing_data() {
        QTest::addColumn<bool>("local");
        QTest::newRow("from a server") << false;
        QTest::newRow("from a local file") << true;
    }

    void aFailedWriteFailsThePictureAndKeepsNothing() {
        QFETCH(bool, local);
        QTemporaryDir elsewhere;
        // 3 MB on either path, three times the limit set below, so the write fails part way.
        write(elsewhere.filePath("big.gif"), QByteArray(3 * 1024 * 1024, 'x'));
        const std::string big =
            local ? fileAddress(elsewhere.filePath("big.gif")) : url("/pics/big.jpg?size=3000000");

        std::vector<DownloadResult> results;
        {
            // Held only for the download, so the checks and cleanup run without the limit.
            const FileSizeLimit limit(1024 * 1024);
            results = download({big, url("/pics/small.jpg?size=100")});
        }

        QCOMPARE(results.size(), 2u);
        QVERIFY(results[0].state == DownloadState::Failed);
        // The error names the folder, then the system's reason after the colon.
        QVERIFY2(results[0].error.starts_with("cannot write into " + m_folder.toStdString() + ": "),
                 results[0].error.c_str());
        // The 100-byte picture fits under the limit and is saved after the failure.
        QVERIFY(results[1].state == DownloadState::Saved);
        QCOMPARE(entries(), QStringList{"small.jpg"});
    }

    // The window closing while pictures come: what was not saved leaves nothing behind.
    void destroyedMidTransferLeavesNoPartFile() {
        // The gated a.jpg stays unanswered, big.jpg is saved and c.jpg never answers, so at
        // destruction one picture is done and two are in flight.
        auto downloader = std::make_unique<PictureDownloader>();
        QSignalSpy progressed(downloader.get(), &PictureDownloader::progressed);
        downloader->start(m_folder, planDownloadsInto(m_folder, {url("/gate/a.jpg"),
                                                                 url("/pics/big.jpg?size=3000000"),
                                                                 url("/silent/c.jpg")}));
        QTRY_COMPARE(progressed.size(), 1); // the big one, saved before the window closes
        QTRY_COMPARE(m_server->waitingAtGate(), 1);

        downloader.reset();

        // Opening the gate after destruction sends a.jpg's answer to a downloader that is gone.
        m_server->openGate();
        QTRY_COMPARE(m_server->waitingAtGate(), 0);
        // Whatever the destroyed one still had queued comes before this one ends.
        QTemporaryDir later;
        PictureDownloader next;
        QSignalSpy nextFinished(&next, &PictureDownloader::finished);
        next.start(later.path(), planDownloadsInto(later.path(), {url("/pics/c.jpg")}));
        QVERIFY(nextFinished.wait(20000));
        // This run's c.jpg went into the other folder, so only big.jpg may be in m_folder, with no
        // part file of a.jpg or c.jpg.
        QCOMPARE(entries(), QStringList{"big.jpg"});
    }

    // Only redirects to an address at least as safe are followed: never from the web to a
    // file of the user's.
    void aRedirectToALocalFileIsRefused() {
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("secret.jpg"), "private");
        // The file address is percent-encoded so that it reaches the server whole as the value of
        // to.
        const std::string address =
            url("/redirect?to=" + QUrl::toPercentEncoding(QString::fromStdString(fileAddress(
                                                              elsewhere.filePath("secret.jpg"))))
                                      .toStdString());

        const auto results = download({address});

        QCOMPARE(results.size(), 1u);
        QVERIFY(results[0].state == DownloadState::Failed);
        // The error gives the refused target exactly, after a fixed message.
        QCOMPARE(results[0].error,
                 "the server sent it on to a less safe address, which is not followed: " +
                     fileAddress(elsewhere.filePath("secret.jpg")));
        QCOMPARE(entries(), QStringList());
    }

    // ...and never from https down to plain http, where anyone on the way could change the
    // picture.
    void aRedirectFromHttpsToHttpIsRefused() {
        // Answers /to-http/NAME with a 302 to NAME on the plain http server, and any other path
        // with a 4096-byte picture named by the path's last segment.
        const test::LoopbackTlsServer secure([this](const QByteArray& target) -> QByteArray {
            const std::string name = target.mid(target.lastIndexOf('/') + 1).toStdString();
            if (target.startsWith("/to-http/"))
                return "HTTP/1.1 302 Found\r\nLocation: " + bytes(url("/pics/" + name)) +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            const QByteArray picture = bytes(PictureServer::pictureBytes(name, 4096));
            return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                   QByteArray::number(picture.size()) + "\r\nConnection: close\r\n\r\n" + picture;
        });
        const test::TrustedCertificate trusted(secure.certificate());

        const auto results = download({secure.url("/pics/a.jpg").toString().toStdString(),
                                       secure.url("/to-http/b.jpg").toString().toStdString()});

        QCOMPARE(results.size(), 2u);
        // The secure server itself is trusted: only the redirect fails.
        QVERIFY2(results[0].state == DownloadState::Saved, results[0].error.c_str());
        QCOMPARE(contentOf("a.jpg"), bytes(PictureServer::pictureBytes("a.jpg", 4096)));
        QVERIFY(results[1].state == DownloadState::Failed);
        QCOMPARE(results[1].error,
                 "the server sent it on to a less safe address, which is not followed: " +
                     url("/pics/b.jpg"));
        QCOMPARE(entries(), QStringList{"a.jpg"});
    }

    // Each picture from a port of its own, so that only the downloader's own limit holds them
    // back (the network stack opens at most six connections to one host and port).
    void fetchesAtMostSixAtOnce() {
        constexpr int kPictures = 10;
        // Replaces the server from init() with one on kPictures ports; url(path, i) gives picture
        // i its own port.
        m_server = std::make_unique<PictureServer>(kPictures);
        PictureDownloader downloader;
        QSignalSpy progressed(&downloader, &PictureDownloader::progressed);
        QSignalSpy finished(&downloader, &PictureDownloader::finished);
        std::vector<std::string> addresses;
        for (int i = 0; i < kPictures; ++i)
            addresses.push_back(m_server->url("/gate/" + std::to_string(i) + ".jpg", i));
        downloader.start(m_folder, planDownloadsInto(m_folder, addresses));

        // One through at a time: each one done makes room for exactly one more.
        for (int done = 0; done < kPictures; ++done) {
            // Six wait while at least six remain: with 10 pictures, done 0 to 4 gives 6, done 5
            // gives 5, and so on down to 1 at done 9.
            QTRY_COMPARE(m_server->waitingAtGate(), std::min(6, kPictures - done));
            m_server->letOneThrough();
            QTRY_COMPARE(progressed.size(), done + 1);
        }

        // finished may already have come with the last progress.
        QVERIFY(finished.size() == 1 || finished.wait(20000));
        // The most ever held at once is exactly six: more would break the bound, and fewer would
        // mean the downloader never reached it.
        QCOMPARE(m_server->mostAtGate(), 6);
        for (const DownloadResult& result : downloader.results())
            QVERIFY(result.state == DownloadState::Saved);
        QCOMPARE(entries().size(), kPictures);
    }
};

QTEST_GUILESS_MAIN(PictureDownloaderTest)
#include "PictureDownloaderTest.moc"
