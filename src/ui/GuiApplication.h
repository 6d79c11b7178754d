#pragma once

namespace brisklet::ui {

// Creates the widget application on first use, so runs that show nothing never pay for it.
void ensureGuiApplication();

// Ends the application ensureGuiApplication() made, if any. Call it before main returns.
void closeGuiApplication();

} // namespace brisklet::ui
