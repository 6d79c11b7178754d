#pragma once

namespace brisklet::ui {

// Creates the widget application on first use, so runs that show nothing never pay for it.
void ensureGuiApplication();

} // namespace brisklet::ui
