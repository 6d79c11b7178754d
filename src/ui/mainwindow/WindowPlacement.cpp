/*
 * Restores the main window's remembered geometry and maximised state from the user settings, and
 * stores them back.
 */
#include "WindowPlacement.h"

#include "platform/UserSettings.h"
#include "ui/ScreenFit.h"

#include <QWidget>

namespace brisklet::ui {

void restorePlacement(QWidget& window, const UserSettings& settings) {
    const QRect remembered = settings.mainWindowGeometry();
    if (!remembered.isValid() || !fitsAScreen(remembered))
        return;
    // The position is kept as stored while the size grows to at least the window's minimum.
    window.setGeometry(
        QRect(remembered.topLeft(), remembered.size().expandedTo(window.minimumSize())));
    if (settings.mainWindowMaximized())
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void rememberPlacement(const QWidget& window, UserSettings& settings) {
    // The normal geometry keeps the unmaximised size even while maximised.
    settings.setMainWindowPlacement(window.normalGeometry(), window.isMaximized());
}

} // namespace brisklet::ui
