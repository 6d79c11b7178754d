#include "LoopbackSite.h"

#include <httplib.h>
#include <stdexcept>

namespace brisklet::test {
namespace {

// Sites answer a missing address with a page of their own, as here.
constexpr const char* kNotFoundPage =
    "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1>"
    "<p>The requested address was not found on this server.</p></body></html>";

} // namespace

LoopbackSite::LoopbackSite() : m_server(std::make_unique<httplib::Server>()) {
    // Browsers keep idle connections open; each holds a worker, so there are plenty.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(64); };
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(m_mutex);
        const auto found = m_resources.find(request.path);
        if (found == m_resources.end()) {
            response.status = 404;
            response.set_content(kNotFoundPage, "text/html");
            return;
        }
        response.set_content(found->second.body, found->second.contentType);
    });
    // Clients share their connections: stop() need not wait long for the idle ones.
    m_server->set_keep_alive_timeout(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot listen on loopback");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop() before the loop runs would be lost and leave the thread listening.
    while (!m_server->is_running())
        std::this_thread::yield();
}

LoopbackSite::~LoopbackSite() {
    m_server->stop();
    m_thread.join();
}

void LoopbackSite::put(const std::string& path, const std::string& contentType,
                       const std::string& body) {
    std::lock_guard lock(m_mutex);
    m_resources[path] = {contentType, body};
}

std::string LoopbackSite::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string pictureOfSize(std::size_t bytes) {
    // A 1 x 1 transparent GIF; decoders stop at its trailer and ignore what follows.
    static const unsigned char kGif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    std::string picture(reinterpret_cast<const char*>(kGif), sizeof kGif);
    if (bytes > picture.size())
        picture.append(bytes - picture.size(), '\0');
    return picture;
}

} // namespace brisklet::test
