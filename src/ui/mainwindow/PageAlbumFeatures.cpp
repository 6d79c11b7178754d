#include "PageAlbumFeatures.h"

#include "MainWindow.h"
#include "album/ImagePreview.h"
#include "common/Messages.h"
#include "pages/BrowserPageLookup.h"
#include "platform/LinkedPageAddress.h"
#include "platform/PictureFileSizes.h"
#include "platform/RemoteBrowserPages.h"
#include "platform/UserSettings.h"
#include "platform/webengine/BrowserPane.h"
#include "requests/VideoGalleryRequest.h"
#include "startup/AppState.h"

#include <QComboBox>

namespace brisklet::ui {
namespace {

constexpr std::chrono::milliseconds kLinkedPageWait{30000};
constexpr int kFileSizeWait = 10000;

RemoteBrowserPages userBrowser() {
    return RemoteBrowserPages(QUrl(UserSettings().remoteDebuggingEndpoint()));
}

// These commands show their own messages, titled as the application; the window has nothing
// more to report.
Status reported(MessageService& messages, const std::string& text) {
    messages.show(applicationWarning(text));
    return success();
}

void showGenerated(MainWindow& window, std::string page) {
    window.state().generatedPage = std::move(page);
    window.previewPane().writePage(window.state().generatedPage);
}

// An album can hold thousands of thumbnails.
void showAlbum(MainWindow& window, std::string page) {
    window.state().generatedPage = std::move(page);
    window.previewPane().writePage(window.state().generatedPage,
                                   webengine::BrowserPane::Showing::WhenTextLoaded);
}

// The page loader's document once it has loaded, or why there is none.
Result<DocumentSnapshot> loadInPageLoader(webengine::BrowserPane& pane, const QUrl& address) {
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
    if (auto album = album::browserPageAlbum(state.browserPage, pages, state.programFolder,
                                             window.messages()))
        showAlbum(window, std::move(*album));
    return success();
}

Status showVideoGallery(MainWindow& window) {
    auto pages = userBrowser();
    const AppState& state = window.state();
    if (auto request =
            requests::videoGalleryRequestPage(state.browserPage, pages, state.webSiteUrl,
                                              state.programFolder.string(), window.messages()))
        showGenerated(window, std::move(*request));
    return success();
}

Status showLinkedPageAlbum(MainWindow& window) {
    AppState& state = window.state();
    const auto document =
        loadInPageLoader(window.pageLoaderPane(), linkedPageAddress(state.pageUrl));
    if (auto album = album::loadedPageAlbum(document, state.programFolder, state.albumLog,
                                            window.messages()))
        showAlbum(window, std::move(*album));
    return success();
}

void findBrowserPage(AppState& state, MessageService& messages) {
    auto targets = userBrowser().targets();
    if (!targets) {
        messages.show(applicationWarning(targets.error().description));
        return;
    }
    state.browserPage = findPageShowing(*targets, state.pageUrl);
}

} // namespace brisklet::ui
