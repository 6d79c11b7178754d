#pragma once

#include "PreviewWindow.h"
#include "common/Result.h"
#include "pages/BrowserTarget.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brisklet::ui {

// Which pictures a slide show takes.
enum class SlideShowPictures {
    SlideShowList,
    ShownPage, // those the page buttons act on in the page the preview pane shows
};

// The commands of the main window that other parts of the program provide. An empty one
// tells the user the command is not available in this build.
struct MainWindowFeatures {
    // Writes the slide show of these pictures into the preview pane.
    std::function<Status(PreviewWindow&, SlideShowPictures)> writeSlideShow;
    // Saves the pictures of the page shown in the preview pane into a folder the user picks.
    std::function<Status(PreviewWindow&)> downloadImages;
    // The names of the pages open in the user's browser, for the page list; none when no
    // browser answers, which is said only when `reportNoBrowser` asks for it.
    std::function<std::vector<std::string>(PreviewWindow&, bool reportNoBrowser)> listBrowserPages;
    // Shows the album of the page named `pageName` in the page list. Once the browser has
    // answered, `browserPage` holds the page of that name, if it is still open.
    std::function<Status(PreviewWindow&, const std::string& pageName,
                         std::optional<BrowserTarget>& browserPage)>
        showPageAlbum;
    // Shows the album of the page the browser extension read (page view).
    std::function<Status(PreviewWindow&)> showPageSnapshotAlbum;
    // Shows the video gallery of the browser page picked last.
    std::function<Status(PreviewWindow&, const std::optional<BrowserTarget>& browserPage)>
        showVideoGallery;
    // Shows the album of the page at `address`, loaded out of sight.
    std::function<Status(PreviewWindow&, const std::string& address)> showLinkedPageAlbum;
    // Opens the picture picker on the pictures of `source`: the page loaded for "Album of
    // Address...", the one the extension read, or the one named `pickedName` in the page list.
    std::function<Status(PreviewWindow&, PicturePage source, const std::string& pickedName)>
        pickPictures;
    // Opens the album manager.
    std::function<Status(PreviewWindow&)> manageAlbums;
    // Writes the slide show of these addresses into the preview pane.
    std::function<Status(PreviewWindow&, const std::vector<std::string>&)> playSlideShow;
};

// The features this build carries.
MainWindowFeatures builtInFeatures();

} // namespace brisklet::ui
