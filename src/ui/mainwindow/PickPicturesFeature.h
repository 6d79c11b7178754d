#pragma once

#include "PreviewWindow.h"
#include "common/Result.h"

#include <string>

namespace brisklet::ui {

// "Pick Pictures...": reads every picture of the page `source` names (the page loaded for
// "Album of Address...", the one the extension read, or the page named `pickedName` in the
// page list, as the user's browser shows it now) and shows them in the window's picture picker,
// made on first use and kept with the window, so that its thumbnails stay for the session.
Status pickPictures(PreviewWindow& window, PicturePage source, const std::string& pickedName);

} // namespace brisklet::ui
