#include "PageAlbumFeatures.h"

#include "LinkedPageAlbum.h"
#include "MainWindow.h"
#include "common/Messages.h"
#include "pagealbum/ImagePreview.h"
#include "pages/BrowserPageLookup.h"
#include "platform/DocumentSnapshotJson.h"
#include "platform/LinkedPageAddress.h"
#include "platform/PictureFileSizes.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "requests/VideoGalleryRequest.h"
#include "startup/AppState.h"

#include <QComboBox>

namespace brisklet::ui {
namespace {

QUrl userBrowserEndpoint() {
    return QUrl(UserSettings().remoteDebuggingEndpoint());
}

RemoteBrowserPages userBrowser() {
    return RemoteBrowserPages(userBrowserEndpoint());
}

// These commands show their own messages, titled as the application; the window has nothing
// more to report.
Status reported(MessageService& messages, const std::string& text) {
    messages.show(applicationWarning(text));
    return success();
}

} // namespace

Status fillPageList(MainWindow& window, bool reportNoBrowser) {
    auto targets = userBrowser().targets();
    QComboBox& list = window.pageList();
    list.clear();
    if (!targets)
        return reportNoBrowser ? reported(window.messages(), targets.error().description)
                               : success();
    for (const auto& name : pageListNames(*targets))
        list.addItem(QString::fromStdString(name));
    return success();
}

Status showPageAlbum(MainWindow& window) {
    auto pages = userBrowser();
    auto targets = pages.targets();
    if (!targets)
        return reported(window.messages(), targets.error().description);
    AppState& state = window.state();
    state.browserPage = findPageNamed(*targets, window.pageList().currentText().toStdString());
    if (auto album = pagealbum::browserPageAlbum(state.browserPage, pages, state.programFolder,
                                                 window.messages()))
        window.showGeneratedPage(std::move(*album), PaneContent::PageAlbum);
    return success();
}

Status showPageSnapshotAlbum(MainWindow& window) {
    const AppState& state = window.state();
    auto document = parseDocumentSnapshot(QByteArray::fromStdString(*state.pageSnapshot));
    // The sizes the page could not give are asked of their servers, as for a page picked.
    if (document)
        fillUnknownFileSizes(document->images, RemoteBrowserLimits().fileSizes);
    if (auto album = pagealbum::documentAlbum(document, state.programFolder, window.messages())) {
        window.showGeneratedPage(std::move(*album), PaneContent::PageAlbum);
        window.setPicturePage(MainWindow::PicturePage::ReadByExtension);
    }
    return success();
}

Status showVideoGallery(MainWindow& window) {
    auto pages = userBrowser();
    const AppState& state = window.state();
    if (auto request =
            requests::videoGalleryRequestPage(state.browserPage, pages, state.webSiteUrl,
                                              state.programFolder.string(), window.messages()))
        window.showGeneratedPage(std::move(*request), PaneContent::Other);
    return success();
}

Status showLinkedPageAlbum(MainWindow& window) {
    LinkedPageAlbum::load(window, linkedPageAddress(window.state().pageUrl));
    return success();
}

void findBrowserPage(AppState& state, MessageService& messages) {
    auto targets = userBrowser().targets();
    if (!targets) {
        messages.show(applicationWarning(targets.error().description));
        return;
    }
    state.browserPage = findPageShowing(*targets, state.pageUrl);
    if (!state.browserPage)
        messages.show(applicationWarning(
            std::string(pagealbum::kImagePreviewImpossible) + "\n\n" +
            RemoteBrowserPages::pageNotOpenMessage(userBrowserEndpoint(), state.pageUrl)));
}

} // namespace brisklet::ui
