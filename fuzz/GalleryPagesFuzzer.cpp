// The built-in site's gallery pages: each address is two pictures, each video key one player,
// every value reads back from its place and none opens an element.
#include "site/GalleryPages.h"
#include "support/HtmlScan.h"
#include "support/Input.h"
#include "support/PageValues.h"
#include "support/Properties.h"

#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

constexpr std::string_view kPlayer = "https://www.youtube.com/embed/";

void requireGalleryMarkup(std::string_view page, std::string_view heading) {
    requireOnlyElements(page,
                        {"html", "head", "meta", "title", "style", "body", "header", "h1", "p",
                         "main", "figure", "img", "div", "figcaption", "section", "h2", "iframe"});
    const auto titles = elementTexts(page, "title");
    require(titles.size() == 1, "the page has one title");
    requireWrittenValue(ValueKind::HtmlText, titles.front(), heading);
}

// The items between commas, empty ones included.
std::vector<std::string> commaItems(std::string_view list) {
    std::vector<std::string> items;
    for (std::size_t start = 0;;) {
        const auto comma = list.find(',', start);
        items.emplace_back(list.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

std::vector<std::string> nonEmpty(const std::vector<std::string>& items) {
    std::vector<std::string> kept;
    for (const auto& item : items)
        if (!item.empty())
            kept.push_back(item);
    return kept;
}

void checkSplit(std::string_view list) {
    const auto all = list.empty() ? std::vector<std::string>() : commaItems(list);
    require(site::splitList(list, true) == all, "a list splits at every comma");
    require(site::splitList(list, false) == nonEmpty(all), "empty items can be dropped");
}

void checkPictures(const std::string& title, const std::string& websites) {
    const auto addresses = nonEmpty(commaItems(websites));
    const std::string page = site::picturesGalleryPage(title, site::splitList(websites, false));
    requireGalleryMarkup(page, title.empty() ? "Picture gallery" : title);
    const auto sources = attributeValues(page, "img", "src");
    require(sources.size() == 2 * addresses.size(), "each address is exactly two pictures");
    for (std::size_t k = 0; k < sources.size(); ++k)
        requireWrittenValue(ValueKind::HtmlAttribute, sources[k], addresses[k / 2]);
}

void checkVideos(const std::string& title, const std::string& websites,
                 const std::string& webTitles) {
    const auto keys = nonEmpty(commaItems(websites));
    const auto titles = webTitles.empty() ? std::vector<std::string>() : commaItems(webTitles);
    const std::string page = site::videosGalleryPage(title, site::splitList(websites, false),
                                                     site::splitList(webTitles, true));
    requireGalleryMarkup(page, title.empty() ? "Video gallery" : title);
    const auto players = attributeValues(page, "iframe", "src");
    const auto captions = elementTexts(page, "h2");
    require(players.size() == keys.size() && captions.size() == keys.size(),
            "each key is one captioned player");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        require(players[k].starts_with(kPlayer), "a player is the video site's");
        requireWrittenValue(ValueKind::PercentEncodedAttr, players[k].substr(kPlayer.size()),
                            keys[k]);
        const bool titled = k < titles.size() && !titles[k].empty();
        requireWrittenValue(ValueKind::HtmlText, captions[k],
                            titled ? titles[k] : "Video " + std::to_string(k + 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string title = input.ConsumeRandomLengthString(128);
    const std::string webTitles = input.ConsumeRandomLengthString(256);
    const std::string websites = input.ConsumeRemainingBytesAsString();

    checkSplit(websites);
    checkPictures(title, websites);
    checkVideos(title, websites, webTitles);
    const std::string bad = site::badRequestPage(title);
    requireGalleryMarkup(bad, "Bad request");
    return 0;
}
