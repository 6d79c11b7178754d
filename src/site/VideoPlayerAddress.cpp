/*
 * Turns a video key into a YouTube embed address. videoPlayerAddress sends a full or
 * scheme-relative address to fromAddress and anything else to fromIdAndOptions. fromAddress
 * accepts only youtube.com hosts with an ID path or a watch page, whose v field fromWatchQuery
 * moves to the front. Every path ends in fromIdAndOptions, which checks the ID characters and
 * rebuilds the options as a percent-encoded query.
 */
#include "VideoPlayerAddress.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace brisklet::site {
namespace {

constexpr std::string_view kPlayer = "https://www.youtube.com/embed/";
// The paths under which a YouTube address names one video by its ID.
constexpr std::array<std::string_view, 5> kVideoPaths = {"/embed/", "/v/", "/e/", "/shorts/",
                                                         "/live/"};

bool isIdCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

bool isQueryCharacter(unsigned char c) {
    return std::isalnum(c) || std::string_view("-._~!$&'()*+,;=:@/?%").find(static_cast<char>(c)) !=
                                  std::string_view::npos;
}

// Player options as the query of the player address: up to a fragment, with what a query
// cannot hold percent-encoded.
std::string playerQuery(std::string_view options) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string query;
    // Everything from a '#' on is dropped; a byte outside the allowed set, such as a space,
    // becomes %20.
    for (const char c : options.substr(0, options.find('#'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (isQueryCharacter(byte)) {
            query += c;
            continue;
        }
        query += '%';
        query += kHex[byte >> 4];
        query += kHex[byte & 0x0F];
    }
    return query;
}

// An ID, then nothing, a fragment, or options after "?" or "&".
std::optional<std::string> fromIdAndOptions(std::string_view key) {
    const auto idEnd = std::find_if_not(key.begin(), key.end(), isIdCharacter) - key.begin();
    const std::string_view id = key.substr(0, idEnd);
    const std::string_view rest = key.substr(idEnd);
    // The ID must be followed by nothing or by ?, & or #; "abc 1" is refused at the space.
    if (id.empty() ||
        (!rest.empty() && std::string_view("?&#").find(rest[0]) == std::string_view::npos))
        return std::nullopt;
    const std::string query = rest.empty() || rest[0] == '#' ? "" : playerQuery(rest.substr(1));
    // "abc123&hl=en" gives the player address with ?hl=en after abc123, while "abc123?" gets no
    // "?" at all, since its query is empty.
    return std::string(kPlayer) + std::string(id) + (query.empty() ? "" : "?" + query);
}

bool isYouTubeHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host == "youtube.com" || host.ends_with(".youtube.com");
}

// A watch page: the ID is its "v" field, the other fields are the options.
std::optional<std::string> fromWatchQuery(std::string_view query) {
    query = query.substr(0, query.find('#'));
    std::string_view id;
    std::string options;
    while (!query.empty()) {
        const std::string_view field = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), field.size() + 1));
        // The first v field is the ID and a later one is kept among the options; empty fields from
        // "&&" are dropped.
        if (field.starts_with("v=") && id.empty())
            id = field.substr(2);
        else if (!field.empty())
            options += (options.empty() ? "" : "&") + std::string(field);
    }
    if (id.empty())
        return std::nullopt;
    // For "v=abc&t=5#x" this passes "abc?t=5" on.
    return fromIdAndOptions(std::string(id) + (options.empty() ? "" : "?" + options));
}

std::optional<std::string> fromAddress(std::string_view address) {
    const auto schemeEnd = address.find("//");
    // Only reached when "//" was found, so schemeEnd is a real index here.
    const std::string_view afterScheme = address.substr(schemeEnd + 2);
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    // With no '@', rfind gives npos and npos + 1 wraps to 0, keeping the whole authority; user
    // info and then a port are cut off the host.
    std::string_view host = authority.substr(authority.rfind('@') + 1);
    host = host.substr(0, host.find(':'));
    if (!isYouTubeHost(std::string(host)))
        return std::nullopt;
    const std::string_view rest = afterScheme.substr(authority.size());
    for (const std::string_view path : kVideoPaths) {
        if (rest.starts_with(path))
            return fromIdAndOptions(rest.substr(path.size()));
    }
    constexpr std::string_view watch = "/watch?";
    if (rest.starts_with(watch))
        return fromWatchQuery(rest.substr(watch.size()));
    return std::nullopt;
}

} // namespace

std::optional<std::string> videoPlayerAddress(std::string_view key) {
    const auto schemeEnd = key.find("//");
    const bool isAddress = schemeEnd == 0 || (schemeEnd != std::string_view::npos &&
                                              schemeEnd > 0 && key[schemeEnd - 1] == ':');
    return isAddress ? fromAddress(key) : fromIdAndOptions(key);
}

} // namespace brisklet::site
