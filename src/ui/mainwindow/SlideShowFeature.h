#pragma once

#include "common/Result.h"

#include <string>
#include <vector>

namespace brisklet::ui {

class MainWindow;

// Writes the slide show into the preview pane and keeps its text in generatedPage: the
// collected image list, or the pictures the page buttons act on in the page shown while
// slideShowOfShownPage is true. With no picture it says so and leaves the pane as it was.
Status writeSlideShow(MainWindow& window);
// The same for the addresses given, in their order.
Status writeSlideShowOf(MainWindow& window, const std::vector<std::string>& addresses);

} // namespace brisklet::ui
