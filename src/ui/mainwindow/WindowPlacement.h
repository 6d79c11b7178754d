#pragma once

class QWidget;

namespace brisklet {
class UserSettings;
}

namespace brisklet::ui {

// Opens the window where the user left it, when that still lies wholly on a screen;
// otherwise it keeps the place it opens at.
void restorePlacement(QWidget& window, const UserSettings& settings);

// Keeps the window's place and size as it stands when neither maximised nor full screen.
void rememberPlacement(const QWidget& window, UserSettings& settings);

} // namespace brisklet::ui
