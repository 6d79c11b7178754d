#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QUrl;
class QWidget;

namespace brisklet::ui {

// Opens `url` in the user's web browser; false when the desktop could not.
bool openInDesktopBrowser(const QUrl& url);
// Asks for the address of "Album of Address..."; nothing when the user cancels.
std::optional<QString> askPageAddress(QWidget* parent);

// What the main window takes from outside itself: the desktop's by default, the tests' and
// benchmarks' own where they give them.
struct MainWindowServices {
    static constexpr std::chrono::milliseconds kRequestPause{1500};

    // How long an album gallery's request waits before it is written into the preview pane.
    std::chrono::milliseconds requestPause = kRequestPause;
    std::function<bool(const QUrl&)> openUrl = openInDesktopBrowser;
    std::function<std::optional<QString>(QWidget* parent)> askAddress = askPageAddress;
};

} // namespace brisklet::ui
