/*
 * A mutex-guarded deque of connections that workers block on: push adds one and wakes a waiter,
 * pop waits for one, and after stop every push is dropped and every pop returns none.
 */
#include "ConnectionQueue.h"

namespace brisklet::site {

void ConnectionQueue::push(AcceptedConnection connection) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_waiting.push_back(std::move(connection));
    }
    m_changed.notify_one();
}

std::optional<AcceptedConnection> ConnectionQueue::pop() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_waiting.empty(); });
    if (m_stopped)
        return std::nullopt;
    AcceptedConnection next = std::move(m_waiting.front());
    m_waiting.pop_front();
    return next;
}

void ConnectionQueue::stop() {
    std::deque<AcceptedConnection> closing;
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        // The waiting connections move into a local deque and are destroyed when stop returns,
        // outside the lock.
        closing.swap(m_waiting);
    }
    m_changed.notify_all();
}

} // namespace brisklet::site
