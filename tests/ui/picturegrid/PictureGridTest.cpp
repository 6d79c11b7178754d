// The picture grid over a model of its own and pictures served on loopback: the roles, what is
// fetched and when, how thumbnails are made, and what a failure says.
#include "ui/picturegrid/PictureGrid.h"

#include "support/PictureInFormat.h"
#include "ui/picturegrid/PictureDelegate.h"
#include "ui/picturegrid/PictureListModel.h"
#include "ui/picturegrid/PictureRoles.h"
#include "ui/picturegrid/ThumbnailCache.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace brisklet::picturegrid;

namespace {

QByteArray png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pictures on 127.0.0.1, with a log of every request: /n/NAME.png (16 x 12), /big.png
// (1600 x 1200), /page.html (not a picture), /missing.png (404), /slow/NAME.png, held until
// the gate opens, and /served/NAME, what serve() put there.
class PictureSite {
public:
    PictureSite() {
        // Any path under /n/ answers the same 16 x 12 PNG, so numbered() can make thousands of
        // distinct addresses that all serve one small picture.
        m_server.Get(R"(/n/.*)", [this](const httplib::Request& request, httplib::Response& out) {
            log(request.path);
            out.set_content(m_small.toStdString(), "image/png");
        });
        m_server.Get("/big.png", [this](const httplib::Request& request, httplib::Response& out) {
            log(request.path);
            out.set_content(m_big.toStdString(), "image/png");
        });
        m_server.Get("/page.html", [this](const httplib::Request& request, auto& out) {
            log(request.path);
            out.set_content("<html>not a picture</html>", "text/html");
        });
        m_server.Get("/missing.png", [this](const httplib::Request& request, auto& out) {
            log(request.path);
            out.status = 404;
        });
        // The name captured from the path picks the bytes serve() stored; the lookup runs under
        // the mutex because serve() can write the map from the test thread while handlers read it.
        m_server.Get(R"(/served/(.*))", [this](const httplib::Request& request, auto& out) {
            log(request.path);
            std::lock_guard lock(m_mutex);
            out.set_content(m_served.at(request.matches[1]), "application/octet-stream");
        });
        // Each /slow request blocks its server worker on m_opened until openGate() sets m_open;
        // the predicate also covers a gate opened before the request arrived, so no wakeup is
        // lost.
        m_server.Get(R"(/slow/.*)", [this](const httplib::Request& request, auto& out) {
            log(request.path);
            std::unique_lock lock(m_mutex);
            m_opened.wait(lock, [this] { return m_open; });
            out.set_content(m_small.toStdString(), "image/png");
        });
        // Clients share their connections: stop() need not wait long for the idle ones.
        m_server.set_keep_alive_timeout(1);
        // Binding to a free loopback port before listening lets url() know the port as soon as the
        // constructor returns; the accept loop then runs on m_thread.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Spins until the server loop reports running, so no test request can reach the port
        // before the listener is up.
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~PictureSite() {
        // The gate opens first so any handler still parked on a /slow path returns; otherwise
        // stop() and join() could wait on a worker that never wakes.
        openGate();
        m_server.stop();
        m_thread.join();
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    // Returns a copy taken under the lock, because handlers append from server threads while the
    // test reads.
    QStringList requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // m_open changes inside the lock and notify_all follows it, so a waiting handler cannot check
    // the flag, miss the change and then sleep for good.
    void openGate() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

    // Byte size of the 1600 x 1200 PNG; failuresSayWhy halves it to get a byte limit that only
    // /big.png exceeds.
    qint64 bigBytes() const { return m_big.size(); }

    // Puts `picture` at /served/NAME; answers its address.
    QString serve(const std::string& name, std::string picture) {
        std::lock_guard lock(m_mutex);
        m_served[name] = std::move(picture);
        return url(QString::fromStdString("/served/" + name));
    }

private:
    // Every handler logs before it answers, so a 404 and a still-held /slow request are both
    // recorded.
    void log(const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_requests << QString::fromStdString(path);
    }

    // Declared before m_server, so both pictures are encoded before the constructor body registers
    // the handlers that serve them.
    const QByteArray m_small = png({16, 12});
    const QByteArray m_big = png({1600, 1200});
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    // Guards m_requests, m_served and m_open, which the test thread and the server's handler
    // threads share.
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    QStringList m_requests;
    std::map<std::string, std::string> m_served;
};

// A list of pictures held whole, or handed out a hundred rows at a time.
class TestPictures final : public PictureListModel {
public:
    // With inPages the model first shows min(100, size) rows and leaves the rest to fetchMore;
    // 1000 pictures start as 100 rows. The two titles given to the base become the headers of
    // columns 1 and 2, as theModelAnswersTheGridsRoles checks.
    TestPictures(std::vector<GridPicture> pictures, bool inPages = false)
        : PictureListModel({"Where", "When"}), m_pictures(std::move(pictures)),
          m_rows(inPages ? std::min<int>(100, int(m_pictures.size())) : int(m_pictures.size())) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: only the invisible root has children.
        return parent.isValid() ? 0 : m_rows;
    }
    bool canFetchMore(const QModelIndex&) const override { return m_rows < int(m_pictures.size()); }
    // Reveals up to 100 more rows per call; with 1000 pictures and 100 shown, nine calls bring
    // rowCount to 1000, and the inserted range for the first is rows 100 to 199.
    void fetchMore(const QModelIndex&) override {
        const int more = std::min<int>(100, int(m_pictures.size()) - m_rows);
        beginInsertRows({}, m_rows, m_rows + more - 1);
        m_rows += more;
        endInsertRows();
    }

protected:
    // Rows are served from the full vector; only rowCount limits what a view can ask for.
    const GridPicture& pictureAt(int row) const override { return m_pictures.at(row); }

private:
    std::vector<GridPicture> m_pictures;
    int m_rows;
};

// Each entry follows the GridPicture order shown in the first test: address, natural size (invalid
// here), bytes (-1, unknown), the two text columns, and the dimmed flag.
std::vector<GridPicture> numbered(const PictureSite& site, int count) {
    std::vector<GridPicture> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back({site.url(QStringLiteral("/n/%1.png").arg(i)), {}, -1, {}, false});
    return pictures;
}

} // namespace

class PictureGridTest : public QObject {
    Q_OBJECT

private:
    // The thumbnail of `address` once it has come, waiting for it.
    static const Thumbnail* awaited(ThumbnailCache& cache, const QString& address) {
        // Requests first, then pumps the event loop for up to 20 s; the wait's result is
        // discarded, so a timeout shows up as a null return that callers check.
        cache.request(address);
        (void)QTest::qWaitFor([&] { return cache.find(address) != nullptr; }, 20000);
        return cache.find(address);
    }

