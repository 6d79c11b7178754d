#pragma once

#include <string_view>

namespace brisklet {

struct AppState;
class Desktop;

// Collects pageUrl into the slide-show image list unless it is there already, and tells the
// user when it was; once stored, the desktop confirms it. Returns the exit status of the run.
int collectPageUrlIntoImageList(const AppState& state, Desktop& desktop);

} // namespace brisklet
