#pragma once

#include "common/Result.h"

#include <functional>

namespace brisklet::ui {

class MainWindow;

// The commands of the main window that other parts of the program provide. An empty one
// tells the user the command is not available in this build.
struct MainWindowFeatures {
    // Writes the slide show into the preview pane: the collected image list, or the pictures
    // of the page shown while gSlideShowRequested is true.
    std::function<Status(MainWindow&)> createSlideShow;
    // Saves the pictures of the page shown in the preview pane into a folder the user picks.
    std::function<Status(MainWindow&)> downloadImages;
};

// The features this build carries.
MainWindowFeatures builtInFeatures();

} // namespace brisklet::ui
