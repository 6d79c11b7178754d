#include "VideoGalleryRequest.h"

#include "common/Text.h"
#include "startup/AppState.h"
#include "startup/Main.h"

namespace brisklet::requests {
namespace {

constexpr std::string_view kEmbedPlayerPrefix = "http://www.youtube.com/v/";
constexpr std::string_view kIframePlayerPrefix = "http://www.youtube.com/embed/";

bool fail(MessageService& messages, std::string_view text) {
    messages.show({std::string(text), std::string(kApplicationTitle), MessageIcon::Exclamation});
    return false;
}

} // namespace

bool IsYouTubeUrl(std::string_view address) {
    const auto found = address.find("youtube.com");
    return found != std::string_view::npos && found > 0;
}

std::string videoList(const DocumentSnapshot& document) {
    const bool embeds = !document.embedSources.empty();
    const auto& sources = embeds ? document.embedSources : document.iframeSources;
    const std::string_view prefix = embeds ? kEmbedPlayerPrefix : kIframePlayerPrefix;
    std::vector<std::string> keys;
    for (const auto& source : sources) {
        if (IsYouTubeUrl(source))
            keys.push_back(replaceAll(source, prefix, ""));
    }
    return joinAddressList(keys);
}

RequestPage videoGalleryRequest(const std::string& videoList) {
    return RequestPage{"",
                       "/VideosPage.php?title=",
                       {HiddenField{"websites", videoList}, HiddenField{"webTitles", ""}}};
}

bool CreateVideoGalleryRequest(AppState& state, DocumentSource& pages, MessageService& messages) {
    if (!state.gBrowserWindow)
        return fail(messages, kYouTubePreviewImpossible);
    const auto document = pages.readDocument(*state.gBrowserWindow, PictureSizes::AsThePageGives);
    if (!document)
        return fail(messages, document.error().description);
    state.gGeneratedHtml = writeRequestPage(videoGalleryRequest(videoList(*document)),
                                            state.gWebSiteUrl, state.programFolder.string());
    return true;
}

} // namespace brisklet::requests
