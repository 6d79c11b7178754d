#include "BuiltInSite.h"

#include "GalleryPages.h"

#include <chrono>
#include <httplib.h>
#include <sys/socket.h>

namespace brisklet::site {
namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kHtml = "text/html; charset=utf-8";

// Without SO_REUSEPORT a port held by another program (or another Brisklet) counts as taken.
void reuseAddressOnly(int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

void answer(httplib::Response& response, int status, const std::string& html) {
    response.status = status;
    // The site's pages run no script of their own, so nothing in a value can start one.
    response.set_header("Content-Security-Policy", "script-src 'none'; object-src 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(html, kHtml);
}

// The one value of a field; none when it is missing or sent twice.
const std::string* singleValue(const httplib::Request& request, const char* name) {
    if (request.get_param_value_count(name) != 1)
        return nullptr;
    return &request.params.find(name)->second;
}

void answerPictures(const httplib::Request& request, httplib::Response& response) {
    const std::string* title = singleValue(request, "title");
    const std::string* websites = singleValue(request, "websites");
    if (title == nullptr || websites == nullptr)
        return answer(response, 400,
                      badRequestPage("A picture gallery needs one title and one websites field."));
    answer(response, 200, picturesGalleryPage(*title, splitList(*websites, false)));
}

void answerVideos(const httplib::Request& request, httplib::Response& response) {
    const std::string* title = singleValue(request, "title");
    const std::string* websites = singleValue(request, "websites");
    const std::string* webTitles = singleValue(request, "webTitles");
    if (title == nullptr || websites == nullptr || webTitles == nullptr)
        return answer(
            response, 400,
            badRequestPage("A video gallery needs one title, websites and webTitles field."));
    answer(response, 200,
           videosGalleryPage(*title, splitList(*websites, false), splitList(*webTitles, true)));
}

void fixedPage(httplib::Server& server, const char* pattern, std::string_view html) {
    server.Get(pattern, [html](const httplib::Request&, httplib::Response& response) {
        answer(response, 200, std::string(html));
    });
}

} // namespace

void servePages(httplib::Server& server) {
    fixedPage(server, R"(/Quillfen Winner Small\.html)", startPage());
    fixedPage(server, R"(/Orvetta\.html)", tutorialPage());
    // A gallery page opened without its form gets the 400 page, not a bare 404.
    server.Post(R"(/Quillfen/ImagesPage\.php)", answerPictures);
    server.Get(R"(/Quillfen/ImagesPage\.php)", answerPictures);
    server.Post(R"(/Quillfen/VideosPage\.php)", answerVideos);
    server.Get(R"(/Quillfen/VideosPage\.php)", answerVideos);
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 404)
            answer(response, 404, badRequestPage("There is no page at this address."));
    });
}

BuiltInSite::BuiltInSite() = default;

BuiltInSite::~BuiltInSite() {
    stop();
}

Result<std::uint16_t> BuiltInSite::start(std::uint16_t preferredPort) {
    stop();
    m_server = std::make_unique<httplib::Server>();
    m_server->set_socket_options(reuseAddressOnly);
    // Stopping waits for the connections in hand. One request per connection and a short
    // read timeout (ample on loopback) keep idle browser connections from holding it up.
    m_server->set_keep_alive_max_count(1);
    m_server->set_read_timeout(0, 200000);
    servePages(*m_server);
    int port = preferredPort;
    if (preferredPort == 0 || !m_server->bind_to_port(kHost, preferredPort))
        port = m_server->bind_to_any_port(kHost);
    if (port <= 0) {
        m_server.reset();
        return Error{0, "The built-in gallery site cannot listen on 127.0.0.1."};
    }
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    // stop() only reaches a server whose loop runs; until then the socket queues connections.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return static_cast<std::uint16_t>(port);
}

void BuiltInSite::stop() {
    if (!m_server)
        return;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

} // namespace brisklet::site