    // A set of paths, so tests compare what was fetched regardless of order; duplicates are
    // counted separately through requests().size().
    static QSet<QString> requested(PictureSite& site) {
        const QStringList paths = site.requests();
        return QSet<QString>(paths.begin(), paths.end());
    }

private slots:
    void theModelAnswersTheGridsRoles() {
        TestPictures model({{"http://h/dir/pic%20one.jpg?x=1",
                             QSize(640, 480),
                             2048,
                             {"from a page", "today"},
                             true},
                            {"file:///pictures/a.png", {}, -1, {"", ""}, false}});
        const QModelIndex first = model.index(0, 0);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(first.data().toString(), QStringLiteral("h/dir/pic%20one.jpg?x=1"));
        QCOMPARE(first.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("http://h/dir/pic%20one.jpg?x=1"));
        QCOMPARE(first.data(AddressRole).toString(), first.data(Qt::ToolTipRole).toString());
        QCOMPARE(first.data(NaturalSizeRole).toSize(), QSize(640, 480));
        QCOMPARE(first.data(BytesRole).toLongLong(), 2048);
        QVERIFY(first.data(DimmedRole).toBool());
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("from a page"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("When"));
        // A file address is shown whole, unlike the http one above whose scheme is dropped.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("file:///pictures/a.png"));
        // An unknown size stays an invalid QSize and unknown bytes stay -1, exactly as given.
        QVERIFY(!model.index(1, 0).data(NaturalSizeRole).toSize().isValid());
        QCOMPARE(model.index(1, 0).data(BytesRole).toLongLong(), -1);
    }

