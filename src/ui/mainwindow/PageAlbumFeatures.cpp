/*
 * Carries out the page-album commands against the user's own browser, reached through the remote
 * debugging endpoint in the user settings. A command asks that browser for its open pages, picks
 * one by name or address, and hands the album or request page it builds to the PreviewWindow.
 * Browser failures become warnings shown through the window's messages, and the command still
 * answers success, so the window adds no second report. findBrowserPage runs before the window
 * exists and stores what it finds in AppState.
 */
#include "PageAlbumFeatures.h"

#include "LinkedPageAlbum.h"
#include "PreviewWindow.h"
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

namespace brisklet::ui {
namespace {

QUrl userBrowserEndpoint() {
    // A fresh UserSettings is made on each call, so each command reads the endpoint anew.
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

std::vector<std::string> listBrowserPages(PreviewWindow& window, bool reportNoBrowser) {
    auto targets = userBrowser().targets();
    if (!targets) {
        // With no browser answering the list is empty; the warning shows only when asked for, so a
        // quiet refresh says nothing.
        if (reportNoBrowser)
            window.messages().show(applicationWarning(targets.error().description));
        return {};
    }
    return pageListNames(*targets);
}

Status showPageAlbum(PreviewWindow& window, const std::string& pageName,
                     std::optional<BrowserTarget>& browserPage) {
    auto pages = userBrowser();
    auto targets = pages.targets();
    if (!targets)
        return reported(window.messages(), targets.error().description);
    // browserPage is set before the album is built, so the caller keeps this result for later
    // commands even when building the album fails.
    browserPage = findPageNamed(*targets, pageName);
    const AppState& state = window.state();
    if (auto album =
            pagealbum::browserPageAlbum(browserPage, pages, state.programFolder, window.messages()))
        window.showPageAlbum(std::move(*album), PicturePage::PickedInList);
    return success();
}

Status showPageSnapshotAlbum(PreviewWindow& window) {
    const AppState& state = window.state();
    // Expects pageSnapshot to hold a value, since it is read without a check.
    auto document = parseDocumentSnapshot(QByteArray::fromStdString(*state.pageSnapshot));
    // The sizes the page could not give are asked of their servers, as for a page picked.
    if (document)
        fillUnknownFileSizes(document->images, RemoteBrowserLimits().fileSizes);
    if (auto album = pagealbum::documentAlbum(document, state.programFolder, window.messages()))
        window.showPageAlbum(std::move(*album), PicturePage::ReadByExtension);
    return success();
}

Status showVideoGallery(PreviewWindow& window, const std::optional<BrowserTarget>& browserPage) {
    auto pages = userBrowser();
    const AppState& state = window.state();
    if (auto request = requests::videoGalleryRequestPage(
            browserPage, pages, state.webSiteUrl, state.programFolder.string(), window.messages()))
        window.showGeneratedPage(std::move(*request), PaneContent::Other);
    return success();
}

Status showLinkedPageAlbum(PreviewWindow& window, const std::string& address) {
    LinkedPageAlbum::load(window, linkedPageAddress(address));
    return success();
}

void findBrowserPage(AppState& state, MessageService& messages) {
    auto targets = userBrowser().targets();
    if (!targets) {
        messages.show(applicationWarning(targets.error().description));
        return;
    }
    // state.browserPage is replaced even when no open page shows pageUrl; the warning then tells
    // both ways to the album.
    state.browserPage = findPageShowing(*targets, state.pageUrl);
    if (!state.browserPage)
        messages.show(applicationWarning(
            std::string(pagealbum::kImagePreviewImpossible) + "\n\n" +
            RemoteBrowserPages::pageNotOpenMessage(userBrowserEndpoint(), state.pageUrl)));
}

} // namespace brisklet::ui
