/*
 * Builds the video gallery request page from a browser page: the page's document is read, the
 * YouTube addresses of its players become the list posted in the websites field, and failures end
 * in one warning instead of a page.
 */
#include "VideoGalleryRequest.h"

#include "common/Text.h"

namespace brisklet::requests {
namespace {

constexpr std::string_view kEmbedPlayerPrefix = "http://www.youtube.com/v/";
constexpr std::string_view kIframePlayerPrefix = "http://www.youtube.com/embed/";

} // namespace

bool isYouTubeAddress(std::string_view address) {
    const auto found = address.find("youtube.com");
    // Requiring found > 0 means an address that begins with youtube.com does not count.
    return found != std::string_view::npos && found > 0;
}

std::string videoList(const DocumentSnapshot& document) {
    // When the document has any embed sources the iframes are ignored, even if none of the embeds
    // is a YouTube address.
    const bool embeds = !document.embedSources.empty();
    const auto& sources = embeds ? document.embedSources : document.iframeSources;
    const std::string_view prefix = embeds ? kEmbedPlayerPrefix : kIframePlayerPrefix;
    std::vector<std::string> keys;
    for (const auto& source : sources) {
        if (isYouTubeAddress(source))
            keys.push_back(replaceAll(source, prefix, ""));
    }
    return joinAddressList(keys);
}

RequestPage videoGalleryRequest(const std::string& videoList) {
    return RequestPage{"",
                       "/VideosPage.php?title=",
                       {HiddenField{"websites", videoList}, HiddenField{"webTitles", ""}}};
}

std::optional<std::string> videoGalleryRequestPage(const std::optional<BrowserTarget>& page,
                                                   DocumentSource& pages,
                                                   std::string_view webSiteUrl,
                                                   std::string_view programFolder,
                                                   MessageService& messages) {
    if (!page) {
        messages.show(applicationWarning(std::string(kYouTubePreviewImpossible)));
        return std::nullopt;
    }
    const auto document = pages.readDocument(*page, PictureSizes::AsThePageGives);
    if (!document) {
        messages.show(applicationWarning(document.error().description));
        return std::nullopt;
    }
    return writeRequestPage(videoGalleryRequest(videoList(*document)), webSiteUrl, programFolder);
}

} // namespace brisklet::requests
