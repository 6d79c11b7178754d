// The built-in site answering one request, read from bytes as from a connection and answered
// in process: every answer is a whole HTTP response carrying the site's security headers, and
// a picture gallery shows each address it was sent as two pictures.
#include "site/BuiltInSite.h"
#include "site/SiteRoutes.h"
#include "support/HtmlScan.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <cstdint>
#include <cstring>
#include <httplib.h>
#include <optional>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

// What a server says before the body of a request that asked whether to send it.
constexpr std::string_view kGoOn = "HTTP/1.1 100 Continue\r\n\r\n";

// A connection whose far end sent the input and reads whatever the server writes.
class RequestStream : public httplib::Stream {
public:
    explicit RequestStream(std::string_view request) : m_request(request) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* buffer, size_t size) override {
        const std::size_t count = std::min(size, m_request.size());
        std::memcpy(buffer, m_request.data(), count);
        m_request.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* bytes, size_t size) override {
        m_response.append(bytes, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 50000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 48152;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    const std::string& response() const { return m_response; }

private:
    std::string_view m_request;
    std::string m_response;
};

struct Answer {
    httplib::Request request;
    httplib::Response response;
};

// The site's pages on a server that never listens: process_request is how a server answers
// one request from a connection.
class InProcessSite : public httplib::Server {
public:
    InProcessSite() {
        site::route(*this, site::SiteLimits{}.requestBodyBytes);
        set_logger([this](const httplib::Request& request, const httplib::Response& response) {
            m_answer = Answer{request, response};
        });
    }

    std::optional<Answer> answer(RequestStream& stream) {
        m_answer.reset();
        bool closed = false;
        // Compression and ranges are the library's own; the properties are about the pages.
        process_request(stream, true, closed, [](httplib::Request& request) {
            request.headers.erase("Accept-Encoding");
            request.ranges.clear();
        });
        return std::move(m_answer);
    }

private:
    std::optional<Answer> m_answer;
};

bool isGalleryAddress(const std::string& path) {
    return path == "/Quillfen/ImagesPage.php" || path == "/Quillfen/VideosPage.php";
}

// The items of a list as the request pages send it, empty ones dropped.
std::vector<std::string> listItems(std::string_view list) {
    std::vector<std::string> items;
    for (std::size_t start = 0; start <= list.size();) {
        const auto comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            items.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

void checkPicturesGallery(const Answer& answer) {
    const auto sent = listItems(answer.request.get_param_value("websites"));
    const auto sources = attributeValues(answer.response.body, "img", "src");
    require(sources.size() == 2 * sent.size(), "a gallery shows each address sent twice");
    for (std::size_t k = 0; k < sources.size(); ++k)
        requireWrittenValue(ValueKind::HtmlAttribute, sources[k], sent[k / 2]);
}

void checkAnswer(const Answer& answer, std::string_view written) {
    const auto& response = answer.response;
    if (written.starts_with(kGoOn))
        written.remove_prefix(kGoOn.size());
    require(written.starts_with("HTTP/1.1 " + std::to_string(response.status) + " "),
            "the answer starts with its status line");
    // The library answers what it cannot parse itself, with no page.
    const bool ours =
        response.status == 200 || response.status == 404 ||
        (response.status == 400 && isGalleryAddress(answer.request.path) && !response.body.empty());
    if (!ours || answer.request.method == "HEAD")
        return;
    require(response.get_header_value("Content-Security-Policy") ==
                    "script-src 'none'; object-src 'none'" &&
                response.get_header_value("X-Content-Type-Options") == "nosniff",
            "every page of the site runs no script");
    require(response.get_header_value("Content-Type") == "text/html; charset=utf-8",
            "every page of the site is UTF-8 HTML");
    require(response.body.find("<script") == std::string::npos, "no page holds a script");
    if (response.status == 200 && answer.request.path == "/Quillfen/ImagesPage.php")
        checkPicturesGallery(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InProcessSite site;
    RequestStream stream({reinterpret_cast<const char*>(data), size});
    const auto answer = site.answer(stream);
    if (answer)
        checkAnswer(*answer, stream.response());
    return 0;
}
