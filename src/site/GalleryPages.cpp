/*
 * Builds the site's HTML pages as strings. Every page starts with pageStart, which inlines one
 * shared style sheet, and ends with kPageEnd; the gallery pages fill the middle with one card per
 * picture or video. Each value from a request is escaped for the place it lands, as text or as an
 * attribute. splitList turns a posted comma-separated field into the lists the page builders take,
 * reading quoted items through quotedItem.
 */
#include "GalleryPages.h"

#include "VideoPlayerAddress.h"
#include "common/HtmlEscape.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace brisklet::site {
namespace {

// content-visibility lets the browser skip laying out cards out of view, taking 150px as each
// one's height until then.
constexpr std::string_view kGalleryStyle = R"css(
body { margin: 0; font-family: "DejaVu Sans", Verdana, sans-serif; background: #fbf3fb;
       color: #3a2540; }
header { background: linear-gradient(120deg, #c2185b, #7b1fa2); color: white;
         padding: 18px 28px; }
header h1 { margin: 0; font-size: 24px; font-weight: 600; }
header p { margin: 4px 0 0; opacity: .85; font-size: 13px; }
main { padding: 20px 28px; }
.empty { padding: 40px; text-align: center; color: #7a6680; }
.picture { display: flex; gap: 18px; align-items: flex-start; background: white;
           border-radius: 10px; box-shadow: 0 2px 8px rgba(80, 20, 90, .12);
           margin: 0 0 20px; padding: 14px;
           content-visibility: auto; contain-intrinsic-size: auto 150px; }
.picture .thumb { width: 120px; height: 90px; object-fit: cover; border-radius: 6px;
                  background: #eee; flex: none; }
.picture .full { max-width: 100%; max-height: 520px; border-radius: 6px; background: #eee; }
.picture figcaption { font-size: 12px; color: #7a6680; margin-top: 6px; word-break: break-all; }
.video { background: white; border-radius: 10px; padding: 14px; margin: 0 0 20px;
         box-shadow: 0 2px 8px rgba(80, 20, 90, .12); }
.video iframe { width: 560px; max-width: 100%; height: 315px; border: 0; }
.video h2 { font-size: 15px; margin: 0 0 8px; }
)css";

std::string pageStart(std::string_view title, std::string_view heading, std::string_view note) {
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
    html += escapeHtmlText(title);
    html += "</title><style>";
    html += kGalleryStyle;
    html += "</style></head><body><header><h1>";
    html += escapeHtmlText(heading);
    html += "</h1><p>";
    html += escapeHtmlText(note);
    html += "</p></header><main>\n";
    return html;
}

constexpr std::string_view kPageEnd = "</main></body></html>\n";

// For example 1 gives "1 picture", while 0 and 3 give "0 pictures" and "3 pictures".
std::string countNote(std::size_t count, std::string_view one, std::string_view many) {
    return count == 1 ? std::string("1 ") + std::string(one)
                      : std::to_string(count) + " " + std::string(many);
}

// Both images use the same address escaped for an attribute, and the caption shows it escaped as
// text; number 3 gets the id picture-3 and the alt texts Thumbnail 3 and Picture 3.
std::string pictureCard(std::size_t number, const std::string& address) {
    const std::string src = escapeHtmlAttribute(address);
    const std::string anchor = "picture-" + std::to_string(number);
    return "<figure class=\"picture\" id=\"" + anchor +
           "\"><img class=\"thumb\" loading=\"lazy\" src=\"" + src + "\" alt=\"Thumbnail " +
           std::to_string(number) + "\"><div><img class=\"full\" loading=\"lazy\" src=\"" + src +
           "\" alt=\"Picture " + std::to_string(number) + "\"><figcaption>" +
           escapeHtmlText(address) + "</figcaption></div></figure>\n";
}

std::string videoCard(std::size_t number, const std::string& key, std::string_view title) {
    // An empty title falls back to a numbered caption, such as "Video 2" for the second key.
    const std::string caption =
        title.empty() ? "Video " + std::to_string(number) : std::string(title);
    const auto player = videoPlayerAddress(key);
    std::string card = "<section class=\"video\"><h2>" + escapeHtmlText(caption) + "</h2>";
    // A key that videoPlayerAddress cannot turn into a player gets a note naming the key instead
    // of an iframe.
    if (player)
        card += "<iframe src=\"" + escapeHtmlAttribute(*player) + "\" title=\"" +
                escapeHtmlAttribute(caption) +
                "\" allow=\"encrypted-media; picture-in-picture\" allowfullscreen></iframe>";
    else
        card += "<p class=\"empty\">No video player for " + escapeHtmlText(key) + "</p>";
    return card + "</section>\n";
}

// The item at `start` when it is one in double quotes ("a,b" and "say ""hi""" style) closed
// right before a comma or the end: its value and where it ends.
std::optional<std::pair<std::string, std::size_t>> quotedItem(std::string_view list,
                                                              std::size_t start) {
    // Only an item that opens with a double quote at start is read this way; anything else is left
    // to the plain comma split.
    if (start >= list.size() || list[start] != '"')
        return std::nullopt;
    std::string value;
    for (std::size_t at = start + 1; at < list.size(); ++at) {
        if (list[at] != '"') {
            value += list[at];
        } else if (at + 1 < list.size() && list[at + 1] == '"') {
            value += '"';
            ++at;
        } else if (at + 1 == list.size() || list[at + 1] == ',') {
            // The returned end is the comma's index or the list's size; for "a,b",c from 0 it is 5
            // and the value is a,b.
            return std::pair{std::move(value), at + 1};
        } else {
            // A closing quote followed by anything but a comma, as in "a"b,c, or a quote never
            // closed, makes the item a plain one, quotes included.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> splitList(std::string_view list, bool keepEmpty) {
    std::vector<std::string> items;
    // An empty list gives no items even with keepEmpty, not one empty item.
    if (list.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        auto quoted = quotedItem(list, start);
        // find gives npos when no comma is left, and min turns that into the list's size.
        const std::size_t end =
            quoted ? quoted->second : std::min(list.find(',', start), list.size());
        std::string item =
            quoted ? std::move(quoted->first) : std::string(list.substr(start, end - start));
        if (keepEmpty || !item.empty())
            items.push_back(std::move(item));
        // A trailing comma still yields one more item: "a," ends its first item at 1, so the loop
        // reads the empty item at 2 before stopping.
        if (end == list.size())
            break;
        start = end + 1;
    }
    return items;
}

std::string picturesGalleryPage(std::string_view title, const std::vector<std::string>& addresses) {
    const std::string heading = title.empty() ? "Picture gallery" : std::string(title);
    std::string html =
        pageStart(heading, heading, countNote(addresses.size(), "picture", "pictures"));
    if (addresses.empty())
        html += "<p class=\"empty\">This album holds no pictures yet.</p>\n";
    for (std::size_t i = 0; i < addresses.size(); ++i)
        html += pictureCard(i + 1, addresses[i]);
    return html + std::string(kPageEnd);
}

std::string videosGalleryPage(std::string_view title, const std::vector<std::string>& keys,
                              const std::vector<std::string>& titles) {
    const std::string heading = title.empty() ? "Video gallery" : std::string(title);
    std::string html = pageStart(heading, heading, countNote(keys.size(), "video", "videos"));
    if (keys.empty())
        html += "<p class=\"empty\">The page holds no videos.</p>\n";
    // Titles match keys by position; a key past the end of titles gets an empty title, and so a
    // numbered caption.
    for (std::size_t i = 0; i < keys.size(); ++i)
        html += videoCard(i + 1, keys[i], i < titles.size() ? titles[i] : std::string_view());
    return html + std::string(kPageEnd);
}

std::string badRequestPage(std::string_view reason) {
    return pageStart("Bad request", "Bad request", reason) +
           "<p class=\"empty\">This page answers the gallery requests that Brisklet sends.</p>" +
           std::string(kPageEnd);
}

} // namespace brisklet::site
