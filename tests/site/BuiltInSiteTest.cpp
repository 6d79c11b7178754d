/*
 * Runs BuiltInSite on loopback ports and checks it from outside, through an HTTP client library
 * and through RawClient. RawClient is a bare socket that can send partial, slow or oversized
 * requests and bind to another loopback source. Tests cover the static pages, how the images and
 * videos gallery posts are parsed and escaped, and the 400 page for malformed forms. They also
 * cover the body, header and time bounds set by SiteLimits, the cap on connections per peer, and
 * how start picks a port and stop frees it. Each site is started before any client connects.
 */
#include "site/BuiltInSite.h"

#include "common/HtmlEscape.h"
#include "requests/RequestPage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace brisklet;
using namespace brisklet::site;
using namespace std::chrono_literals;

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

// Every src of an IMG element in the page, in order, as written.
std::vector<std::string> pictureSources(const std::string& html) {
    std::vector<std::string> sources;
    for (auto at = html.find("<img "); at != std::string::npos; at = html.find("<img ", at + 1)) {
        // The 6 skips the six characters of the src attribute's opening. Values are kept as
        // written, so entities stay escaped and compare with escapeHtmlAttribute output.
        const auto src = html.find(" src=\"", at) + 6;
        sources.push_back(html.substr(src, html.find('"', src) - src));
    }
    return sources;
}

// A plain loopback connection to the site, for what an HTTP client library would not send;
// from another loopback address than 127.0.0.1 when `from` names one.
class RawClient {
public:
    // Binding the source before connecting makes the site see from as the peer. connected is false
    // when either bind or connect fails, and the destructor closes the socket either way.
    explicit RawClient(std::uint16_t port, const char* from = "127.0.0.1")
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = bind(m_socket, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
                    connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(m_socket); }

    bool send(std::string_view text) {
        // MSG_NOSIGNAL turns a write to a connection the site has closed into a failed send
        // instead of a SIGPIPE that would end the test process. The result is true only when every
        // byte went out in one call.
        return ::send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }

    // What the site sends until it closes the connection or `bound` passes.
    std::string answer(std::chrono::milliseconds bound) {
        std::string text;
        const auto end = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < end) {
            pollfd watched = {m_socket, POLLIN, 0};
            // Polls in 50 ms slices so the bound is checked at least that often; a quiet
            // connection just loops until the bound.
            if (poll(&watched, 1, 50) <= 0)
                continue;
            char buffer[4096];
            const ssize_t received = recv(m_socket, buffer, sizeof buffer, 0);
            // Zero from recv is the site's orderly close and a negative value an error. Both end
            // the wait and set closedBySite, which running out of time never does.
            if (received <= 0) {
                closedBySite = true;
                break;
            }
            text.append(buffer, received);
        }
        return text;
    }

    bool connected = false;
    bool closedBySite = false;

private:
    int m_socket;
};

class BuiltInSiteTest : public testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose; the client is built for the port start reports.
        auto port = site.start(0);
        ASSERT_TRUE(port.ok());
        client = std::make_unique<httplib::Client>("127.0.0.1", *port);
    }

    // Posts body as a form to the images page with query appended. Checks the status and the HTML
    // content type, and returns the body, or an empty string when no response came.
    std::string postedImages(const std::string& query, const std::string& body, int status) {
        auto response = client->Post(("/Quillfen/ImagesPage.php" + query).c_str(), body, kForm);
        EXPECT_TRUE(response);
        if (!response)
            return {};
        EXPECT_EQ(response->status, status) << query << " " << body;
        EXPECT_EQ(response->get_header_value("Content-Type"), "text/html; charset=utf-8");
        return response->body;
    }

    BuiltInSite site;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(BuiltInSiteTest, ServesTheStartPageAndTheTutorial) {
    // The start page's name holds spaces, sent encoded as %20.
    for (const char* path : {"/Quillfen%20Winner%20Small.html", "/Orvetta.html"}) {
        auto response = client->Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 200) << path;
        EXPECT_NE(response->body.find("</html>"), std::string::npos) << path;
    }
    auto missing = client->Get("/nothing-here.html");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(BuiltInSiteTest, PicturesGalleryReadsTheEncodedForm) {
    // What the engine posts for websites = "http://h/a.jpg?x=1&y=2,http://h/b c.jpg".
    const std::string html = postedImages(
        "?title=Sun%20%26%20Sea",
        "websites=http%3A%2F%2Fh%2Fa.jpg%3Fx%3D1%26y%3D2%2Chttp%3A%2F%2Fh%2Fb+c.jpg", 200);
    // Decoding the body gives the list in the comment above: %26 and %3D stay inside the first
    // address, and + becomes the space of the second. The first address holds &, so it is compared
    // in its attribute-escaped form.
    const std::string first = "src=\"" + escapeHtmlAttribute("http://h/a.jpg?x=1&y=2") + "\"";
    const std::string second = "src=\"http://h/b c.jpg\"";
    const auto a1 = html.find(first);
    const auto a2 = html.find(first, a1 + 1);
    const auto b1 = html.find(second, a2);
    const auto b2 = html.find(second, b1 + 1);
    // Each address must appear twice, as two img sources, and in list order.
    EXPECT_TRUE(a1 < a2 && a2 < b1 && b1 < b2 && b2 != std::string::npos) << html;
    // The title comes from the query and is HTML-escaped in the title element.
    EXPECT_NE(html.find("<title>Sun &amp; Sea</title>"), std::string::npos);
}

