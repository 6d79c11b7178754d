#pragma once

#include <string_view>

namespace brisklet {

struct AppState;
class MessageService;

// Collects pageUrl into the slide-show image list unless it is there already, and tells the
// user when it was. Returns the exit status of the run.
int collectPageUrlIntoImageList(const AppState& state, MessageService& messages);

} // namespace brisklet
