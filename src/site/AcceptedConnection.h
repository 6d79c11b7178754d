#pragma once

#include "PeerConnections.h"
#include "common/FileDescriptor.h"

#include <chrono>
#include <string>

namespace brisklet::site {

// A connection the site took, closed and counted off its peer when let go.
struct AcceptedConnection {
    FileDescriptor socket;
    PeerConnections::Slot slot;
    std::chrono::steady_clock::time_point accepted;
    // What the site has read of the request so far: its line and headers once they have come,
    // and whatever followed them in the same reads.
    std::string received;
};

} // namespace brisklet::site
