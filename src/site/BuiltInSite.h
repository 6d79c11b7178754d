#pragma once

#include "common/Result.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace brisklet::site {

// Puts the site's pages on a server: the one BuiltInSite runs, or one that answers requests in
// process.
void servePages(httplib::Server& server);

// The gallery site served by the program itself on 127.0.0.1, on its own thread: the start
// page, the tutorial and the two gallery pages that answer the request pages.
class BuiltInSite {
public:
    BuiltInSite();
    ~BuiltInSite();
    BuiltInSite(const BuiltInSite&) = delete;
    BuiltInSite& operator=(const BuiltInSite&) = delete;

    // Listens on the preferred port, or on a free one when that is taken (or 0). Answers the
    // port in use.
    Result<std::uint16_t> start(std::uint16_t preferredPort);
    void stop();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
};

} // namespace brisklet::site
