#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace brisklet::site {

// The site's open connections counted by the address they come from, so that no one peer
// takes every connection the program can hold. Thread-safe.
class PeerConnections {
public:
    using Address = std::uint32_t; // an IPv4 address as the socket gives it

    // One open connection of a peer, given back when the slot is let go.
    class Slot {
    public:
        Slot(PeerConnections& owner, Address peer) : m_owner(&owner), m_peer(peer) {}
        Slot(Slot&& other) noexcept;
        Slot& operator=(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

    private:
        PeerConnections* m_owner;
        Address m_peer;
    };

    explicit PeerConnections(std::size_t perPeer) : m_perPeer(perPeer) {}

    // A slot for one more connection from peer; none when the peer has its fill.
    std::optional<Slot> admit(Address peer);

private:
    void release(Address peer);

    const std::size_t m_perPeer;
    std::mutex m_mutex;
    std::map<Address, std::size_t> m_open;
};

} // namespace brisklet::site
