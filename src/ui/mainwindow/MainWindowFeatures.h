#pragma once

#include "common/Result.h"

#include <functional>
#include <string>
#include <vector>

namespace brisklet::ui {

class MainWindow;

// The commands of the main window that other parts of the program provide. An empty one
// tells the user the command is not available in this build.
struct MainWindowFeatures {
    // Writes the slide show into the preview pane: the collected image list, or the pictures
    // of the page shown while slideShowOfShownPage is true.
    std::function<Status(MainWindow&)> writeSlideShow;
    // Saves the pictures of the page shown in the preview pane into a folder the user picks.
    std::function<Status(MainWindow&)> downloadImages;
    // Fills the page list with the pages open in the user's browser; the flag asks for a
    // message when no browser answers.
    std::function<Status(MainWindow&, bool reportNoBrowser)> fillPageList;
    // Shows the album of the page picked in the page list.
    std::function<Status(MainWindow&)> showPageAlbum;
    // Shows the album of the page the browser extension read (page view).
    std::function<Status(MainWindow&)> showPageSnapshotAlbum;
    // Shows the video gallery of the page picked last.
    std::function<Status(MainWindow&)> showVideoGallery;
    // Shows the album of pageUrl loaded in the page loader pane (preview mode
    // "LinkImagePreview").
    std::function<Status(MainWindow&)> showLinkedPageAlbum;
    // Opens the picture picker on the pages' pictures: those of the page loaded for "Album of
    // Address..." when its album was shown last, else those of the page picked in the list.
    std::function<Status(MainWindow&)> pickPictures;
    // Opens the album manager.
    std::function<Status(MainWindow&)> manageAlbums;
    // Writes the slide show of these addresses into the preview pane.
    std::function<Status(MainWindow&, const std::vector<std::string>&)> playSlideShow;
};

// The features this build carries.
MainWindowFeatures builtInFeatures();

} // namespace brisklet::ui
