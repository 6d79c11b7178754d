#pragma once

#include "MainWindowFeatures.h"
#include "MainWindowServices.h"

namespace brisklet {
struct AppState;
class AlbumChooser;
class MessageService;
} // namespace brisklet

namespace brisklet::ui {

// Starts the gallery site, shows the main window and returns when it has closed: closing it
// ends the run, in the plain start and in the page-view mode alike. Answers the exit status.
int runMainWindow(AppState& state, MessageService& messages, AlbumChooser& albums,
                  MainWindowFeatures features, MainWindowServices services = {});

} // namespace brisklet::ui
