/*
 * Checks readUnknownNaturalSizes, which fills in the natural size, type, byte count and problem of
 * harvested pictures from their first bytes, without decoding the pixels. HeaderServer serves on
 * loopback one route for each case the reader must meet: a server that honours ranges, one that
 * ignores them and streams 200 MB, answers that are not pictures, one that never answers and a
 * gate that counts how many requests are held at once. The fixture makes one QCoreApplication for
 * the suite and reads with a 1500 ms timeout; each test reads a list of addresses and checks the
 * fields of each result by position.
 */
#include "platform/network/PictureHeaderReader.h"

#include "support/PictureInFormat.h"
#include "support/PictureOfDimensions.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace brisklet;
using namespace std::chrono_literals;

namespace {

// The body /huge.png would stream in full; the test accepts less than an eighth of it sent.
constexpr std::size_t kHugeBody = 200 * 1024 * 1024;

// Pictures served on loopback, each with a fault the reader meets.
class HeaderServer {
public:
    HeaderServer() {
        // Records whether the reader asked for a range at all.
        m_server.Get("/range/(.*)", [this](const httplib::Request& request, auto& out) {
            m_rangeAsked = request.has_header("Range");
            out.set_content(m_large, "image/png"); // answers the range asked for
        });
        m_server.Get("/huge.png", [this](const httplib::Request&, httplib::Response& out) {
            // Ignores the range and streams 200 MB; counts what it got to send.
            out.set_chunked_content_provider("image/png", [this](std::size_t, auto& sink) {
                // The first chunk is the picture padded with zeros to a whole number of 64 KiB
                // blocks: a 70 000-byte picture gets 61 072 zeros, making 131 072, and a picture
                // already a multiple gets a full block more.
                const std::string chunk =
                    m_sent == 0
                        ? m_large + std::string(64 * 1024 - m_large.size() % (64 * 1024), '\0')
                        : std::string(64 * 1024, '\0');
                // Ends once 200 MB are counted or the client stops taking bytes; false is returned
                // only when the stream is cut short before the total.
                if (m_sent >= kHugeBody || !sink.write(chunk.data(), chunk.size())) {
                    sink.done();
                    return m_sent < kHugeBody ? false : true;
                }
                // Counts only chunks the sink accepted; the test thread reads it through
                // hugeBytesSent().
                m_sent += chunk.size();
                return true;
            });
        });
        m_server.Get("/formats/(.*)", [this](const httplib::Request& request, auto& out) {
            // Serves what putFormat stored under the matched name.
            out.set_content(m_formats.at(request.matches[1]), "application/octet-stream");
        });
        m_server.Get("/whole/(.*)", [this](const httplib::Request& request, auto& out) {
            // Ignores every range: the file from its start, each time.
            out.set_chunked_content_provider(
                "image/tiff",
                [picture = m_formats.at(request.matches[1])](std::size_t offset, auto& sink) {
                    // The provider is given how much was already sent as offset, so each call
                    // yields the next 64 KiB from there, and an empty piece ends the stream.
                    const std::string piece = picture.substr(offset, 64 * 1024);
                    if (piece.empty())
                        sink.done();
                    return piece.empty() || sink.write(piece.data(), piece.size());
                });
        });
        m_server.Get("/page.png", [](const httplib::Request&, auto& out) {
            // An HTML page under a picture's name, so the answer's content, not the name, must
            // show that it is not a picture.
            out.set_content("<html><body>Not here</body></html>", "text/html");
        });
        m_server.Get("/lying.png", [this](const httplib::Request&, auto& out) {
            // A PNG whose header claims 60000 by 40000.
            out.set_content(m_lying, "image/png");
        });
        m_server.Get("/missing.png", [](const httplib::Request&, auto& out) {
            out.status = 404;
            out.set_content("gone", "text/plain");
        });
        m_server.Get("/silent.png", [this](const httplib::Request&, auto&) {
            // Holds the request until the server is being destroyed, so only the reader's own
            // timeout ends the wait.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping; });
        });
        m_server.Get("/gate/(.*)", [this](const httplib::Request&, auto& out) {
            {
                std::unique_lock lock(m_mutex);
                // Counts the requests held here and keeps the highest count; openGate lets them
                // all through, and once open the gate stays open.
                m_mostAtGate = std::max(m_mostAtGate, ++m_atGate);
                m_changed.wait(lock, [this] { return m_open || m_stopping; });
                --m_atGate;
            }
            out.set_content(m_small, "image/png");
        });
        // Clients share their connections: stop() need not wait long for the idle ones.
        m_server.set_keep_alive_timeout(1);
        // Binds a free loopback port first and then listens on its own thread; the loop spins
        // until the server runs, so the first request is not refused.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~HeaderServer() {
        {
            // m_stopping is set under the lock and the waiters are woken before stop(), so
            // handlers held at /silent.png or at the gate return and join can finish.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::size_t hugeBytesSent() const { return m_sent; }
    bool rangeAsked() const { return m_rangeAsked; }
    void openGate() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    int mostAtGate() {
        // Locked because gate handlers change it on server threads.
        std::lock_guard lock(m_mutex);
        return m_mostAtGate;
    }
    const std::string& largePicture() const { return m_large; }
    // Pictures at /formats/NAME (and /whole/NAME), put before a read.
    void putFormat(const std::string& name, std::string picture) {
        m_formats[name] = std::move(picture);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    const std::string m_large = test::pictureOfDimensions(1200, 900);
    const std::string m_small = test::pictureOfDimensions(30, 20);
    const std::string m_lying = test::pngClaiming(60000, 40000);
    std::map<std::string, std::string> m_formats;
    // Atomic because the server thread writes these while the test thread reads them.
    std::atomic<std::size_t> m_sent = 0;
    std::atomic<bool> m_rangeAsked = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_open = false;
    int m_atGate = 0;
    int m_mostAtGate = 0;
};

class HeaderReading : public testing::Test {
protected:
    // One QCoreApplication for the whole process, made only if none exists; argc and argv are
    // static because the application keeps them for its lifetime.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "PictureHeaderReaderTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // The pictures at `addresses` after their headers were read.
    std::vector<HarvestedPicture> read(const std::vector<std::string>& addresses) {
        // Each address as a link picture with nothing known yet.
        std::vector<HarvestedPicture> pictures;
        for (const auto& address : addresses)
            pictures.push_back({.address = address, .kind = PictureKind::Link});
        readUnknownNaturalSizes(pictures, options);
        return pictures;
    }

    HeaderServer server;
    // 1500 ms; the silent case reports it as 1 seconds.
    HeaderReadOptions options{.timeout = 1500ms};
};

TEST_F(HeaderReading, SizeTypeAndBytesComeFromTheFirstBytes) {
    const auto pictures = read({server.url("/range/big.png")});
    // Only a range was asked for, yet the size, type and whole byte count still come out.
    EXPECT_TRUE(server.rangeAsked());
    EXPECT_EQ(pictures[0].natural, (PixelSize{1200, 900}));
    EXPECT_EQ(pictures[0].type, "png");
    EXPECT_EQ(pictures[0].bytes, static_cast<std::int64_t>(server.largePicture().size()))
        << "the whole file's, from the range's total";
    EXPECT_EQ(pictures[0].problem, "");
}

TEST_F(HeaderReading, AServerIgnoringTheRangeIsNotReadToTheEnd) {
    const auto pictures = read({server.url("/huge.png")});
    EXPECT_EQ(pictures[0].natural, (PixelSize{1200, 900}));
    // What the sockets hold between the two ends, never the 200 MB.
    EXPECT_LT(server.hugeBytesSent(), kHugeBody / 8);
}

TEST_F(HeaderReading, WhatIsNoPictureSaysWhy) {
    const struct {
        std::string address;
        std::string problem;
    } cases[] = {
        {server.url("/page.png"), "not a picture (text/html)"},
        {server.url("/missing.png"), "the server answered 404 Not Found"},
        {server.url("/silent.png"), "no answer within 1 seconds"},
        {"javascript:alert(1)", "this kind of address cannot be read"},
        {"data:text/plain,hello", "not a picture"},
        {"http://127.0.0.1:1/refused.png", "Connection refused"},
    };
    // The javascript and data addresses are settled without the network, and port 1 on loopback
    // refuses the connection.
    for (const auto& each : cases) {
        // As the page reported it: the bytes of whatever answer the browser had.
        std::vector<HarvestedPicture> pictures{{.address = each.address, .bytes = 326}};
        readUnknownNaturalSizes(pictures, options);
        EXPECT_FALSE(pictures[0].bytes.has_value()) << each.address;
        EXPECT_FALSE(pictures[0].natural.has_value()) << each.address;
        EXPECT_EQ(pictures[0].problem, each.problem) << each.address;
    }
}

TEST_F(HeaderReading, HeadersAreTakenAsTheySayWithoutDecodingThePicture) {
    const QByteArray png = QByteArray::fromStdString(test::pictureOfDimensions(7, 5)).toBase64();
    const auto pictures =
        read({server.url("/lying.png"), "data:image/png;base64," + png.toStdString()});
    // 60000 by 40000 is reported as the header claims it, and the data address is read from its
    // base64 text with no request.
    EXPECT_EQ(pictures[0].natural, (PixelSize{60000, 40000}));
    EXPECT_EQ(pictures[1].natural, (PixelSize{7, 5}));
    EXPECT_EQ(pictures[1].type, "png");
}

// The formats pages serve besides JPEG and PNG. A TIFF keeps its size in a directory that
// libtiff writes after the pixels, far past the first bytes: that is read where it lies.
TEST_F(HeaderReading, EveryFormatTellsItsSize) {
    const struct {
        const char* format;
        std::string type;
    } cases[] = {{"WEBP", "webp"}, {"TIFF", "tiff"}, {"BMP", "bmp"},
                 {"AVIF", "avif"}, {"GIF", "gif"},   {"SVG", "svg"}};
    // Every format is put before any read, each at 1200 by 900.
    for (const auto& each : cases)
        server.putFormat(each.format, test::pictureInFormat(each.format, 1200, 900));
    for (const auto& each : cases) {
        const auto pictures = read({server.url(std::string("/formats/") + each.format)});
        EXPECT_EQ(pictures[0].natural, (PixelSize{1200, 900})) << each.format;
        EXPECT_EQ(pictures[0].type, each.type) << each.format;
        // The expected size comes from making the same picture again.
        EXPECT_EQ(pictures[0].bytes,
                  static_cast<std::int64_t>(test::pictureInFormat(each.format, 1200, 900).size()))
            << each.format;
        EXPECT_EQ(pictures[0].problem, "") << each.format;
    }
}

TEST_F(HeaderReading, ATiffDirectoryIsReadWhereItLies) {
    const std::string tiff = test::pictureInFormat("TIFF", 1200, 900);
    // The file is more than eight times the reader's byte limit, so its directory lies well past
    // any first read.
    ASSERT_GT(tiff.size(), 8 * static_cast<std::size_t>(options.maxBytes));
    QTemporaryDir folder;
    const QString file = folder.filePath("picture.tiff");
    std::ofstream(file.toStdString(), std::ios::binary) << tiff;
    server.putFormat("TIFF", tiff);

    // The same file, read in place and from a server that only ever sends its start.
    const auto pictures =
        read({QUrl::fromLocalFile(file).toString().toStdString(), server.url("/whole/TIFF")});

    EXPECT_EQ(pictures[0].natural, (PixelSize{1200, 900}));
    // A server that answers every range with the file's start never gives the directory.
    EXPECT_FALSE(pictures[1].natural.has_value());
    EXPECT_EQ(pictures[1].type, "tiff");
    EXPECT_EQ(pictures[1].problem, "no picture size in its first 64 KB");
}

// Huge sizes are taken as they say (nothing is decoded); what libavif cannot parse says so.
TEST_F(HeaderReading, HostileAvifHeadersSayWhy) {
    const std::string avif = test::pictureInFormat("AVIF", 64, 48);
    // 12000 each way is reported as claimed, while 100000 each way and a cut at 40 bytes cannot be
    // parsed, yet both are still typed avif.
    server.putFormat("claiming-12000", test::avifClaiming(avif, 12000, 12000));
    server.putFormat("claiming-100000", test::avifClaiming(avif, 100000, 100000));
    server.putFormat("cut", avif.substr(0, 40));

    const auto pictures =
        read({server.url("/formats/claiming-12000"), server.url("/formats/claiming-100000"),
              server.url("/formats/cut")});

    EXPECT_EQ(pictures[0].natural, (PixelSize{12000, 12000}));
    for (const auto& hostile : {pictures[1], pictures[2]}) {
        EXPECT_FALSE(hostile.natural.has_value()) << hostile.address;
        EXPECT_EQ(hostile.type, "avif") << hostile.address;
        EXPECT_EQ(hostile.problem, "its avif header cannot be read") << hostile.address;
    }
}

// Read in place, as every reader reads a file: a FIFO, which could keep it waiting for ever,
// is refused unread.
TEST_F(HeaderReading, FileAddressesAreReadWhereTheyStand) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("picture.png");
    const QString fifo = folder.filePath("pipe.png");
    std::ofstream(picture.toStdString(), std::ios::binary) << test::pictureOfDimensions(40, 30);
    // The FIFO has no writer, so opening it to read would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const auto pictures = read({QUrl::fromLocalFile(picture).toString().toStdString(),
                                QUrl::fromLocalFile(fifo).toString().toStdString()});

