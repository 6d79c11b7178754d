#pragma once

#include "RequestPage.h"
#include "common/Messages.h"
#include "startup/DocumentSnapshot.h"
#include "startup/DocumentSource.h"

#include <string>
#include <string_view>

namespace brisklet {
struct AppState;
}

namespace brisklet::requests {

inline constexpr std::string_view kYouTubePreviewImpossible =
    "Sorry,Youtube Preview cannot be created.";

// True when "youtube.com" occurs in the address after its first character (case-sensitive).
bool IsYouTubeUrl(std::string_view address);

// The video keys of the document's players joined by ",": the embed players when there is
// any, else the iframes; a YouTube address less its player prefix, options kept.
std::string videoList(const DocumentSnapshot& document);

// The request for the video gallery of the keys: no title, the keys in "websites".
RequestPage videoGalleryRequest(const std::string& videoList);

// The video gallery request of the page in gBrowserWindow into gGeneratedHtml. False, with a
// message, when there is no page or its document cannot be read.
bool CreateVideoGalleryRequest(AppState& state, DocumentSource& pages, MessageService& messages);

} // namespace brisklet::requests