TEST_F(BuiltInSiteTest, EmptyListGivesAnEmptyGallery) {
    const std::string html = postedImages("?title=", "websites=", 200);
    EXPECT_EQ(html.find("<img"), std::string::npos);
}

TEST_F(BuiltInSiteTest, MalformedRequestsGetTheBadRequestPage) {
    struct Case {
        const char* query;
        const char* body;
    };
    // A missing title, an empty body, another field instead of websites, and a field or title
    // given twice are all refused with status 400.
    for (const Case& c :
         {Case{"", "websites=a"}, Case{"?title=x", ""}, Case{"?title=x", "other=a"},
          Case{"?title=x", "websites=a&websites=b"}, Case{"?title=x&title=y", "websites=a"}}) {
        const std::string html = postedImages(c.query, c.body, 400);
        EXPECT_NE(html.find("Bad request"), std::string::npos);
    }
    // A GET is refused too, and the videos page also needs the webTitles field.
    auto plainGet = client->Get("/Quillfen/ImagesPage.php?title=x");
    ASSERT_TRUE(plainGet);
    EXPECT_EQ(plainGet->status, 400);
    auto videosWithoutTitles =
        client->Post("/Quillfen/VideosPage.php?title=", "websites=abc", kForm);
    ASSERT_TRUE(videosWithoutTitles);
    EXPECT_EQ(videosWithoutTitles->status, 400);
}

TEST_F(BuiltInSiteTest, VideosGalleryEmbedsEachKey) {
    auto response =
        client->Post("/Quillfen/VideosPage.php?title=", "websites=abc%2Cdef&webTitles=", kForm);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    // Each key becomes an https embed address in the gallery.
    EXPECT_NE(response->body.find("https://www.youtube.com/embed/abc"), std::string::npos);
    EXPECT_NE(response->body.find("https://www.youtube.com/embed/def"), std::string::npos);
}

TEST_F(BuiltInSiteTest, PagesForbidScripts) {
    auto response = client->Get("/Quillfen%20Winner%20Small.html");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->get_header_value("Content-Security-Policy"),
              "script-src 'none'; object-src 'none'");
}

// Addresses reach the gallery as stored, commas and double quotes included.
TEST_F(BuiltInSiteTest, GalleryHoldsEachAddressOfTheRequestWhole) {
    // joinAddressList quotes these and percentEncode makes them form-safe. The site must undo both
    // so that each address, commas, quotes and empty pieces included, comes back whole.
    const std::vector<std::string> addresses = {"/w_300,h_200/cat.jpg", "http://h/a.jpg",
                                                R"(http://h/say "hi",x.jpg)", R"("odd".jpg)",
                                                "http://h/b,,c.jpg,"};
    const std::string html = postedImages(
        "?title=", "websites=" + percentEncode(requests::joinAddressList(addresses)), 200);
    std::vector<std::string> expected;
    // Two sources per address, as in the gallery test above.
    for (const auto& address : addresses) {
        expected.push_back(escapeHtmlAttribute(address));
        expected.push_back(escapeHtmlAttribute(address));
    }
    EXPECT_EQ(pictureSources(html), expected);
}

