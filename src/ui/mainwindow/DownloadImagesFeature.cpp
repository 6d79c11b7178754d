#include "DownloadImagesFeature.h"

#include "DownloadImagesCommand.h"
#include "PreviewWindow.h"
#include "ui/downloads/PickFolder.h"

#include <QWidget>

namespace brisklet::ui {

Status downloadImages(PreviewWindow& window) {
    // One command per window, made on the first click; it lives as the window's child.
    QWidget& parent = window.widget();
    auto* command = parent.findChild<DownloadImagesCommand*>(QString(), Qt::FindDirectChildrenOnly);
    if (command == nullptr)
        command = new DownloadImagesCommand(
            window.shownPage(),
            [&parent](const QString& title) { return pickFolder(&parent, title); },
            window.messages(), [&parent] { return parent.windowTitle().toStdString(); }, &parent);
    command->run();
    return success();
}

} // namespace brisklet::ui
