#include "AlbumManagerFeature.h"

#include "MainWindow.h"
#include "ui/albummanager/AlbumManagerWindow.h"

namespace brisklet::ui {

Status manageAlbums(MainWindow& window) {
    auto* manager = window.findChild<AlbumManagerWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (manager == nullptr) {
        AlbumManagerHooks hooks = AlbumManagerHooks::desktop();
        hooks.playSlideShow = [&window](const std::vector<std::string>& addresses) {
            window.playSlideShowOf(addresses);
        };
        manager =
            new AlbumManagerWindow(window.state(), window.messages(), std::move(hooks), &window);
    } else if (!manager->isVisible()) {
        manager->refresh();
    }
    manager->show();
    manager->raise();
    manager->activateWindow();
    return success();
}

} // namespace brisklet::ui
