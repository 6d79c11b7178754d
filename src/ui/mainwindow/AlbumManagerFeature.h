#pragma once

#include "common/Result.h"

namespace brisklet::ui {

class PreviewWindow;

// "Manage Albums...": shows the window's album manager, made on first use and kept with the
// window. Its slide shows play in the window's preview pane.
Status manageAlbums(PreviewWindow& window);

} // namespace brisklet::ui