TEST_F(BuiltInSiteTest, GalleryOfAHundredThousandPicturesHoldsEveryPicture) {
    std::vector<std::string> addresses;
    for (int number = 0; number < 100000; ++number) {
        std::string address =
            "http://pictures.example/albums/2024/summer/" + std::to_string(number);
        // Pads each address to 96 characters before .jpg, so every one is 100 long; number 0 has
        // 44 characters and gets 52 x's. Seven reserved characters in each become %XX and each
        // comma %2C, so the body is about 11.7 MB, inside the 32 MiB bound.
        addresses.push_back(address + std::string(96 - address.size(), 'x') + ".jpg");
    }
    ASSERT_EQ(addresses.front().size(), 100u);
    // Building and reading a page of 200000 pictures can outlast the library's default timeouts.
    client->set_read_timeout(120s);
    client->set_write_timeout(120s);
    const std::string html = postedImages(
        "?title=Big", "websites=" + percentEncode(requests::joinAddressList(addresses)), 200);
    const auto sources = pictureSources(html);
    // Two sources for each of the 100000 addresses.
    ASSERT_EQ(sources.size(), 200000u);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        ASSERT_EQ(sources[2 * i], addresses[i]);
        ASSERT_EQ(sources[2 * i + 1], addresses[i]);
    }
}

struct RefusedCase {
    const char* name;
    std::string head; // request line and headers, the blank line after them added
    const char* status;
};

class RefusedBody : public testing::TestWithParam<RefusedCase> {};

// Answered from the headers alone: the client has sent none of its body.
TEST_P(RefusedBody, IsRefusedBeforeItIsSent) {
    BuiltInSite site;
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    RawClient client(*port);
    ASSERT_TRUE(client.connected);
    // The headers end with a blank line and only the start of a body follows, so the answer must
    // come from the headers.
    ASSERT_TRUE(client.send(GetParam().head + "Host: 127.0.0.1\r\n\r\nwebsites="));
    const std::string answer = client.answer(10s);
    // Only the status line is compared, up to its first CRLF.
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), GetParam().status) << answer;
}

// The stated bound: 32 MiB, 33554432 bytes.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedBody,
    testing::Values(RefusedCase{"GalleryOverTheBound",
                                "POST /Quillfen/ImagesPage.php?title= HTTP/1.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 33554433\r\n",
                                "HTTP/1.1 413 Payload Too Large"},
                    RefusedCase{"FourHundredMegabytesAnywhere",
                                "POST /nothing-here HTTP/1.1\r\nContent-Length: 400000000\r\n",
                                "HTTP/1.1 413 Payload Too Large"},
                    RefusedCase{"WaitingForLeaveToSend",
                                "POST /Quillfen/VideosPage.php?title= HTTP/1.1\r\nExpect: "
                                "100-continue\r\nContent-Length: 400000000\r\n",
                                "HTTP/1.1 413 Payload Too Large"},
                    RefusedCase{
                        "LengthNotStated",
                        "POST /Quillfen/ImagesPage.php?title= HTTP/1.1\r\nTransfer-Encoding: "
                        "chunked\r\n",
                        "HTTP/1.1 411 Length Required"}),
    [](const auto& info) { return std::string(info.param.name); });

// Slow clients (one byte every 100 ms, a request that would take minutes) leave the site free
// for the window's own requests, and the site still stops at once.
TEST(BuiltInSiteUnderSlowClients, AnswersOthersAndStopsWithinASecond) {
    BuiltInSite site;
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    std::atomic<bool> done{false};
    std::atomic<int> connected{0};
    std::vector<std::thread> slowClients;
    for (int n = 0; n < 8; ++n)
        slowClients.emplace_back([&, port = *port] {
            RawClient client(port);
            connected += client.connected ? 1 : 0;
            const std::string request = "GET /Orvetta.html?" + std::string(8000, 'x');
            for (std::size_t i = 0; i < 300 && !done && client.send(request.substr(i, 1)); ++i)
                std::this_thread::sleep_for(100ms);
        });
    // Waits until all eight are connected, then long enough for each to send a few bytes, so the
    // site is already reading them when the window asks.
    while (connected < 8)
        std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);

    httplib::Client window("127.0.0.1", *port);
    window.set_read_timeout(5s);
    const auto response = window.Get("/Orvetta.html");
    // The window's client gives up after 5 s, so a site held by the slow clients fails here.
    EXPECT_TRUE(response && response->status == 200);

    const auto stopping = std::chrono::steady_clock::now();
    site.stop();
    // Stopping must not wait for the slow clients' requests to end.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
    // done is set only after stop, so the clients are still trickling while the site stops; the
    // threads are joined before the site is destroyed.
    done = true;
    for (auto& client : slowClients)
        client.join();
}

