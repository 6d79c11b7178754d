/*
 * Writes a slide show page into the main window's preview pane. The pictures come from the pane's
 * current page when a slide show was requested, and otherwise from the album database's image
 * list. A page that cannot be written is told to the user as no images and still returns success,
 * while a failure to get the pictures is returned as its error.
 */
#include "CreateSlideShow.h"

#include "MainWindow.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "platform/webengine/BrowserPane.h"
#include "slideshow/SlideShowPage.h"
#include "slideshow/SlideSources.h"
#include "startup/AppState.h"

namespace brisklet::ui {

namespace {

Result<std::vector<std::string>> slideAddresses(MainWindow& window) {
    AppState& state = window.state();
    if (state.gSlideShowRequested) {
        // The snapshot is taken of the document in the preview pane, and a failure passes its
        // error through unchanged.
        auto document = window.previewPane().waitForSnapshot();
        if (!document)
            return document.error();
        return slideshow::everySecondPicture(*document);
    }
    if (!state.gConnection)
        return Error{0, "The album database is not open."};
    return albumdb::AlbumStore(*state.gConnection).imageList();
}

} // namespace

Status CreateSlideShow(MainWindow& window) {
    auto addresses = slideAddresses(window);
    if (!addresses)
        return addresses.error();
    AppState& state = window.state();
    auto page = slideshow::writeSlideShowPage(*addresses, state.programFolder.string());
    if (!page) {
        window.messages().show({"No Images are found.", MainWindow::kCaption,
                                MessageIcon::Exclamation, MessageButtons::Ok});
        // The user has already been told, so the caller sees success.
        return success();
    }
    // The page is kept in the app state and then written to the pane from there.
    state.gGeneratedHtml = std::move(*page);
    window.previewPane().writePage(state.gGeneratedHtml);
    return success();
}

} // namespace brisklet::ui
