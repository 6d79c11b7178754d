#pragma once

namespace brisklet {

// True when windows can be shown: an X11 or Wayland display, and not a headless Qt platform.
// Answered from the environment alone, so runs that show nothing load no GUI library.
bool hasDisplay();

} // namespace brisklet
