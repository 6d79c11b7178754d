#pragma once

#include "AcceptedConnection.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace brisklet::site {

// Connections whose request line and headers have come, waiting for a free worker.
// Thread-safe.
class ConnectionQueue {
public:
    void push(AcceptedConnection connection);
    // The next connection, once there is one; none from the stop on.
    std::optional<AcceptedConnection> pop();
    // Wakes every worker waiting in pop(); the connections still waiting are closed.
    void stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<AcceptedConnection> m_waiting;
    bool m_stopped = false;
};

} // namespace brisklet::site