    // Worked cases: 1536 / 1024 = 1.5 KB; 1000 / 1024 = 0.977, shown as 0.98; 733440 / 1024 =
    // 716.25, shown as a whole 716; -1 bytes or an invalid size drops that part, and nothing known
    // gives an empty string.
    void sizeTextShowsWhatIsKnown_data() {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QSize(640, 480) << qint64(1536) << "640 × 480, 1.5 KB";
        QTest::newRow("pixels only") << QSize(16, 12) << qint64(-1) << "16 × 12";
        QTest::newRow("bytes only") << QSize() << qint64(1000) << "0.98 KB";
        QTest::newRow("large, in whole kilobytes")
            << QSize(1600, 1200) << qint64(733440) << "1600 × 1200, 716 KB";
        QTest::newRow("nothing") << QSize() << qint64(-1) << "";
    }

    void sizeTextShowsWhatIsKnown() {
        QFETCH(QSize, pixels);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(sizeText(pixels, bytes), text);
    }

    void thumbnailsAreScaledDownAndKeepWhatTheyFound() {
        PictureSite site;
        // The 144 x 108 box has the same 4:3 ratio as 1600 x 1200, so the thumbnail is exactly 144
        // x 108 while naturalSize and bytes keep the original's values.
        ThumbnailCache cache(QSize(144, 108));
        const Thumbnail* big = awaited(cache, site.url("/big.png"));
        QVERIFY(big != nullptr);
        QVERIFY2(big->problem.isEmpty(), qPrintable(big->problem));
        QCOMPARE(big->image.size(), QSize(144, 108));
        QCOMPARE(big->naturalSize, QSize(1600, 1200));
        QCOMPARE(big->bytes, site.bigBytes());
        const Thumbnail* small = awaited(cache, site.url("/n/small.png"));
        QCOMPARE(small->image.size(), QSize(16, 12)); // never enlarged
    }

    // Each row gives an address, the exact problem expected and whether the site should log a
    // request; the two non-http addresses must fail without touching the network.
    void failuresSayWhy_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("requested");
        QTest::newRow("an error answer") << "/missing.png"
                                         << "The server answered 404 Not Found" << true;
        QTest::newRow("a page, not a picture") << "/page.html"
                                               << "Unsupported image format" << true;
        // Fails only because failuresSayWhy caps pictureBytes at half this picture's size.
        QTest::newRow("too large") << "/big.png"
                                   << "The picture is too large" << true;
        QTest::newRow("a script address") << "javascript:alert(1)"
                                          << "This kind of address cannot be read" << false;
        QTest::newRow("a broken data address") << "data:image/png;base64,AAAA"
                                               << "Unsupported image format" << false;
    }

    void everyFormatGivesAThumbnailWithinTheBox_data() {
        QTest::addColumn<QString>("format");
        // Each name goes to pictureInFormat to build a 1600 x 1200 picture in that format.
        for (const char* format : {"JPEG", "PNG", "WEBP", "TIFF", "AVIF", "GIF", "BMP", "SVG"})
            QTest::newRow(format) << format;
    }

    void everyFormatGivesAThumbnailWithinTheBox() {
        QFETCH(QString, format);
        PictureSite site;
        ThumbnailCache cache(QSize(144, 108));
        const std::string picture =
            brisklet::test::pictureInFormat(format.toStdString(), 1600, 1200);
        const Thumbnail* thumbnail = awaited(cache, site.serve("picture", picture));
        QVERIFY(thumbnail != nullptr);
        QVERIFY2(thumbnail->problem.isEmpty(), qPrintable(thumbnail->problem));
        QCOMPARE(thumbnail->image.size(), QSize(144, 108));
        QCOMPARE(thumbnail->naturalSize, QSize(1600, 1200));
        QCOMPARE(thumbnail->bytes, qint64(picture.size()));
        // Samples the centre (72, 54) of the 144 x 108 thumbnail: green within 8 of Qt::darkCyan's
        // and red under 8, loose enough for lossy formats yet failing on a wrong decode.
        const QColor middle = thumbnail->image.pixelColor(72, 54);
        QVERIFY2(qAbs(middle.green() - QColor(Qt::darkCyan).green()) < 8 && middle.red() < 8,
                 qPrintable(middle.name()));
    }

