// The album and video gallery request pages: the documented one-line page around the values,
// each written where it stands so that it reads back; for plain values, the documented text.
#include "requests/RequestPage.h"
#include "requests/VideoGalleryRequest.h"
#include "support/ExpectedRequestPage.h"
#include "support/Input.h"
#include "support/PageValues.h"

#include <cstdint>

using namespace brisklet;
using namespace brisklet::fuzz;

namespace {

constexpr std::string_view kSite = "http://127.0.0.1:48152/Quillfen";

// A value holding a comma or starting with a double quote stands in double quotes, its own
// double quotes doubled.
std::string documentedItem(const std::string& value) {
    if (value.find(',') == std::string::npos && !value.starts_with('"'))
        return value;
    std::string quoted = "\"";
    for (const char c : value)
        quoted += c == '"' ? std::string(2, c) : std::string(1, c);
    return quoted + "\"";
}

// Each value appended to what the list holds so far: leading empty values add nothing.
std::string documentedList(const std::vector<std::string>& values) {
    std::string list;
    for (const auto& value : values)
        list = list.empty() ? documentedItem(value) : list + "," + documentedItem(value);
    return list;
}

std::string withoutEvery(std::string_view text, std::string_view prefix) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at).starts_with(prefix)) {
            at += prefix.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

// The keys of the embed players when there is any, else of the iframes: each YouTube address
// (the domain after its first character) less every occurrence of the player prefix.
std::string documentedVideoList(const DocumentSnapshot& document) {
    const bool embeds = !document.embedSources.empty();
    const std::string_view prefix =
        embeds ? "http://www.youtube.com/v/" : "http://www.youtube.com/embed/";
    std::vector<std::string> keys;
    for (const auto& source : embeds ? document.embedSources : document.iframeSources) {
        const auto domain = source.find("youtube.com");
        if (domain != std::string::npos && domain > 0)
            keys.push_back(withoutEvery(source, prefix));
    }
    return documentedList(keys);
}

std::string loadingPicture() {
    return kValue + "/Images/loading.gif";
}

void checkAlbumRequest(const std::string& albumName, const std::vector<std::string>& addresses,
                       const std::string& folder) {
    const std::string page = requests::writeRequestPage(
        requests::albumGalleryRequest(addresses, albumName), kSite, folder);
    const std::string documented =
        test::expectedRequestPage(kValue, std::string(kSite) + "/ImagesPage.php?title=" + kValue,
                                  {{"websites", kValue}}, loadingPicture());
    requireDocumentedPage(page, documented,
                          {{ValueKind::HtmlText, albumName},
                           {ValueKind::PercentEncodedAttr, albumName},
                           {ValueKind::HtmlAttribute, documentedList(addresses)},
                           {ValueKind::AddressPath, folder}});
}

void checkVideoRequest(const DocumentSnapshot& document, const std::string& folder) {
    const std::string page = requests::writeRequestPage(
        requests::videoGalleryRequest(requests::videoList(document)), kSite, folder);
    const std::string documented =
        test::expectedRequestPage("", std::string(kSite) + "/VideosPage.php?title=",
                                  {{"websites", kValue}, {"webTitles", ""}}, loadingPicture());
    requireDocumentedPage(page, documented,
                          {{ValueKind::HtmlAttribute, documentedVideoList(document)},
                           {ValueKind::AddressPath, folder}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string folder = input.ConsumeRandomLengthString(128);
    const std::string albumName = input.ConsumeRandomLengthString(128);
    const auto embedCount = input.ConsumeIntegralInRange<std::size_t>(0, 3);
    DocumentSnapshot document;
    document.embedSources = consumeStrings(input, embedCount, 256);
    const auto addresses = consumeStrings(input, 32, 256);
    document.iframeSources = addresses;

    checkAlbumRequest(albumName, addresses, folder);
    checkVideoRequest(document, folder);
    return 0;
}
