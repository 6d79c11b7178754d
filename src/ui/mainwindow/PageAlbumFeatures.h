#pragma once

#include "common/Result.h"
#include "pages/BrowserTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace brisklet {
struct AppState;
class MessageService;
} // namespace brisklet

namespace brisklet::ui {

class PreviewWindow;

// The page names of the pages open in the user's browser, in the browser's order. Without
// `reportNoBrowser` an absent browser gives none without a word.
std::vector<std::string> listBrowserPages(PreviewWindow& window, bool reportNoBrowser);

// The album of the page named `pageName` in the page list, shown in the preview pane. Once the
// browser has answered, `browserPage` holds the page of that name, if it is still open.
Status showPageAlbum(PreviewWindow& window, const std::string& pageName,
                     std::optional<BrowserTarget>& browserPage);

// Page view: the album of the page the browser extension read (pageSnapshot), shown in the
// preview pane as that of a page picked in the page list.
Status showPageSnapshotAlbum(PreviewWindow& window);

// The video gallery request of `browserPage`, written into the preview pane.
Status showVideoGallery(PreviewWindow& window, const std::optional<BrowserTarget>& browserPage);

// The album of the page at `address`, loaded out of sight, logged and shown in the preview
// pane.
Status showLinkedPageAlbum(PreviewWindow& window, const std::string& address);

// Page view: browserPage for pageUrl, before the window opens. When no browser answers, or no
// page of its shows pageUrl, the message tells both ways to the page's album.
void findBrowserPage(AppState& state, MessageService& messages);

} // namespace brisklet::ui
