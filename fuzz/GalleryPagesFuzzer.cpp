// The built-in site's gallery pages: each address is two pictures, each video key one player,
// every value reads back from its place and none opens an element.
#include "requests/RequestPage.h"
#include "site/GalleryPages.h"
#include "support/AddressList.h"
#include "support/Decoding.h"
#include "support/HtmlScan.h"
#include "support/Input.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

// Every player address must start with this. A bare ID's player must be exactly this followed by
// the key.
constexpr std::string_view kPlayer = "https://www.youtube.com/embed/";

// Every gallery page, the bad-request one included, uses only these elements. Its single title
// holds the heading escaped as HTML text.
void requireGalleryMarkup(std::string_view page, std::string_view heading) {
    requireOnlyElements(page,
                        {"html", "head", "meta", "title", "style", "body", "header", "h1", "p",
                         "main", "figure", "img", "div", "figcaption", "section", "h2", "iframe"});
    const auto titles = elementTexts(page, "title");
    require(titles.size() == 1, "the page has one title");
    requireWrittenValue(ValueKind::HtmlText, titles.front(), heading);
}

// `splitList` with `true` keeps empty items and with `false` drops them. Both are compared with
// the reference split of the same list.
void checkSplit(std::string_view list) {
    const auto all = addressListItems(list);
    require(site::splitList(list, true) == all, "a list splits into its items");
    require(site::splitList(list, false) == nonEmpty(all), "empty items can be dropped");
}

// Whatever the addresses hold, the list the request pages write reads back as them.
void checkListRoundTrip(const std::vector<std::string>& addresses) {
    // Splitting drops empty items, so the list reads back as only the non-empty addresses.
    const std::string list = requests::joinAddressList(addresses);
    require(site::splitList(list, false) == nonEmpty(addresses), "a written list reads back");
}

// Decodes an attribute's entities. A value that does not decode fails the run.
std::string decodedHtmlAttribute(std::string_view written) {
    const auto value = decodeHtml(written);
    require(value.has_value(), "an attribute value reads back");
    return *value;
}

// Each search restarts one past the last match, so overlaps count: "aa" occurs 3 times in "aaaa".
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool isVideoId(std::string_view key) {
    // The cast to unsigned char keeps bytes above 127 valid input for `isalnum`.
    return !key.empty() && std::ranges::all_of(key, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// A player address is the video site's embedded player of one ID, with at most a query.
void requirePlayerAddress(std::string_view written) {
    const auto player = decodedHtmlAttribute(written);
    require(player.starts_with(kPlayer), "a player is the video site's");
    const std::string_view rest = std::string_view(player).substr(kPlayer.size());
    // The ID runs up to the first "?". Anything after it is the player's options.
    const std::string_view id = rest.substr(0, rest.find('?'));
    require(isVideoId(id), "a player names one video ID");
    require(rest.find_first_of("#\"<> \t\r\n") == std::string_view::npos,
            "a player's options hold no fragment, quote, tag or space");
}

// The page gets the list with empty items dropped, and an empty title falls back to "Picture
// gallery".
void checkPictures(const std::string& title, const std::string& websites) {
    const auto addresses = nonEmpty(addressListItems(websites));
    const std::string page = site::picturesGalleryPage(title, site::splitList(websites, false));
    requireGalleryMarkup(page, title.empty() ? "Picture gallery" : title);
    const auto sources = attributeValues(page, "img", "src");
    require(sources.size() == 2 * addresses.size(), "each address is exactly two pictures");
    for (std::size_t k = 0; k < sources.size(); ++k)
        requireWrittenValue(ValueKind::HtmlAttribute, sources[k], addresses[k / 2]);
}

// Each key is one captioned section: a player, or a note that it names no video. A key that is
// a bare video ID always gets its player.
void checkVideos(const std::string& title, const std::string& websites,
                 const std::string& webTitles) {
    const auto keys = nonEmpty(addressListItems(websites));
    // Titles keep their empty items so that title k lines up with key k.
    const auto titles = addressListItems(webTitles);
    const std::string page = site::videosGalleryPage(title, site::splitList(websites, false),
                                                     site::splitList(webTitles, true));
    requireGalleryMarkup(page, title.empty() ? "Video gallery" : title);
    const auto players = attributeValues(page, "iframe", "src");
    const auto captions = elementTexts(page, "h2");
    // Notes are counted by their fixed opening markup.
    const std::size_t withoutPlayer = occurrences(page, "<p class=\"empty\">No video player for ");
    require(captions.size() == keys.size() && players.size() + withoutPlayer == keys.size(),
            "each key is one captioned player or a note");
    for (const auto& player : players)
        requirePlayerAddress(player);
    std::size_t player = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // The caption is title k when present and non-empty, else "Video k+1": an untitled third
        // key reads "Video 3".
        const bool titled = k < titles.size() && !titles[k].empty();
        requireWrittenValue(ValueKind::HtmlText, captions[k],
                            titled ? titles[k] : "Video " + std::to_string(k + 1));
        if (!isVideoId(keys[k]))
            continue;
        // Keys before it that got no player are skipped over in order.
        while (player < players.size() &&
               decodedHtmlAttribute(players[player]) != std::string(kPlayer) + keys[k])
            ++player;
        // Running out of players means a bare ID was given none.
        require(player < players.size(), "a bare video ID gets its player");
        ++player;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input splits into a title of at most 128 bytes, a titles list of at most 256 bytes, and
    // the rest as the addresses list.
    FuzzedDataProvider input(data, size);
    const std::string title = input.ConsumeRandomLengthString(128);
    const std::string webTitles = input.ConsumeRandomLengthString(256);
    const std::string websites = input.ConsumeRemainingBytesAsString();

    checkSplit(websites);
    // The titles' items double as arbitrary addresses for the round trip.
    checkListRoundTrip(addressListItems(webTitles));
    checkPictures(title, websites);
    checkVideos(title, websites, webTitles);
    // The bad-request page's heading is fixed, whatever title it is given.
    const std::string bad = site::badRequestPage(title);
    requireGalleryMarkup(bad, "Bad request");
    return 0;
}
