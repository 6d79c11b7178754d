/*
 * Runs the gallery site on loopback. start binds a listener, then one intake thread takes
 * connections and reads their headers, handing complete ones through a ConnectionQueue to
 * connectionsAtOnce workers that answer them with cpp-httplib. stop writes a stop eventfd, which
 * the intake and each ConnectionStream are given, and stops the queue. It then joins every thread
 * before freeing the Running state.
 */
#include "BuiltInSite.h"

#include "ConnectionIntake.h"
#include "ConnectionQueue.h"
#include "ConnectionStream.h"
#include "SiteRoutes.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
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
    // Non-blocking, so the intake's accept4 loop gets an error once the backlog is empty instead
    // of waiting.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    int yes = 1;
    // SO_REUSEADDR lets a restart bind a port whose old connections linger in TIME_WAIT.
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

// Members are built in order, so peers and arrived exist before intake takes references to them;
// the descriptors close only here, after stop has joined every thread.
struct BuiltInSite::Running {
    Running(int listener, int stopEvent, const SiteLimits& limits)
        : listener(listener), stopEvent(stopEvent), limits(limits),
          peers(limits.connectionsPerPeer), intake(listener, stopEvent, limits, peers, arrived) {
        route(server, limits.requestBodyBytes);
    }
    ~Running() {
        close(listener);
        close(stopEvent);
    }

    // Each worker answers the next request that has come, until the stop.
    void serveArrived() {
        while (auto connection = arrived.pop())
            serve(std::move(*connection));
    }

    void serve(AcceptedConnection connection) {
        ConnectionStream stream(connection.socket.get(), stopEvent,
                                connection.accepted + limits.requestTime, limits.answerWait,
                                std::move(connection.received));
        server.serve(stream);
        stream.finish();
    }

    const int listener;
    const int stopEvent; // readable from the stop on
    const SiteLimits limits;
    SiteServer server;
    PeerConnections peers;
    ConnectionQueue arrived;
    ConnectionIntake intake;
    std::thread intakeThread;
    std::vector<std::thread> workers;
};

BuiltInSite::BuiltInSite(SiteLimits limits) : m_limits(limits) {}

BuiltInSite::~BuiltInSite() {
    stop();
}

Result<std::uint16_t> BuiltInSite::start(std::uint16_t preferredPort) {
    // Starting again replaces a running site.
    stop();
    // Port 0 skips the preferred try; listenOn(0) lets the system choose a free port, which portOf
    // reads back.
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
    // Threads hold a raw pointer to Running, kept valid because stop joins them before freeing it.
    m_running->intakeThread = std::thread([running = m_running.get()] { running->intake.run(); });
    for (std::size_t i = 0; i < m_limits.connectionsAtOnce; ++i)
        m_running->workers.emplace_back([running = m_running.get()] { running->serveArrived(); });
    return portOf(listener);
}

void BuiltInSite::stop() {
    if (!m_running)
        return;
    const std::uint64_t stopping = 1;
    // Makes the eventfd readable, which ends the intake's loop on its next poll.
    [[maybe_unused]] const auto written = write(m_running->stopEvent, &stopping, sizeof stopping);
    m_running->arrived.stop();
    m_running->intakeThread.join();
    for (std::thread& worker : m_running->workers)
        worker.join();
    m_running.reset();
}

} // namespace brisklet::site
