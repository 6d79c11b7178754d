#include "DownloadImagesFeature.h"

#include "DownloadImagesCommand.h"
#include "MainWindow.h"
#include "platform/gui/PickFolder.h"
#include "platform/webengine/BrowserPane.h"

namespace brisklet::ui {
namespace {

// The preview pane as the download reads it.
class PreviewPaneDocument final : public PaneDocument {
public:
    explicit PreviewPaneDocument(webengine::BrowserPane& pane) : m_pane(pane) {}

    bool isLoaded() const override { return m_pane.readyState() == 4; }
    void readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) override {
        m_pane.readSnapshot(std::move(done));
    }

private:
    webengine::BrowserPane& m_pane;
};

} // namespace

Status downloadImages(MainWindow& window) {
    // One command per window, made on the first click; it lives as the window's child.
    auto* command = window.findChild<DownloadImagesCommand*>(QString(), Qt::FindDirectChildrenOnly);
    if (command == nullptr)
        command = new DownloadImagesCommand(
            std::make_unique<PreviewPaneDocument>(window.previewPane()),
            [&window](const QString& title) { return pickFolder(&window, title); },
            window.messages(), [&window] { return window.windowTitle().toStdString(); }, &window);
    command->run();
    return success();
}

} // namespace brisklet::ui
