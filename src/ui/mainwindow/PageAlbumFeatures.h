#pragma once

#include "common/Result.h"

namespace brisklet {
struct AppState;
class MessageService;
} // namespace brisklet

namespace brisklet::ui {

class MainWindow;

// The page list: the pages open in the user's browser, by page name, in the browser's order.
// Without `reportNoBrowser` an absent browser leaves the list empty without a word.
Status fillPageList(MainWindow& window, bool reportNoBrowser);

// The album of the page picked in the page list, shown in the preview pane.
Status showPageAlbum(MainWindow& window);

// Page view: the album of the page the browser extension read (pageSnapshot), shown in the
// preview pane as that of a page picked in the page list.
Status showPageSnapshotAlbum(MainWindow& window);

// The video gallery request of the page picked last, written into the preview pane.
Status showVideoGallery(MainWindow& window);

// The album of pageUrl, loaded in the page loader pane, logged and shown in the preview pane.
Status showLinkedPageAlbum(MainWindow& window);

// Page view: browserPage for pageUrl, before the window opens. When no browser answers, or no
// page of its shows pageUrl, the message tells both ways to the page's album.
void findBrowserPage(AppState& state, MessageService& messages);

} // namespace brisklet::ui
