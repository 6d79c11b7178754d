#include "DownloadImagesFeature.h"

#include "DownloadImagesCommand.h"
#include "MainWindow.h"
#include "platform/webengine/BrowserPane.h"
#include "ui/downloads/PickFolder.h"

namespace brisklet::ui {
namespace {

// The preview pane as the download reads it.
class PreviewPaneDocument final : public PaneDocument {
public:
    explicit PreviewPaneDocument(MainWindow& window) : m_window(window) {}

    bool isLoaded() const override { return m_window.previewPane().readyState() == 4; }
    PaneContent content() const override { return m_window.shownContent(); }
    void readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) override {
        m_window.previewPane().readSnapshot(std::move(done));
    }

private:
    MainWindow& m_window;
};

} // namespace

Status downloadImages(MainWindow& window) {
    // One command per window, made on the first click; it lives as the window's child.
    auto* command = window.findChild<DownloadImagesCommand*>(QString(), Qt::FindDirectChildrenOnly);
    if (command == nullptr)
        command = new DownloadImagesCommand(
            std::make_unique<PreviewPaneDocument>(window),
            [&window](const QString& title) { return pickFolder(&window, title); },
            window.messages(), [&window] { return window.windowTitle().toStdString(); }, &window);
    command->run();
    return success();
}

} // namespace brisklet::ui