    EXPECT_EQ(pictures[0].natural, (PixelSize{40, 30}));
    EXPECT_EQ(pictures[0].type, "png");
    EXPECT_FALSE(pictures[1].natural.has_value());
    EXPECT_EQ(pictures[1].problem, fifo.toStdString() + " is a FIFO, not a regular file");
}

TEST_F(HeaderReading, KnownSizesAreNotAskedAgain) {
    std::vector<HarvestedPicture> pictures{
        {.address = server.url("/missing.png"), .natural = PixelSize{4, 3}}};
    readUnknownNaturalSizes(pictures, options);
    EXPECT_EQ(pictures[0].natural, (PixelSize{4, 3}));
    EXPECT_EQ(pictures[0].problem, "");
}

TEST_F(HeaderReading, NoMoreAtOnceThanAllowed) {
    // Fewer than the network's own six connections to one server, so that the bound seen is
    // the reader's.
    options.maxParallel = 3;
    std::vector<std::string> addresses;
    for (int i = 0; i < 20; ++i)
        addresses.push_back(server.url("/gate/" + std::to_string(i) + ".png"));
    std::vector<HarvestedPicture> pictures;
    for (const auto& address : addresses)
        pictures.push_back({.address = address});
    // The reads block the test thread until all are done, so the gate is opened from another
    // thread.
    std::thread opener([&] {
        // Once the first reads are held, a reader that did not keep to its bound would have
        // had time to send more.
        while (server.mostAtGate() < 3)
            std::this_thread::yield();
        std::this_thread::sleep_for(300ms);
        server.openGate();
    });
    readUnknownNaturalSizes(pictures, options);
    opener.join();
    // Exactly three: more would pass the bound, and fewer would mean the reads never ran three at
    // once.
    EXPECT_EQ(server.mostAtGate(), 3);
    // Each of the 20 gets the 30 by 20 picture once the gate opens.
    for (const auto& each : pictures)
        EXPECT_EQ(each.natural, (PixelSize{30, 20})) << each.address << ": " << each.problem;
}

} // namespace
