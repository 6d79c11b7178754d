#pragma once

#include "common/Result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace brisklet::site {

// What one client may take of the site.
struct SiteLimits {
    // The largest request body: the gallery form of an album of 100,000 addresses of 100
    // characters fits even with every character percent-encoded (about 30 MB).
    std::size_t requestBodyBytes = 32 * 1024 * 1024;
    // The request line and headers arrive within this time from the connection, or it is
    // closed; until they have come the connection holds no worker.
    std::chrono::milliseconds headerTime{3000};
    // The request line and headers take at most this many bytes, or the connection is closed.
    std::size_t headerBytes = 64 * 1024;
    // A request (its line, headers and body) arrives whole within this time from its
    // connection, or the connection is closed.
    std::chrono::milliseconds requestTime{10000};
    // Each part of an answer is taken within this time, or the connection is closed.
    std::chrono::milliseconds answerWait{30000};
    // Requests served at once; more wait their turn.
    std::size_t connectionsAtOnce = 32;
    // Connections open at once from one address; more from it are closed at once. Every local
    // program, the window's own pages among them, comes from 127.0.0.1: the bound leaves them
    // room beside a client that opens many, and keeps the program's descriptors for its own.
    std::size_t connectionsPerPeer = 128;
};

// The gallery site served by the program itself on 127.0.0.1, on threads of its own: the start
// page, the tutorial and the two gallery pages that answer the request pages. One thread takes
// the connections and their request headers, workers answer the requests that have come.
// Whatever its clients do, it stops at once.
class BuiltInSite {
public:
    explicit BuiltInSite(SiteLimits limits = {});
    ~BuiltInSite();
    BuiltInSite(const BuiltInSite&) = delete;
    BuiltInSite& operator=(const BuiltInSite&) = delete;

    // Listens on the preferred port, or on a free one when that is taken (or 0). Answers the
    // port in use.
    Result<std::uint16_t> start(std::uint16_t preferredPort);
    // Ends every connection and returns once the site's threads have ended.
    void stop();

private:
    struct Running;

    SiteLimits m_limits;
    std::unique_ptr<Running> m_running;
};

} // namespace brisklet::site
