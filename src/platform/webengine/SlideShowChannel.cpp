/*
 * Publishes this object to the page as slideShowWindow and injects, at document creation, Qt's web
 * channel library followed by a snippet that stores the object as window.brisklet. Pages read the
 * interval property and call report(), which is passed on as reported() only while the page is on
 * the generated scheme.
 */
#include "SlideShowChannel.h"

#include "GeneratedPageScheme.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace brisklet::webengine {
namespace {

// Connects every page of the pane; a page with a player answers through windowConnected().
constexpr const char* kConnect = R"js(
new QWebChannel(qt.webChannelTransport, function (channel) {
    window.brisklet = channel.objects.slideShowWindow;
    if (typeof windowConnected == "function")
        windowConnected();
});
)js";

QWebEngineScript connectingScript() {
    // The library comes from Qt's own resources.
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    library.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName(QStringLiteral("brisklet slide-show channel"));
    script.setSourceCode(QString::fromUtf8(library.readAll()) + QLatin1String(kConnect));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    // Main frame only, so frames inside a page get no channel.
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

SlideShowChannel::SlideShowChannel(QWebEnginePage& page, QObject* parent)
    : QObject(parent), m_page(page) {
    auto* channel = new QWebChannel(this);
    // The name must match channel.objects.slideShowWindow in the injected script.
    channel->registerObject(QStringLiteral("slideShowWindow"), this);
    m_page.setWebChannel(channel, QWebEngineScript::MainWorld);
    m_page.scripts().insert(connectingScript());
}

void SlideShowChannel::setInterval(int seconds) {
    if (seconds == m_interval)
        return;
    m_interval = seconds;
    emit intervalChanged();
}

void SlideShowChannel::report(bool running, double seconds) {
    // A page on any other scheme, such as a remote site, is ignored.
    if (m_page.url().scheme() != QLatin1String(GeneratedPageScheme::kName))
        return;
    emit reported(running, seconds);
}

} // namespace brisklet::webengine