// Clients that send their request line and headers a byte at a time, all from one thread.
class TricklingClients {
public:
    TricklingClients(std::uint16_t port, int count) {
        for (int n = 0; n < count; ++n)
            m_clients.push_back(std::make_unique<RawClient>(port));
        // One thread sends byte i to every client before sleeping 100 ms, so all of them advance
        // together. The head has no blank line, so no request ever completes.
        m_sender = std::thread([this] {
            const std::string head =
                "GET /Orvetta.html HTTP/1.1\r\nX-Slow: " + std::string(1000, 'x');
            for (std::size_t i = 0; i < head.size() && !m_done; ++i) {
                for (auto& client : m_clients)
                    client->send(head.substr(i, 1));
                ++m_sent;
                std::this_thread::sleep_for(100ms);
            }
        });
        // Waits for three bytes so every client is mid-header before the test goes on.
        while (m_sent < 3)
            std::this_thread::sleep_for(10ms);
    }
    // The sender is stopped and joined in the destructor body, before the members, and so the
    // clients it uses, are destroyed.
    ~TricklingClients() {
        m_done = true;
        m_sender.join();
    }

    bool allConnected() const {
        return std::ranges::all_of(m_clients, [](const auto& client) { return client->connected; });
    }

private:
    std::vector<std::unique_ptr<RawClient>> m_clients;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_sent{0};
    std::thread m_sender;
};

