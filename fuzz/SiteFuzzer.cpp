// The built-in site answering one request, read from bytes as from a connection and answered
// in process: every answer is a whole HTTP response carrying the site's security headers, and
// a picture gallery shows each address it was sent as two pictures.
#include "site/BuiltInSite.h"
#include "site/SiteRoutes.h"
#include "support/AddressList.h"
#include "support/HtmlScan.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <charconv>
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

// The posted form as sent, when the request's head is plainly laid out (CR LF lines) and the
// whole body follows it: the site reads the body itself, so the request holds no body fields.
std::optional<std::string> postedBody(const httplib::Request& request, std::string_view raw) {
    const auto headEnd = raw.find("\r\n\r\n");
    if (headEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = raw.substr(0, headEnd);
    for (std::size_t at = head.find('\n'); at != std::string_view::npos;
         at = head.find('\n', at + 1))
        if (at == 0 || head[at - 1] != '\r')
            return std::nullopt;
    std::size_t length = 0;
    const std::string value = request.get_header_value("Content-Length");
    const auto read = std::from_chars(value.data(), value.data() + value.size(), length);
    const std::string_view body = raw.substr(headEnd + 4);
    if (read.ec != std::errc() || body.size() < length)
        return std::nullopt;
    return std::string(body.substr(0, length));
}

// The websites field of a gallery request: from the address, or the posted form.
std::optional<std::string> sentWebsites(const httplib::Request& request, std::string_view raw) {
    httplib::Params fields = request.params;
    if (request.method == "POST" &&
        request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        const auto body = postedBody(request, raw);
        if (!body)
            return std::nullopt;
        httplib::detail::parse_query_text(*body, fields);
    }
    const auto field = fields.find("websites");
    return field == fields.end() ? std::nullopt : std::optional(field->second);
}

void checkPicturesGallery(const Answer& answer, std::string_view raw) {
    const auto websites = sentWebsites(answer.request, raw);
    if (!websites)
        return;
    const auto sent = nonEmpty(addressListItems(*websites));
    const auto sources = attributeValues(answer.response.body, "img", "src");
    require(sources.size() == 2 * sent.size(), "a gallery shows each address sent twice");
    for (std::size_t k = 0; k < sources.size(); ++k)
        requireWrittenValue(ValueKind::HtmlAttribute, sources[k], sent[k / 2]);
}

void checkAnswer(const Answer& answer, std::string_view raw, std::string_view written) {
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
        checkPicturesGallery(answer, raw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InProcessSite site;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    RequestStream stream(raw);
    const auto answer = site.answer(stream);
    if (answer)
        checkAnswer(*answer, raw, stream.response());
    return 0;
}
