#pragma once

#include "MainWindowFeatures.h"
#include "common/Result.h"

#include <string>
#include <vector>

namespace brisklet::ui {

// Writes the slide show of `pictures` into the preview pane. With no picture it says so and
// leaves the pane as it was.
Status writeSlideShow(PreviewWindow& window, SlideShowPictures pictures);
// The same for the addresses given, in their order.
Status writeSlideShowOf(PreviewWindow& window, const std::vector<std::string>& addresses);

} // namespace brisklet::ui
