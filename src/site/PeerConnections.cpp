/*
 * Counts open connections per IPv4 peer under one mutex. admit hands out a move-only Slot, and the
 * slot's destructor gives the count back, so a count lasts as long as its slot.
 */
#include "PeerConnections.h"

#include <utility>

namespace brisklet::site {

// The moved-from slot loses its owner, so its destructor gives nothing back.
PeerConnections::Slot::Slot(Slot&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_peer(other.m_peer) {}

PeerConnections::Slot& PeerConnections::Slot::operator=(Slot&& other) noexcept {
    if (this != &other) {
        // The slot being overwritten gives its own count back first.
        if (m_owner)
            m_owner->release(m_peer);
        m_owner = std::exchange(other.m_owner, nullptr);
        m_peer = other.m_peer;
    }
    return *this;
}

PeerConnections::Slot::~Slot() {
    if (m_owner)
        m_owner->release(m_peer);
}

std::optional<PeerConnections::Slot> PeerConnections::admit(Address peer) {
    const std::lock_guard lock(m_mutex);
    std::size_t& open = m_open[peer];
    if (open >= m_perPeer)
        return std::nullopt;
    ++open;
    return Slot(*this, peer);
}

void PeerConnections::release(Address peer) {
    const std::lock_guard lock(m_mutex);
    if (--m_open[peer] == 0)
        m_open.erase(peer);
}

} // namespace brisklet::site
