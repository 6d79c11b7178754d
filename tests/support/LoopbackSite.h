#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace brisklet::test {

// Pages and pictures served on 127.0.0.1 from memory, for the browser to load. GET and HEAD;
// an address with nothing put there answers 404 with a small error page.
class LoopbackSite {
public:
    LoopbackSite();
    ~LoopbackSite();
    LoopbackSite(const LoopbackSite&) = delete;

    void put(const std::string& path, const std::string& contentType, const std::string& body);
    std::string url(const std::string& path) const; // http://127.0.0.1:PORT/path

private:
    struct Resource {
        std::string contentType;
        std::string body;
    };
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Resource> m_resources;
};

// A valid picture of exactly `bytes` bytes (at least 43): a GIF with padding after its end.
std::string pictureOfSize(std::size_t bytes);

} // namespace brisklet::test
