#pragma once

#include "platform/UserSettings.h"

#include <QObject>

namespace brisklet {
namespace dbus {
class ScreenSaverInhibitor;
}
namespace webengine {
class BrowserPane;
class SlideShowChannel;
} // namespace webengine
} // namespace brisklet

namespace brisklet::ui {

// Follows the slide shows of a pane: the desktop's screen saver is held off while a show runs,
// until it stops, the pane goes to another page or the watch ends; the interval the user
// chooses is kept in the settings and given to the next show.
class SlideShowWatch final : public QObject {
    Q_OBJECT
public:
    explicit SlideShowWatch(webengine::BrowserPane& pane, QObject* parent = nullptr);
    ~SlideShowWatch() override;

    // Nothing is held from now on (the window is closing).
    void end();

private:
    void follow(bool running, double seconds);
    void keepInterval(double seconds);

    UserSettings m_settings;
    webengine::SlideShowChannel* m_channel = nullptr;
    dbus::ScreenSaverInhibitor* m_inhibitor = nullptr;
    bool m_ended = false;
};

} // namespace brisklet::ui
