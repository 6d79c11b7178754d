#include "PageAlbumFeatures.h"

#include "MainWindow.h"
#include "album/ImagePreview.h"
#include "common/Messages.h"
#include "platform/LinkedPageAddress.h"
#include "platform/PictureFileSizes.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "requests/VideoGalleryRequest.h"
#include "startup/AppState.h"
#include "startup/BrowserWindowLookup.h"
#include "startup/Main.h"

#include <QComboBox>

namespace brisklet::ui {
namespace {

constexpr std::chrono::milliseconds kLinkedPageWait{30000};
constexpr int kFileSizeWait = 10000;

RemoteBrowserPages userBrowser() {
    return RemoteBrowserPages(QUrl(UserSettings().remoteDebuggingEndpoint()));
}

void tell(MessageService& messages, const std::string& text) {
    messages.show({text, std::string(kApplicationTitle), MessageIcon::Exclamation});
}

// These commands show their own messages, titled as the application; the window has nothing
// more to report.
Status reported(MessageService& messages, const std::string& text) {
    tell(messages, text);
    return success();
}

void showGenerated(MainWindow& window) {
    window.previewPane().writePage(window.state().gGeneratedHtml);
}

// An album can hold thousands of thumbnails.
void showAlbum(MainWindow& window) {
    window.previewPane().writePage(window.state().gGeneratedHtml,
                                   webengine::BrowserPane::Showing::WhenTextLoaded);
}

// The hidden pane's document once it has loaded, or why there is none.
Result<DocumentSnapshot> loadInHiddenPane(webengine::BrowserPane& pane, const QUrl& address) {
    bool loaded = false;
    const auto connection = QObject::connect(&pane, &QWebEngineView::loadFinished, &pane,
                                             [&loaded](bool ok) { loaded = ok; });
    pane.navigate(address);
    const bool ended = pane.waitUntilLoaded(kLinkedPageWait);
    QObject::disconnect(connection);
    const std::string page = "The page " + address.toString().toStdString();
    if (!ended)
        return Error{0, page + " did not finish loading in time."};
    if (!loaded)
        return Error{0, page + " could not be loaded. Check the address and the network."};
    auto document = pane.waitForSnapshot(kLinkedPageWait);
    if (document)
        fillUnknownFileSizes(document->images, kFileSizeWait);
    return document;
}

} // namespace

Status fillPageList(MainWindow& window, bool reportNoBrowser) {
    auto targets = userBrowser().targets();
    QComboBox& list = window.webPageList();
    list.clear();
    if (!targets)
        return reportNoBrowser ? reported(window.messages(), targets.error().description)
                               : success();
    for (const auto& name : RefreshPageList(*targets))
        list.addItem(QString::fromStdString(name));
    return success();
}

Status showPageAlbum(MainWindow& window) {
    auto pages = userBrowser();
    auto targets = pages.targets();
    if (!targets)
        return reported(window.messages(), targets.error().description);
    FindBrowserWindowByName(window.state(), *targets,
                            window.webPageList().currentText().toStdString());
    if (album::CreateImagePreview(window.state(), pages, window.messages()))
        showAlbum(window);
    return success();
}

Status showVideoGallery(MainWindow& window) {
    auto pages = userBrowser();
    if (requests::CreateVideoGalleryRequest(window.state(), pages, window.messages()))
        showGenerated(window);
    return success();
}

Status showLinkedPageAlbum(MainWindow& window) {
    AppState& state = window.state();
    const auto document =
        loadInHiddenPane(window.createImagePane(), linkedPageAddress(state.gPageUrl));
    if (album::CreateUrlImagePreview(state, document, window.messages()))
        showAlbum(window);
    return success();
}

void findPageViewWindow(AppState& state, MessageService& messages) {
    auto targets = userBrowser().targets();
    if (!targets) {
        tell(messages, targets.error().description);
        return;
    }
    FindBrowserWindow(state, *targets);
}

} // namespace brisklet::ui
