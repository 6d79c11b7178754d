// The bounded fetch against real servers on loopback: each bound ends what exceeds it with its
// own sentence, redirects go no further than they may, and what is within the bounds comes
// whole, kept or handed on piece by piece.
#include "platform/BoundedFetch.h"

#include "platform/BoundedWait.h"
#include "support/CaseName.h"
#include "support/LoopbackTlsServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <limits>
#include <mutex>
#include <thread>

using namespace brisklet;
using namespace std::chrono_literals;
using Kind = FetchFailure::Kind;

namespace {

// /stream ends only when its offset reaches this many bytes; a fetch bounded far below that must
// stop reading long before.
constexpr std::size_t kEndless = 200 * 1024 * 1024;

// Repeats a to z, so a piece out of place or cut short changes the text: bytesOf(10) is
// abcdefghij.
std::string bytesOf(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// Answers on 127.0.0.1, each with the fault a bound is for:
//   /bytes/N        N bytes, with their length       /stream   200 MB, as they come, no length
//   /stall          10 bytes, then nothing           /drip?burst=B&every=MS[&count=N]  B bytes,
//   /status/CODE    answers CODE                       then one byte every MS ms (N of them)
//   /short          10 of the 1000 bytes it promises, then closes
//   /redirect?to=A  redirect to A                    /chain/N  N redirects, then an answer
//   /encoding       the Accept-Encoding asked for    /port     the port the request came from
class FaultyServer {
public:
    // Handlers are registered before binding, and the constructor returns only once the server
    // thread is listening.
    FaultyServer() {
        m_server.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, auto& out) {
            out.set_content(bytesOf(std::stoul(request.matches[1])), "image/jpeg");
        });
        m_server.Get("/stream", [this](const httplib::Request&, httplib::Response& out) {
            // Called again with the offset so far; returning false ends the answer, either at
            // kEndless or once the client takes no more.
            out.set_content_provider("image/jpeg", [this](std::size_t offset, auto& sink) {
                const std::string piece(64 * 1024, 'x');
                if (offset >= kEndless || !sink.write(piece.data(), piece.size()))
                    return false;
                // Counts only what went into the socket; a test compares it with kEndless.
                m_streamed += piece.size();
                return true;
            });
        });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& out) {
            // Chunked, so no length is promised and only the client's own bounds can end the wait.
            out.set_chunked_content_provider("image/jpeg", [this](std::size_t offset, auto& sink) {
                if (offset == 0)
                    return sink.write("0123456789", 10);
                return pause(50ms); // writes nothing, until the server stops
            });
        });
        // Sends burst bytes at once, then one byte every every milliseconds; with count the answer
        // ends after burst + count bytes, without it only when the server stops.
        m_server.Get("/drip", [this](const httplib::Request& request, httplib::Response& out) {
            const std::size_t burst = std::stoul(request.get_param_value("burst"));
            const auto every =
                std::chrono::milliseconds(std::stoi(request.get_param_value("every")));
            const std::size_t end = request.has_param("count")
                                        ? burst + std::stoul(request.get_param_value("count"))
                                        : std::numeric_limits<std::size_t>::max();
            out.set_chunked_content_provider(
                "image/jpeg", [this, burst, every, end](std::size_t offset, auto& sink) {
                    if (offset == 0)
                        return sink.write(bytesOf(burst).data(), burst);
                    // Reached once all count bytes are written; done() closes the chunked answer.
                    if (offset == end)
                        sink.done();
                    // pause is false when the server stops, which ends the provider without
                    // writing.
                    return offset == end || (pause(every) && sink.write("x", 1));
                });
        });
        m_server.Get(R"(/status/(\d+))", [](const httplib::Request& request, auto& out) {
            out.status = std::stoi(request.matches[1]);
            out.set_content("error page", "text/html");
        });
        m_server.Get("/short", [](const httplib::Request&, httplib::Response& out) {
            out.set_content_provider(
                1000, "image/jpeg", [](std::size_t offset, std::size_t, auto& sink) {
                    // Promises 1000 bytes but returns false on the second call, after 10.
                    return offset == 0 &&
                           sink.write(bytesOf(10).data(), 10); // then drops the connection
                });
        });
        // A relative target such as /bytes/10 stays on this server.
        m_server.Get("/redirect", [](const httplib::Request& request, auto& out) {
            out.set_redirect(request.get_param_value("to"));
        });
        // /chain/3 redirects to /chain/2, /chain/1 and /chain/0: three redirects, then the text.
        m_server.Get(R"(/chain/(\d+))", [](const httplib::Request& request, auto& out) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0)
                out.set_content("end of the chain", "text/plain");
            else
                out.set_redirect("/chain/" + std::to_string(left - 1));
        });
        m_server.Get("/encoding", [](const httplib::Request& request, auto& out) {
            out.set_content(request.get_header_value("Accept-Encoding"), "text/plain");
        });
        m_server.Get("/port", [](const httplib::Request& request, auto& out) {
            // remote_port is the client's end, so two answers with the same port came over one
            // connection.
            out.set_content(std::to_string(request.remote_port), "text/plain");
        });
        // Fetches share their connections: stop() need not wait long for the idle ones.
        m_server.set_keep_alive_timeout(1);
        // The system picks the port, on loopback only.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Spins until listening, so a fetch made right after construction finds the server.
        while (!m_server.is_running())
            std::this_thread::yield();
    }

    ~FaultyServer() {
        {
            // Set under the mutex pause waits with, so a provider cannot miss the wake.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        // Woken providers return false at once and end their answers, so stop() and join() do not
        // wait out a stall or an endless drip.
        m_stopped.notify_all();
        m_server.stop();
        m_thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::size_t streamed() const { return m_streamed; }

private:
    // Waits `span`; false when the server stops meanwhile.
    bool pause(std::chrono::milliseconds span) {
        std::unique_lock lock(m_mutex);
        // With a predicate, wait_for returns the predicate's value: true as soon as m_stopping is
        // set, false once span passes.
        return !m_stopped.wait_for(lock, span, [this] { return m_stopping; });
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Atomic because the server thread writes it while the test thread reads it.
    std::atomic<std::size_t> m_streamed = 0;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    // Guarded by m_mutex and read in pause's predicate.
    bool m_stopping = false;
};

// Fetches `address` to its end, at most 20 seconds.
void fetchToEnd(BoundedFetch& fetch, BoundedFetch::Body body = BoundedFetch::Body::Kept) {
    fetch.get(body);
    // Runs events until finished or 20000 ms pass; a fetch that never finishes fails here, and
    // callers still check its result.
    EXPECT_TRUE(waitForSignal(&fetch, &BoundedFetch::finished, 20000)) << "never finished";
}

class Fetching : public testing::Test {
protected:
    // A Qt fetch needs an application object; one is made once for the process, and argc and argv
    // are static because QCoreApplication keeps references to them.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "BoundedFetchTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // The text the whole answer from `path` gave.
    QByteArray bodyOf(const std::string& path, FetchOptions options = {}) {
        BoundedFetch fetch(QNetworkRequest(QUrl(QString::fromStdString(server.url(path)))),
                           options);
        fetchToEnd(fetch);
        // The streamed message, with its dereference, is evaluated only when the expectation
        // fails, which is when a failure exists.
        EXPECT_FALSE(fetch.failure()) << describe(*fetch.failure()).toStdString();
        return fetch.body();
    }

    // Made anew for each test and stopped by its destructor.
    FaultyServer server;
};

// One row of FetchFailures: a fetch that must end with this kind and sentence, and not before
// notBefore.
struct FailureCase {
    const char* what;
    std::string address; // a path on the server, or a whole address
    FetchOptions options;
    Kind kind;
    // The exact text describe gives for the failure.
    std::string sentence;
    std::chrono::milliseconds notBefore{0}; // a bound of time is never given up early
};

void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.what;
}

class FetchFailures : public Fetching, public testing::WithParamInterface<FailureCase> {};

TEST_P(FetchFailures, EndWithTheirOwnSentence) {
    const FailureCase& row = GetParam();
    // An address starting with / is a path on FaultyServer; others, such as file: or javascript:,
    // are used as written.
    const std::string address =
        row.address.starts_with('/') ? server.url(row.address) : row.address;
    BoundedFetch fetch(QNetworkRequest(QUrl(QString::fromStdString(address))), row.options);
    QElapsedTimer clock;
    clock.start();

    fetchToEnd(fetch);

    ASSERT_TRUE(fetch.failure().has_value());
    EXPECT_EQ(fetch.failure()->kind, row.kind);
    EXPECT_EQ(describe(*fetch.failure()).toStdString(), row.sentence);
    // A bound of time must have run its full length before the fetch ended.
    EXPECT_GE(clock.elapsed(), row.notBefore.count());
}

// Traced: 5000 bytes against maxBytes 4999 is one too many, while 4999 comes whole in a later
// test; /chain/4 needs four redirects against three allowed; the drip's 100 ms gaps stay under its
// 5 s idle time, so only the 700 ms deadline can end it; nobody listens on port 1.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FetchFailures,
    testing::Values(FailureCase{"an error status",
                                "/status/404",
                                {},
                                Kind::HttpStatus,
                                "the server answered 404 Not Found"},
                    FailureCase{"longer than the size bound",
                                "/bytes/5000",
                                {.maxBytes = 4999},
                                Kind::TooLarge,
                                "the picture is too large"},
                    FailureCase{"larger than the size bound as it comes, with no length told",
                                "/stream",
                                {.maxBytes = 100000},
                                Kind::TooLarge,
                                "the picture is too large"},
                    FailureCase{"nothing more for the idle time",
                                "/stall",
                                {.idleTimeout = 300ms},
                                Kind::IdleTimeout,
                                "no answer from the server for 300 milliseconds",
                                300ms},
                    FailureCase{"a trickle past the deadline",
                                "/drip?burst=1&every=100",
                                {.idleTimeout = 5s, .deadline = 700ms},
                                Kind::DeadlinePassed,
                                "no answer within 700 milliseconds",
                                700ms},
                    // After a fast start a whole average would stay above the rate for 100 seconds.
                    FailureCase{"a trickle below the lowest rate after a fast start",
                                "/drip?burst=10000&every=300",
                                {.idleTimeout = 5s, .lowestRate = 100, .rateWindow = 1s},
                                Kind::TooSlow,
                                "the server sends too slowly: less than 100 bytes a second",
                                1s},
                    FailureCase{
                        "a redirect to a file",
                        "/redirect?to=file:///etc/passwd",
                        {},
                        Kind::RefusedRedirect,
                        "the server sent it on to a less safe address, which is not followed: "
                        "file:///etc/passwd"},
                    FailureCase{"too many redirects",
                                "/chain/4",
                                {.maxRedirects = 3},
                                Kind::NetworkError,
                                "Too many redirects"},
                    FailureCase{"closed before its length",
                                "/short",
                                {},
                                Kind::Truncated,
                                "the connection closed after 10 of 1000 bytes"},
                    FailureCase{"a file address",
                                "file:///etc/passwd",
                                {},
                                Kind::UnsupportedScheme,
                                "this kind of address cannot be read"},
                    FailureCase{"a script address",
                                "javascript:alert(1)",
                                {},
                                Kind::UnsupportedScheme,
                                "this kind of address cannot be read"},
                    FailureCase{"nobody listening",
                                "http://127.0.0.1:1/a.jpg",
                                {},
                                Kind::NetworkError,
                                "Connection refused"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// The drip of 1 + 50 bytes at one byte per 20 ms is about 50 bytes a second, above the 10
// required, and lasts about a second, which spans several 300 ms windows.
TEST_F(Fetching, WhatIsWithinTheBoundsComesWhole) {
    EXPECT_EQ(bodyOf("/bytes/300000"), QByteArray::fromStdString(bytesOf(300000)));
    // The size bound is inclusive: exactly maxBytes bytes arrive whole.
    EXPECT_EQ(bodyOf("/bytes/4999", {.maxBytes = 4999}).size(), 4999);
    EXPECT_EQ(bodyOf("/redirect?to=/bytes/10"), "abcdefghij");
    // Three redirects are allowed when maxRedirects is 3.
    EXPECT_EQ(bodyOf("/chain/3", {.maxRedirects = 3}), "end of the chain");
    // A slow server, steadily above the lowest rate, for several windows.
    EXPECT_EQ(bodyOf("/drip?burst=1&every=20&count=50",
                     {.deadline = 10s, .lowestRate = 10, .rateWindow = 300ms})
                  .size(),
              51);
}

TEST_F(Fetching, AStreamedAnswerComesPieceByPieceAndIsNotKept) {
    BoundedFetch fetch(QNetworkRequest(QUrl(QString::fromStdString(server.url("/bytes/3000000")))),
                       {});
    QByteArray pieces;
    QObject::connect(&fetch, &BoundedFetch::received,
                     [&](const QByteArray& piece) { pieces += piece; });

    fetchToEnd(fetch, BoundedFetch::Body::Streamed);

    EXPECT_FALSE(fetch.failure());
    // The pieces together are the whole answer, in order.
    EXPECT_EQ(pieces, QByteArray::fromStdString(bytesOf(3000000)));
    // A streamed body is handed on but never kept.
    EXPECT_TRUE(fetch.body().isEmpty());
}

// maxBytes is a single /stream piece of 64 KiB; the server may have sent at most an eighth of
// kEndless, 25 MB.
TEST_F(Fetching, WhatIsTooLargeIsNotReadToTheEnd) {
    BoundedFetch fetch(QNetworkRequest(QUrl(QString::fromStdString(server.url("/stream")))),
                       {.maxBytes = 64 * 1024});
    fetchToEnd(fetch);
    ASSERT_TRUE(fetch.failure());
    EXPECT_EQ(fetch.failure()->kind, Kind::TooLarge);
    // What the sockets hold between the two ends, never the 200 MB.
    EXPECT_LT(server.streamed(), kEndless / 8);
}

TEST_F(Fetching, ARedirectFromHttpsDownToHttpIsRefused) {
    const std::string plain = server.url("/bytes/10");
    // Answers every request with a 302 to the plain http address on FaultyServer.
    const test::LoopbackTlsServer secure([&](const QByteArray&) {
        return "HTTP/1.1 302 Found\r\nLocation: " + QByteArray::fromStdString(plain) +
               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    });
    const test::TrustedCertificate trusted(secure.certificate());
    BoundedFetch fetch(QNetworkRequest(secure.url(QStringLiteral("/picture.jpg"))), {});

    fetchToEnd(fetch);

    ASSERT_TRUE(fetch.failure());
    // Going from https down to http is refused, and the sentence names the address it would have
    // gone to.
    EXPECT_EQ(fetch.failure()->kind, Kind::RefusedRedirect);
    EXPECT_EQ(describe(*fetch.failure()).toStdString(),
              "the server sent it on to a less safe address, which is not followed: " + plain);
}

TEST_F(Fetching, TheBytesAsServedAreAskedForOnlyWhenWanted) {
    // With asServed only identity encoding is asked for, so the bytes come as the server holds
    // them.
    EXPECT_EQ(bodyOf("/encoding", {.asServed = true}), "identity");
    // Without it the request asks for some other encoding.
    EXPECT_NE(bodyOf("/encoding"), "identity");
}

// One manager for the thread: a second fetch of a host goes over the first one's connection.
TEST_F(Fetching, FetchesOfOneHostShareTheirConnection) {
    const QByteArray first = bodyOf("/port");
    // The same client port both times means the second fetch reused the first one's connection,
    // which the server keeps alive.
    EXPECT_EQ(bodyOf("/port"), first);
}

// /stall sends 10 bytes and then nothing, so received fires once and cancel comes while the answer
// is still open.
TEST_F(Fetching, ACancelEndsItAtOnce) {
    BoundedFetch fetch(QNetworkRequest(QUrl(QString::fromStdString(server.url("/stall")))), {});
    int finished = 0;
    QObject::connect(&fetch, &BoundedFetch::finished, [&] { ++finished; });
    QObject::connect(&fetch, &BoundedFetch::received, [&] {
        fetch.cancel();
        // finished is emitted inside cancel() itself, before it returns.
        EXPECT_EQ(finished, 1) << "told before cancel() returns";
    });

    fetchToEnd(fetch);

    // The cancel's finished is the only one; no second finished follows it.
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(fetch.failure());
    // A cancelled fetch is described by the word "cancelled".
    EXPECT_EQ(describe(*fetch.failure()).toStdString(), "cancelled");
}

} // namespace
