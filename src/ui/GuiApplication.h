#pragma once

#include <functional>

namespace brisklet::ui {

// Creates the widget application on first use, so runs that show nothing never pay for it.
// `prepare` runs just before it is made, for what must come before the application object.
void ensureGuiApplication(const std::function<void()>& prepare = {});

// Ends the application ensureGuiApplication() made, if any. Call it before main returns.
void closeGuiApplication();

} // namespace brisklet::ui
