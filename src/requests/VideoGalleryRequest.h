#pragma once

#include "RequestPage.h"
#include "common/Messages.h"
#include "pages/BrowserTarget.h"
#include "pages/DocumentSnapshot.h"
#include "pages/DocumentSource.h"

#include <optional>
#include <string>
#include <string_view>

namespace brisklet::requests {

inline constexpr std::string_view kYouTubePreviewImpossible =
    "Sorry,Youtube Preview cannot be created.";

// True when "youtube.com" occurs in the address after its first character (case-sensitive).
bool isYouTubeAddress(std::string_view address);

// The video keys of the document's players joined by ",": the embed players when there is
// any, else the iframes; a YouTube address less its player prefix, options kept.
std::string videoList(const DocumentSnapshot& document);

// The request for the video gallery of the keys: no title, the keys in "websites".
RequestPage videoGalleryRequest(const std::string& videoList);

// The video gallery request page of a page open in the user's browser. Nothing, after one
// message, when there is no page or its document cannot be read.
std::optional<std::string> videoGalleryRequestPage(const std::optional<BrowserTarget>& page,
                                                   DocumentSource& pages,
                                                   std::string_view webSiteUrl,
                                                   std::string_view programFolder,
                                                   MessageService& messages);

} // namespace brisklet::requests
