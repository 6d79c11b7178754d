#pragma once

namespace brisklet::ui {

// True when windows can be shown: an X11 or Wayland display, and not a headless Qt platform.
bool hasDisplay();

// Creates the widget application on first use, so runs that show nothing never pay for it.
void ensureGuiApplication();

// Ends the application ensureGuiApplication() made, if any. Call it before main returns.
void closeGuiApplication();

} // namespace brisklet::ui
