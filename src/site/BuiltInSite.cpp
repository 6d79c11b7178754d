#include "BuiltInSite.h"

#include "ConnectionStream.h"
#include "SiteRoutes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brisklet::site {
namespace {

// cpp-httplib's request handling, fed by the connections the site accepts and bounds itself.
// Answers go out uncompressed: on loopback compressing costs far more than it saves (brotli
// takes seconds over the gallery of a large album).
class SiteServer final : public httplib::Server {
public:
    void serve(httplib::Stream& stream) {
        bool closed = true;
        process_request(stream, true, closed, [](httplib::Request& request) {
            request.headers.erase("Accept-Encoding");
        });
    }
};

// Without SO_REUSEPORT a port held by another program (or another Brisklet) counts as taken.
int listenOn(std::uint16_t port) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

std::uint16_t portOf(int listener) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

struct BuiltInSite::Running {
    Running(int listener, int stopEvent, const SiteLimits& limits)
        : listener(listener), stopEvent(stopEvent), limits(limits) {
        route(server, limits.requestBodyBytes);
    }
    ~Running() {
        close(listener);
        close(stopEvent);
    }

    // Each worker takes the next connection when it is free, until the stop.
    void serveConnections() {
        while (true) {
            pollfd watched[] = {{listener, POLLIN, 0}, {stopEvent, POLLIN, 0}};
            if (poll(watched, 2, -1) < 0 && errno != EINTR)
                return;
            if (watched[1].revents != 0)
                return;
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0)
                serve(connection);
            else if (errno == EMFILE || errno == ENFILE)
                waitForStop(std::chrono::milliseconds(100)); // until a descriptor is free
        }
    }

    void serve(int connection) {
        const auto deadline = ConnectionStream::Clock::now() + limits.requestTime;
        ConnectionStream stream(connection, stopEvent, deadline, limits.answerWait);
        server.serve(stream);
        stream.finish();
        close(connection);
    }

    void waitForStop(std::chrono::milliseconds bound) {
        pollfd stop = {stopEvent, POLLIN, 0};
        poll(&stop, 1, static_cast<int>(bound.count()));
    }

    const int listener;
    const int stopEvent; // readable from the stop on
    const SiteLimits limits;
    SiteServer server;
    std::vector<std::thread> workers;
};

BuiltInSite::BuiltInSite(SiteLimits limits) : m_limits(limits) {}

BuiltInSite::~BuiltInSite() {
    stop();
}

Result<std::uint16_t> BuiltInSite::start(std::uint16_t preferredPort) {
    stop();
    int listener = preferredPort == 0 ? -1 : listenOn(preferredPort);
    if (listener < 0)
        listener = listenOn(0);
    const int stopEvent = eventfd(0, EFD_CLOEXEC);
    if (listener < 0 || stopEvent < 0) {
        close(listener);
        close(stopEvent);
        return Error{0, "The built-in gallery site cannot listen on 127.0.0.1."};
    }
    m_running = std::make_unique<Running>(listener, stopEvent, m_limits);
    for (std::size_t i = 0; i < m_limits.connectionsAtOnce; ++i)
        m_running->workers.emplace_back(
            [running = m_running.get()] { running->serveConnections(); });
    return portOf(listener);
}

void BuiltInSite::stop() {
    if (!m_running)
        return;
    const std::uint64_t stopping = 1;
    [[maybe_unused]] const auto written = write(m_running->stopEvent, &stopping, sizeof stopping);
    for (std::thread& worker : m_running->workers)
        worker.join();
    m_running.reset();
}

} // namespace brisklet::site