    // Pictures are decoded whole only within a bound on their pixels; nothing hostile is tried.
    void picturesThatCannotBeDecodedSayWhy_data() {
        using brisklet::test::avifClaiming;
        using brisklet::test::pictureInFormat;
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("problem");
        // A small valid AVIF that avifClaiming rewrites to claim larger dimensions.
        const std::string avif = pictureInFormat("AVIF", 64, 48);
        const auto row = [](const char* name, const std::string& picture, const char* problem) {
            QTest::newRow(name) << QByteArray::fromStdString(picture) << QString::fromUtf8(problem);
        };
        row("a PNG claiming 20000 x 20000", brisklet::test::pngClaiming(20000, 20000),
            "The picture is too large to decode: 20000 × 20000 pixels");
        // The two AVIF claims expect different messages: 12000 x 12000 is refused as too large to
        // decode, while 100000 x 100000 is expected to fail earlier, at its header.
        row("an AVIF claiming 12000 x 12000", avifClaiming(avif, 12000, 12000),
            "The picture is too large to decode: 12000 × 12000 pixels");
        row("an AVIF claiming 100000 x 100000", avifClaiming(avif, 100000, 100000),
            "The avif picture's header cannot be read");
        // Keeps the bytes up to 12 past the "mdat" box tag, so the header survives but the pixel
        // data is cut short.
        row("an AVIF cut in its pixels", avif.substr(0, avif.find("mdat") + 12),
            "The avif picture is damaged or incomplete");
        // A PNG cut to its first 20 bytes, so the file ends before its header can be read.
        row("a PNG cut in its header", pictureInFormat("PNG", 64, 48).substr(0, 20),
            "The png picture's header cannot be read");
    }

    void picturesThatCannotBeDecodedSayWhy() {
        QFETCH(QByteArray, picture);
        QFETCH(QString, problem);
        PictureSite site;
        ThumbnailCache cache(QSize(144, 108));
        // Served through /served, so these bytes reach the decoder by the same network path as a
        // real picture.
        const Thumbnail* thumbnail = awaited(cache, site.serve("picture", picture.toStdString()));
        QVERIFY(thumbnail != nullptr);
        QVERIFY(thumbnail->image.isNull());
        QCOMPARE(thumbnail->problem, problem);
    }

    // A picture a page holds in its address is read from there, never from the network.
    void aDataAddressGivesItsPicture() {
        PictureSite site;
        ThumbnailCache cache(QSize(144, 108));
        // The PNG travels base64-encoded inside the address; 300 x 100 fits the 144 x 108 box at
        // scale 0.48, giving 144 x 48, and an empty request log proves nothing was fetched.
        const QString address = QStringLiteral("data:image/png;base64,") +
                                QString::fromLatin1(png({300, 100}).toBase64());
        const Thumbnail* thumbnail = awaited(cache, address);
        QVERIFY(thumbnail != nullptr);
        QCOMPARE(thumbnail->naturalSize, QSize(300, 100));
        QCOMPARE(thumbnail->image.size(), QSize(144, 48));
        QVERIFY(site.requests().isEmpty());
    }

    void failuresSayWhy() {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        QFETCH(bool, requested);
        PictureSite site;
        ThumbnailCache::Limits limits;
        limits.pictureBytes = site.bigBytes() / 2; // the others are far smaller
        ThumbnailCache cache(QSize(144, 108), limits);
        // Table addresses starting with '/' are paths on the site; the others are used as whole
        // addresses.
        const QString full = address.startsWith('/') ? site.url(address) : address;
        const Thumbnail* thumbnail = awaited(cache, full);
        QVERIFY(thumbnail != nullptr);
        QVERIFY(thumbnail->image.isNull());
        QCOMPARE(thumbnail->problem, problem);
        QCOMPARE(!site.requests().isEmpty(), requested);
    }

