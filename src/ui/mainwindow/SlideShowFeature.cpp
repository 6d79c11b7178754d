/*
 * Collects picture addresses, either from the page the preview pane shows or from the whole album
 * database, and writes them as a slide show page into the pane. writeSlideShow resolves them
 * through slideAddresses and passes them to writeSlideShowOf, which callers holding their own list
 * use directly.
 */
#include "SlideShowFeature.h"

#include "PreviewWindow.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "slideshow/SlideShowPage.h"
#include "startup/AppState.h"

namespace brisklet::ui {

namespace {

Result<std::vector<std::string>> slideAddresses(PreviewWindow& window, SlideShowPictures pictures) {
    if (pictures == SlideShowPictures::ShownPage) {
        PaneDocument& page = window.shownPage();
        // The snapshot is awaited, so the addresses are complete before the page is written; a
        // failed read returns its error.
        auto document = page.waitForSnapshot();
        if (!document)
            return document.error();
        // The pane's content decides which addresses count, such as every second one of a gallery.
        return picturesToActOn(page.content(), *document);
    }
    const AppState& state = window.state();
    if (!state.database)
        return Error{0, "The album database is not open."};
    return albumdb::AlbumStore(*state.database).imageList();
}

} // namespace

Status writeSlideShow(PreviewWindow& window, SlideShowPictures pictures) {
    auto addresses = slideAddresses(window, pictures);
    if (!addresses)
        return addresses.error();
    return writeSlideShowOf(window, *addresses);
}

Status writeSlideShowOf(PreviewWindow& window, const std::vector<std::string>& addresses) {
    auto page = slideshow::writeSlideShowPage(addresses, window.state().programFolder.string());
    // No page written means no pictures: the user is told and the call still succeeds, so the
    // caller shows no error.
    if (!page) {
        window.messages().show({std::string(kNoImagesFound), PreviewWindow::kCaption,
                                MessageIcon::Exclamation, MessageButtons::Ok});
        return success();
    }
    // Shown as Other, so the page buttons stay off during the show.
    window.showGeneratedPage(std::move(*page), PaneContent::Other);
    return success();
}

} // namespace brisklet::ui