// More slow clients than workers: they hold none, so a page is answered as quickly as ever.
TEST(BuiltInSiteUnderSlowClients, AnswersWithinASecondBesideSixtyFourOfThem) {
    BuiltInSite site;
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    const TricklingClients slow(*port, 64);
    // 64 connections held in their headers at once.
    ASSERT_TRUE(slow.allConnected());

    httplib::Client window("127.0.0.1", *port);
    // A long read timeout lets a slow answer show as the measured time rather than as a missing
    // response.
    window.set_read_timeout(30s);
    const auto asked = std::chrono::steady_clock::now();
    const auto response = window.Get("/Orvetta.html");
    const auto took = std::chrono::steady_clock::now() - asked;
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_LT(took, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                        << " ms";
}

TEST(BuiltInSiteHeaderTime, HeadersThatDoNotComeInTimeAreCutOffLongBeforeTheRequestTime) {
    BuiltInSite site;
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    RawClient client(*port);
    const auto connected = std::chrono::steady_clock::now();
    ASSERT_TRUE(client.send("GET /Orvetta.html HTTP/1.1\r\nX-Slow: "));
    // One byte every 100 ms: the site closes the connection after its few seconds for headers,
    // not after the 10 s a whole request may take.
    for (int i = 0; i < 100 && !client.closedBySite; ++i) {
        client.send("x");
        // Waiting for the answer is also the pause between bytes, and it notices when the site
        // closes.
        client.answer(100ms);
    }
    EXPECT_TRUE(client.closedBySite);
    // A hundred rounds of about 100 ms would take some 10 s; the close must come before 8 s.
    EXPECT_LT(std::chrono::steady_clock::now() - connected, 8s);
}

TEST(BuiltInSiteHeaderBytes, HeadersPastTheirBoundAreCutOff) {
    SiteLimits limits;
    limits.headerBytes = 4096;
    BuiltInSite site(limits);
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    RawClient within(*port);
    ASSERT_TRUE(
        within.send("GET /Orvetta.html HTTP/1.1\r\nX-Pad: " + std::string(3000, 'x') + "\r\n\r\n"));
    const std::string answer = within.answer(10s);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");

    RawClient past(*port);
    // 5000 bytes go past the bound without ending the headers; the site closes with no answer at
    // all.
    ASSERT_TRUE(past.send("GET /Orvetta.html HTTP/1.1\r\nX-Pad: " + std::string(5000, 'x')));
    EXPECT_EQ(past.answer(5s), "");
    EXPECT_TRUE(past.closedBySite);
}

// A peer with its fill of connections has its next one closed at once; others are served, and
// so is the peer again once one of its connections has ended.
TEST(BuiltInSitePeers, APeerBeyondItsConnectionsIsClosedAtOnce) {
    SiteLimits limits;
    limits.connectionsPerPeer = 4;
    BuiltInSite site(limits);
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    const char* const peer = "127.0.0.2";
    std::vector<std::unique_ptr<RawClient>> held;
    for (int n = 0; n < 4; ++n) {
        held.push_back(std::make_unique<RawClient>(*port, peer));
        // Each held connection sends only a request line, so it stays open waiting for headers.
        ASSERT_TRUE(held.back()->connected && held.back()->send("GET /Orvetta.html HTTP/1.1\r\n"));
    }
    const std::string request = "GET /Orvetta.html HTTP/1.1\r\nHost: x\r\n\r\n";
    RawClient beyond(*port, peer);
    ASSERT_TRUE(beyond.connected);
    beyond.send(request);
    // The fifth from the same peer is closed without any answer.
    EXPECT_EQ(beyond.answer(5s), "");
    EXPECT_TRUE(beyond.closedBySite);

    RawClient other(*port, "127.0.0.1");
    // A different source address is a different peer and is served at once.
    ASSERT_TRUE(other.send(request));
    const std::string answer = other.answer(5s);
    EXPECT_EQ(answer.substr(0, answer.find("\r\n")), "HTTP/1.1 200 OK");

    // Destroying one held client closes its socket. The site may notice only later, so new
    // connections are tried up to 50 times until one is answered.
    held.pop_back();
    std::string again;
    for (int tries = 0; tries < 50 && again.empty(); ++tries) {
        RawClient next(*port, peer);
        next.send(request);
        again = next.answer(2s);
    }
    EXPECT_EQ(again.substr(0, again.find("\r\n")), "HTTP/1.1 200 OK");
}

TEST(BuiltInSiteRequestTime, ARequestThatDoesNotArriveInTimeIsCutOff) {
    SiteLimits limits;
    // The request time is lowered to 1 s so the close comes well inside the loop's ten seconds.
    limits.requestTime = 1s;
    BuiltInSite site(limits);
    const auto port = site.start(0);
    ASSERT_TRUE(port.ok());
    RawClient client(*port);
    ASSERT_TRUE(client.send("GET /Orvetta.html HTTP/1.1\r\nX-Slow: "));
    // One byte every 100 ms for at most 10 s: the site closes the connection long before.
    for (int i = 0; i < 100 && !client.closedBySite; ++i) {
        client.send("x");
        client.answer(100ms);
    }
    EXPECT_TRUE(client.closedBySite);
}

TEST(BuiltInSitePort, ATakenPortGivesAnotherFreeOne) {
    BuiltInSite first;
    auto taken = first.start(0);
    ASSERT_TRUE(taken.ok());
    BuiltInSite second;
    // Asks for the port the first site holds; start returns another free port instead of failing.
    auto other = second.start(*taken);
    ASSERT_TRUE(other.ok());
    EXPECT_NE(*other, *taken);
    httplib::Client client("127.0.0.1", *other);
    auto response = client.Get("/Orvetta.html");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
}

// A port below the range the system hands out for port 0, so that no test running beside this
// one is given it between a stop and the next start.
std::uint16_t portBelowTheSystemsRange() {
    int lowest = 32768;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest;
    // Gives a port 1 to 10000 below the low end of the range. With 32768 as the low end it lies
    // from 22768 to 32767, picked at random so parallel runs rarely share it.
    return static_cast<std::uint16_t>(lowest - 1 - std::random_device()() % 10000);
}

TEST(BuiltInSitePort, IsFreeAgainAfterStop) {
    BuiltInSite site;
    auto port = site.start(portBelowTheSystemsRange());
    ASSERT_TRUE(port.ok());
    site.stop();
    // Starting again on the same port must succeed right after stop, which shows stop released it.
    auto again = site.start(*port);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *port);
}

} // namespace