    void aFileAddressIsReadOnlyWhenItNamesARegularFile() {
        QTemporaryDir folder;
        const QString picture = folder.filePath("pic.png");
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png({300, 300}));
        file.close();
        const QString fifo = folder.filePath("fifo");
        // mkfifo creates a named pipe readable and writable by the owner; opening it for reading
        // would block until a writer appears, so the cache is expected to refuse it with a problem
        // naming FIFO.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        ThumbnailCache cache(QSize(144, 108));
        // A 300 x 300 picture in a 144 x 108 box is limited by height, giving 108 x 108.
        QCOMPARE(awaited(cache, QUrl::fromLocalFile(picture).toString())->image.size(),
                 QSize(108, 108));
        const Thumbnail* waiting = awaited(cache, QUrl::fromLocalFile(fifo).toString());
        QVERIFY(waiting != nullptr);
        QVERIFY(waiting->problem.contains("FIFO"));
    }

    // The latest asked comes first; beyond the bound, the oldest asked are never fetched.
    void theLatestAskedComeFirstAndTheOldestDropOut() {
        PictureSite site;
        ThumbnailCache::Limits limits;
        // One fetch at a time and two waiting: held.png takes the slot, a, b, c and d queue, the
        // bound keeps the latest two (c and d), and asking c again puts it first, so the log reads
        // held, c, d.
        limits.parallel = 1;
        limits.pending = 2;
        ThumbnailCache cache(QSize(144, 108), limits);
        cache.request(site.url("/slow/held.png"));
        // Waits until the held request reaches the server, so the single slot is surely taken
        // before the others queue.
        QTRY_COMPARE(site.requests().size(), 1);
        for (const char* name : {"/n/a.png", "/n/b.png", "/n/c.png", "/n/d.png"})
            cache.request(site.url(name));
        cache.request(site.url("/n/c.png")); // wanted again: first again
        site.openGate();
        QTRY_VERIFY(cache.find(site.url("/n/d.png")) != nullptr);
        QTRY_VERIFY(cache.find(site.url("/n/c.png")) != nullptr);
        QCOMPARE(site.requests(), (QStringList{"/slow/held.png", "/n/c.png", "/n/d.png"}));
        QVERIFY(cache.find(site.url("/n/a.png")) == nullptr);
    }

    // Of 2,000 pictures, only the cells on screen are fetched, each address once.
    void onlyCellsOnScreenAreFetched() {
        PictureSite site;
        std::vector<GridPicture> pictures = numbered(site, 2000);
        // Rows 0 and 1 share one address, so the request count below shows a duplicate is fetched
        // once.
        pictures[1].address = pictures[0].address;
        TestPictures model(pictures);
        PictureGrid grid;
        grid.setModel(&model);
        grid.resize(520, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Paths of the rows whose cell rectangle meets the viewport, found again after each
        // scroll.
        const auto onScreen = [&] {
            QSet<QString> paths;
            for (int row = 0; row < model.rowCount(); ++row)
                if (grid.visualRect(model.index(row, 0)).intersects(grid.viewport()->rect()))
                    paths << QUrl(model.index(row, 0).data(AddressRole).toString()).path();
            return paths;
        };
        const QSet<QString> first = onScreen();
        // Bounds that confirm the 520 x 400 window shows some cells but far from all 2000.
        QVERIFY(first.size() > 3 && first.size() < 40);
        QTRY_COMPARE(requested(site), first);
        QCOMPARE(site.requests().size(), first.size()); // the same address is fetched once

        grid.scrollToBottom();
        const QSet<QString> last = onScreen();
        // The total grows by exactly the newly visible cells, so nothing between the top and the
        // bottom is fetched while scrolling.
        QTRY_COMPARE(site.requests().size(), first.size() + last.size());
        QVERIFY(requested(site).contains(last));
        // What came shows: the size line under the cell comes from the thumbnail.
        QTRY_VERIFY(grid.thumbnails().find(model.index(1999, 0).data(AddressRole).toString()));
    }

    void selectAllTakesEveryPictureOfTheModel() {
        PictureSite site;
        // Paged: the model starts at 100 of 1000 rows.
        TestPictures model(numbered(site, 1000), true);
        PictureGrid grid;
        grid.setModel(&model);
        QCOMPARE(model.rowCount(), 100);
        // Selecting all is expected to drain fetchMore first, so all 1000 rows exist and the last
        // selected row is 999.
        grid.selectAll();
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(grid.selectedRows().size(), 1000);
        QCOMPARE(grid.selectedRows().back(), 999);
    }
};

QTEST_MAIN(PictureGridTest)
#include "PictureGridTest.moc"
