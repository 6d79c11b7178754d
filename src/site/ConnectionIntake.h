#pragma once

#include "AcceptedConnection.h"
#include "BuiltInSite.h"

#include <vector>

struct pollfd;

namespace brisklet::site {

class ConnectionQueue;

// Takes the site's connections and reads each one's request line and headers, all on one
// thread, so that a client that sends them slowly holds no worker. A connection whose headers
// have come goes to the queue; one from a peer that has its fill of connections is closed at
// once, and so is one whose headers do not come within SiteLimits::headerTime or grow past
// SiteLimits::headerBytes.
class ConnectionIntake {
public:
    ConnectionIntake(int listener, int stopEvent, const SiteLimits& limits, PeerConnections& peers,
                     ConnectionQueue& ready);

    // Runs until stopEvent becomes readable; the connections still sending their headers are
    // closed then.
    void run();

private:
    using Clock = std::chrono::steady_clock;

    struct Arriving {
        AcceptedConnection connection;
        Clock::time_point headerDeadline;
    };
    enum class HeaderState { Arriving, Arrived, Dropped };

    std::vector<pollfd> watchedDescriptors() const;
    int pollTimeout() const;
    void readHeaders(const std::vector<pollfd>& watched);
    HeaderState readMore(AcceptedConnection& connection) const;
    void acceptWaiting();

    const int m_listener;
    const int m_stopEvent;
    const SiteLimits m_limits;
    PeerConnections& m_peers;
    ConnectionQueue& m_ready;
    std::vector<Arriving> m_arriving;
    // Out of descriptors: new connections wait in the listener's backlog until then.
    Clock::time_point m_acceptAgain;
};

} // namespace brisklet::site
