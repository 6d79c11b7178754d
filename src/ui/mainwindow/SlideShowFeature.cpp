#include "SlideShowFeature.h"

#include "MainWindow.h"
#include "albumdb/AlbumStore.h"
#include "common/Messages.h"
#include "platform/webengine/BrowserPane.h"
#include "slideshow/SlideShowPage.h"
#include "startup/AppState.h"

namespace brisklet::ui {

namespace {

Result<std::vector<std::string>> slideAddresses(MainWindow& window) {
    AppState& state = window.state();
    if (state.slideShowOfShownPage) {
        auto document = window.previewPane().waitForSnapshot();
        if (!document)
            return document.error();
        return picturesToActOn(window.shownContent(), *document);
    }
    if (!state.database)
        return Error{0, "The album database is not open."};
    return albumdb::AlbumStore(*state.database).imageList();
}

} // namespace

Status writeSlideShow(MainWindow& window) {
    auto addresses = slideAddresses(window);
    if (!addresses)
        return addresses.error();
    return writeSlideShowOf(window, *addresses);
}

Status writeSlideShowOf(MainWindow& window, const std::vector<std::string>& addresses) {
    AppState& state = window.state();
    auto page = slideshow::writeSlideShowPage(addresses, state.programFolder.string());
    if (!page) {
        window.messages().show({std::string(kNoImagesFound), MainWindow::kCaption,
                                MessageIcon::Exclamation, MessageButtons::Ok});
        return success();
    }
    window.showGeneratedPage(std::move(*page), PaneContent::Other);
    return success();
}

} // namespace brisklet::ui
