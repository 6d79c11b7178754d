#pragma once

#include "common/Result.h"

namespace brisklet::ui {

class PreviewWindow;

// "Download Images": saves the pictures of the gallery in the window's preview pane into a
// folder the user picks. Returns at once; the window keeps answering while it runs.
Status downloadImages(PreviewWindow& window);

} // namespace brisklet::ui
