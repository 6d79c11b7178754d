/*
 * Shows the album manager as a direct child of the preview window's widget: it is made on the
 * first call, found again on later calls, then raised and activated.
 */
#include "AlbumManagerFeature.h"

#include "PreviewWindow.h"
#include "ui/albummanager/AlbumManagerWindow.h"

namespace brisklet::ui {

Status manageAlbums(PreviewWindow& window) {
    QWidget& parent = window.widget();
    // Searching only direct children finds the manager made by an earlier call, so each window has
    // at most one.
    auto* manager = parent.findChild<AlbumManagerWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (manager == nullptr) {
        AlbumManagerHooks hooks = AlbumManagerHooks::desktop();
        // The hook holds the window by reference; the manager is a child of the window's widget.
        hooks.playSlideShow = [&window](const std::vector<std::string>& addresses) {
            window.playSlideShow(addresses);
        };
        manager =
            new AlbumManagerWindow(window.state(), window.messages(), std::move(hooks), &parent);
    } else if (!manager->isVisible()) {
        // A hidden manager is refreshed before it shows again; a visible one is only raised.
        manager->refresh();
    }
    manager->show();
    manager->raise();
    manager->activateWindow();
    return success();
}

} // namespace brisklet::ui
