/*
 * Registers the site's pages on a cpp-httplib server and answers each with HTML through answer,
 * which also sets the security and content-type headers. Before routing, bodyRefusal checks the
 * stated body length, so a request that lacks one, uses Transfer-Encoding or is over the bound is
 * answered unread; the same check answers an Expect: 100-continue request. A gallery page takes
 * its fields from the address and, for a posted form, from a body read by postedFields under the
 * same bound.
 */
#include "SiteRoutes.h"

#include "GalleryPages.h"

#include <charconv>
#include <httplib.h>
#include <optional>

namespace brisklet::site {
namespace {

using Fields = httplib::Params;

constexpr const char* kHtml = "text/html; charset=utf-8";

void answer(httplib::Response& response, int status, std::string html) {
    response.status = status;
    // The site's pages run no script of their own, so nothing in a value can start one.
    response.set_header("Content-Security-Policy", "script-src 'none'; object-src 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Type", kHtml);
    response.body = std::move(html);
}

struct Refusal {
    int status;
    std::string reason;
};

bool carriesABody(const httplib::Request& request) {
    // These methods count as carrying a body even with neither length header, so such a request
    // without Content-Length is refused with 411.
    return request.method == "POST" || request.method == "PUT" || request.method == "PATCH" ||
           request.has_header("Transfer-Encoding") || request.has_header("Content-Length");
}

// Why a request's body is not read at all: a length it does not state, cannot state, or that
// is over the bound.
std::optional<Refusal> bodyRefusal(const httplib::Request& request, std::size_t bound) {
    if (!carriesABody(request))
        return std::nullopt;
    // Transfer-Encoding draws 411 even when Content-Length is sent as well.
    if (request.has_header("Transfer-Encoding") || !request.has_header("Content-Length"))
        return Refusal{411, "A request to this site must state the length of its body."};
    const std::string length = request.get_header_value("Content-Length");
    std::size_t bytes = 0;
    const auto read = std::from_chars(length.data(), length.data() + length.size(), bytes);
    // from_chars rejects an empty value, a sign and a number too large for size_t, and trailing
    // text such as "12abc" leaves ptr short of the end; each draws 400.
    if (read.ec != std::errc() || read.ptr != length.data() + length.size())
        return Refusal{400, "The length of the request body cannot be read."};
    // With a bound of 1000, a length of 1000 passes and 1001 draws 413.
    if (bytes > bound)
        return Refusal{413, "A request to this site may hold at most " + std::to_string(bound) +
                                " bytes."};
    return std::nullopt;
}

// The one value of a field; none when it is missing or sent twice.
const std::string* singleValue(const Fields& fields, const char* name) {
    // Params is a multimap, so a field sent twice, in the address, the body or one of each, counts
    // 2 and is refused.
    if (fields.count(name) != 1)
        return nullptr;
    return &fields.find(name)->second;
}

void answerPictures(const Fields& fields, httplib::Response& response) {
    const std::string* title = singleValue(fields, "title");
    const std::string* websites = singleValue(fields, "websites");
    if (title == nullptr || websites == nullptr)
        return answer(response, 400,
                      badRequestPage("A picture gallery needs one title and one websites field."));
    answer(response, 200, picturesGalleryPage(*title, splitList(*websites, false)));
}

void answerVideos(const Fields& fields, httplib::Response& response) {
    const std::string* title = singleValue(fields, "title");
    const std::string* websites = singleValue(fields, "websites");
    const std::string* webTitles = singleValue(fields, "webTitles");
    if (title == nullptr || websites == nullptr || webTitles == nullptr)
        return answer(
            response, 400,
            badRequestPage("A video gallery needs one title, websites and webTitles field."));
    // Titles keep empty items, so an empty title holds its place in the list; keys drop them.
    answer(response, 200,
           videosGalleryPage(*title, splitList(*websites, false), splitList(*webTitles, true)));
}

// The fields of the address and of the posted form. The body is read here, not by the
// library, which refuses forms over 8 KB.
std::optional<Fields> postedFields(const httplib::Request& request,
                                   const httplib::ContentReader& readBody, std::size_t bound) {
    Fields fields = request.params;
    // find returning 0 means the Content-Type starts with the form type, so a charset may follow;
    // any other body is not read and only the address fields count.
    if (request.get_header_value("Content-Type").find("application/x-www-form-urlencoded") != 0)
        return fields;
    std::string body;
    // Returning false stops the reader once the body would pass the bound; whole is then false and
    // the 400 page follows.
    const bool whole = readBody([&body, bound](const char* data, std::size_t size) {
        if (body.size() + size > bound)
            return false;
        body.append(data, size);
        return true;
    });
    if (!whole)
        return std::nullopt;
    // Body fields are added beside the address fields, not put in their place.
    httplib::detail::parse_query_text(body, fields);
    return fields;
}

using Answer = void (*)(const Fields&, httplib::Response&);

// A gallery page answers its posted form; opened without one it gets the 400 page, not a
// bare 404.
void galleryPage(httplib::Server& server, const char* pattern, Answer answerFields,
                 std::size_t bound) {
    server.Post(pattern, [answerFields, bound](const httplib::Request& request,
                                               httplib::Response& response,
                                               const httplib::ContentReader& readBody) {
        const auto fields = postedFields(request, readBody, bound);
        if (!fields)
            return answer(response, 400, badRequestPage("The request did not arrive whole."));
        answerFields(*fields, response);
    });
    server.Get(pattern,
               [answerFields](const httplib::Request& request, httplib::Response& response) {
                   answerFields(request.params, response);
               });
}

void fixedPage(httplib::Server& server, const char* pattern, std::string_view html) {
    server.Get(pattern, [html](const httplib::Request&, httplib::Response& response) {
        answer(response, 200, std::string(html));
    });
}

} // namespace

void route(httplib::Server& server, std::size_t bodyBound) {
    const auto refuseBody = [bodyBound](const httplib::Request& request,
                                        httplib::Response& response) {
        const auto refusal = bodyRefusal(request, bodyBound);
        if (refusal)
            answer(response, refusal->status, badRequestPage(refusal->reason));
        return refusal.has_value();
    };
    server.set_pre_routing_handler([refuseBody](const auto& request, auto& response) {
        // Handled ends the request with the refusal answer before any route sees it.
        return refuseBody(request, response) ? httplib::Server::HandlerResponse::Handled
                                             : httplib::Server::HandlerResponse::Unhandled;
    });
    // A client that waits for leave to send its body is refused at once as well.
    server.set_expect_100_continue_handler([refuseBody](const auto& request, auto& response) {
        // Any status other than 100 is sent in its place, so the client learns of the refusal
        // before sending the body.
        return refuseBody(request, response) ? response.status : 100;
    });
    // Patterns are regular expressions, so each dot is escaped to match only a dot.
    fixedPage(server, R"(/Quillfen Winner Small\.html)", startPage());
    fixedPage(server, R"(/Orvetta\.html)", tutorialPage());
    galleryPage(server, R"(/Quillfen/ImagesPage\.php)", answerPictures, bodyBound);
    galleryPage(server, R"(/Quillfen/VideosPage\.php)", answerVideos, bodyBound);
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Only 404 answers get the site's page; other errors keep what the library set.
        if (response.status == 404)
            answer(response, 404, badRequestPage("There is no page at this address."));
    });
}

} // namespace brisklet::site
