/*
 * Ties a pane's slide show channel to a screen saver inhibitor and the user settings. Each report
 * from the page passes through follow, which stores a newly chosen interval and then holds or
 * releases the inhibitor; a new load or address in the pane releases it, and after end() every
 * report releases it. The channel starts with the remembered interval when it is one the slide
 * show offers.
 */
#include "SlideShowWatch.h"

#include "platform/dbus/ScreenSaverInhibitor.h"
#include "platform/webengine/BrowserPane.h"
#include "platform/webengine/SlideShowChannel.h"
#include "slideshow/SlideShowPage.h"

#include <algorithm>

namespace brisklet::ui {
namespace {

bool isOffered(int seconds) {
    return std::ranges::find(slideshow::kSlideIntervals, seconds) !=
           slideshow::kSlideIntervals.end();
}

} // namespace

SlideShowWatch::SlideShowWatch(webengine::BrowserPane& pane, QObject* parent)
    : QObject(parent), m_channel(new webengine::SlideShowChannel(*pane.page(), this)),
      m_inhibitor(new dbus::ScreenSaverInhibitor(QStringLiteral("Slide show"), this)) {
    const int remembered = m_settings.slideShowInterval();
    // A remembered value not in kSlideIntervals is passed as 0 rather than as itself.
    m_channel->setInterval(isOffered(remembered) ? remembered : 0);
    connect(m_channel, &webengine::SlideShowChannel::reported, this, &SlideShowWatch::follow);
    // Another page ends the show. While the show's pictures are still loading, the engine
    // reports no new start for the next page, only its address once it is shown.
    connect(&pane, &QWebEngineView::loadStarted, m_inhibitor, &dbus::ScreenSaverInhibitor::release);
    connect(&pane, &QWebEngineView::urlChanged, m_inhibitor, &dbus::ScreenSaverInhibitor::release);
}

SlideShowWatch::~SlideShowWatch() = default;

void SlideShowWatch::end() {
    m_ended = true;
    m_inhibitor->release();
}

void SlideShowWatch::follow(bool running, double seconds) {
    // The interval is still kept after end(); only holding stops.
    keepInterval(seconds);
    // m_ended makes end() final: a later report of a running show releases instead of holding.
    if (running && !m_ended)
        m_inhibitor->hold();
    else
        m_inhibitor->release();
}

void SlideShowWatch::keepInterval(double seconds) {
    const int whole = static_cast<int>(seconds);
    // Only a whole, offered value that differs from the channel's stores: 2.5 fails the whole
    // test, and the interval already set is not written again.
    if (whole != seconds || !isOffered(whole) || whole == m_channel->interval())
        return;
    m_channel->setInterval(whole);
    m_settings.setSlideShowInterval(whole);
}

} // namespace brisklet::ui
