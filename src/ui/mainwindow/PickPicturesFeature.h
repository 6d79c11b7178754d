#pragma once

#include "common/Result.h"

namespace brisklet::ui {

class MainWindow;

// "Pick Pictures...": reads every picture of a page (the page loaded for "Album of Address..."
// when its album was shown last, else the page picked in the page list, as the user's browser
// shows it now) and shows them in the window's picture picker, made on first use and kept
// with the window, so that its thumbnails stay for the session.
Status pickPictures(MainWindow& window);

} // namespace brisklet::ui
