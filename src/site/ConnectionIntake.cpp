/*
 * Runs the intake thread: one poll loop watches the stop event, the listener and every connection
 * still sending headers. New connections are admitted per peer and given a header deadline. Their
 * bytes are read piecemeal until the blank line ending the headers appears, and then the
 * connection goes to the ready queue. Connections that close, fail, overrun headerBytes or miss
 * their deadline are dropped.
 */
#include "ConnectionIntake.h"

#include "ConnectionQueue.h"

#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>

namespace brisklet::site {
namespace {

// Poll array layout: readHeaders relies on entry kFirstArrivingAt + i belonging to m_arriving[i].
constexpr std::size_t kStopEventAt = 0;
constexpr std::size_t kListenerAt = 1;
constexpr std::size_t kFirstArrivingAt = 2;
constexpr std::size_t kReadPiece = 16 * 1024;
// Taken in one round before the waiting headers are read again.
constexpr int kMostAcceptedAtOnce = 64;
constexpr std::chrono::milliseconds kDescriptorPause{100};
constexpr std::string_view kEndOfHeaders = "\r\n\r\n";

} // namespace

ConnectionIntake::ConnectionIntake(int listener, int stopEvent, const SiteLimits& limits,
                                   PeerConnections& peers, ConnectionQueue& ready)
    : m_listener(listener), m_stopEvent(stopEvent), m_limits(limits), m_peers(peers),
      m_ready(ready) {}

void ConnectionIntake::run() {
    while (true) {
        auto watched = watchedDescriptors();
        // Entries start with revents 0, so after an EINTR nothing reads as ready and only
        // deadlines are checked.
        if (poll(watched.data(), watched.size(), pollTimeout()) < 0 && errno != EINTR)
            break;
        if (watched[kStopEventAt].revents != 0)
            break;
        // Reading before accepting keeps every index inside the array, since accepted connections
        // are appended after it was built.
        readHeaders(watched);
        if (watched[kListenerAt].revents != 0)
            acceptWaiting();
    }
    m_arriving.clear();
}

std::vector<pollfd> ConnectionIntake::watchedDescriptors() const {
    const bool accepting = Clock::now() >= m_acceptAgain;
    std::vector<pollfd> watched = {{m_stopEvent, POLLIN, 0},
                                   {accepting ? m_listener : -1, POLLIN, 0}};
    for (const Arriving& arriving : m_arriving)
        watched.push_back({arriving.connection.socket.get(), POLLIN, 0});
    return watched;
}

// Until the first header deadline, or the end of a pause for descriptors.
int ConnectionIntake::pollTimeout() const {
    std::optional<Clock::time_point> wake;
    if (Clock::now() < m_acceptAgain)
        wake = m_acceptAgain;
    for (const Arriving& arriving : m_arriving)
        wake = std::min(wake.value_or(arriving.headerDeadline), arriving.headerDeadline);
    if (!wake)
        return -1;
    // Rounded up so poll does not wake just before a deadline and loop: 2.3 ms left gives 3, past
    // deadlines give 0, and waits cap at 60 s.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 60000));
}

void ConnectionIntake::readHeaders(const std::vector<pollfd>& watched) {
    const auto now = Clock::now();
    std::vector<Arriving> still;
    for (std::size_t i = 0; i < m_arriving.size(); ++i) {
        Arriving& arriving = m_arriving[i];
        const HeaderState state = watched[kFirstArrivingAt + i].revents != 0
                                      ? readMore(arriving.connection)
                                      : HeaderState::Arriving;
        if (state == HeaderState::Arrived)
            m_ready.push(std::move(arriving.connection));
        else if (state == HeaderState::Arriving && now < arriving.headerDeadline)
            still.push_back(std::move(arriving));
    }
    // Connections not moved into still, whether dropped or past their deadline, are closed when
    // the old vector goes.
    m_arriving = std::move(still);
}

ConnectionIntake::HeaderState ConnectionIntake::readMore(AcceptedConnection& connection) const {
    std::string& received = connection.received;
    const std::size_t had = received.size();
    received.resize(had + kReadPiece);
    const ssize_t got =
        recv(connection.socket.get(), received.data() + had, kReadPiece, MSG_DONTWAIT);
    received.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0)
        return errno == EAGAIN || errno == EINTR ? HeaderState::Arriving : HeaderState::Dropped;
    if (got == 0)
        return HeaderState::Dropped;
    // The end may have come in pieces: look again from just before the new bytes.
    const auto end = received.find(kEndOfHeaders, had - std::min(had, kEndOfHeaders.size() - 1));
    // Only the header block must fit in headerBytes; body bytes read with it may go beyond.
    if (end != std::string::npos && end + kEndOfHeaders.size() <= m_limits.headerBytes)
        return HeaderState::Arrived;
    return received.size() > m_limits.headerBytes ? HeaderState::Dropped : HeaderState::Arriving;
}

void ConnectionIntake::acceptWaiting() {
    // Capped by requestTime, since the whole request must come within that.
    const auto headerTime = std::min(m_limits.headerTime, m_limits.requestTime);
    for (int taken = 0; taken < kMostAcceptedAtOnce; ++taken) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int socket =
            accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (socket < 0) {
            // Out of descriptors, the listener stays readable and poll would spin, so accepting
            // pauses for kDescriptorPause; any other error, such as an empty backlog, just ends
            // the round.
            if (errno == EMFILE || errno == ENFILE)
                m_acceptAgain = Clock::now() + kDescriptorPause;
            return;
        }
        FileDescriptor connection(socket);
        auto slot = m_peers.admit(peer.sin_addr.s_addr);
        // Letting the descriptor go here closes the refused connection.
        if (!slot)
            continue; // the peer has its fill: closed at once
        const auto now = Clock::now();
        m_arriving.push_back({AcceptedConnection{std::move(connection), std::move(*slot), now, {}},
                              now + headerTime});
    }
}

} // namespace brisklet::site
