/*
 * Loads an address in one hidden web page, kept for every call, reads its document with the
 * snapshot script and then looks up picture sizes the page left unknown. The load and the reading
 * each get their own wait bounded by the load limit, and either one running out ends in an error.
 */
#include "HiddenPagePane.h"

#include "BoundedWait.h"
#include "DocumentSnapshotJson.h"
#include "PictureFileSizes.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace brisklet {
namespace {

constexpr int kNotLoaded = 462;

// The page's timing keeps only its first 250 entries unless asked for more before loading.
QWebEngineScript roomForEveryPicture() {
    QWebEngineScript script;
    script.setName(QStringLiteral("brisklet-resource-timing"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setSourceCode(QStringLiteral("performance.setResourceTimingBufferSize(1000000);"));
    return script;
}

Error notLoaded(const QUrl& address, const char* why) {
    return Error{kNotLoaded, "The page " + address.toString().toStdString() + " " + why};
}

} // namespace

HiddenPagePane::HiddenPagePane(int loadMilliseconds, int sizeMilliseconds)
    : m_page(std::make_unique<QWebEnginePage>()), m_loadMilliseconds(loadMilliseconds),
      m_sizeMilliseconds(sizeMilliseconds) {
    // Added once to the page's script collection, so it runs at document creation on every later
    // load through this page.
    m_page->scripts().insert(roomForEveryPicture());
}

HiddenPagePane::~HiddenPagePane() = default;

Result<DocumentSnapshot> HiddenPagePane::loadDocument(const QUrl& address) {
    bool loaded = false;
    BoundedWait finished(m_loadMilliseconds);
    QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, finished.context(), [&](bool ok) {
        loaded = ok;
        finished.finish();
    });
    m_page->load(address);
    if (!finished.exec()) {
        // Stops the load that is still running, so the page does not go on loading behind the
        // error.
        m_page->triggerAction(QWebEnginePage::Stop);
        return notLoaded(address, "did not finish loading in time.");
    }
    if (!loaded)
        return notLoaded(address, "could not be loaded. Check the address and the network.");

    QByteArray json;
    BoundedWait read(m_loadMilliseconds);
    // Runs in the application world, apart from the page's own scripts.
    m_page->runJavaScript(
        documentSnapshotScript(), QWebEngineScript::ApplicationWorld,
        [&json, &read, context = QPointer<QObject>(read.context())](const QVariant& value) {
            // The QPointer is null once the wait's context object has been deleted; the callback
            // then touches neither json nor read.
            if (!context)
                return;
            json = value.toString().toUtf8();
            read.finish();
        });
    if (!read.exec())
        return notLoaded(address, "did not let its document be read in time.");
    auto snapshot = parseDocumentSnapshot(json);
    if (snapshot)
        fillUnknownFileSizes(snapshot->images, m_sizeMilliseconds);
    return snapshot;
}

QUrl linkedPageAddress(const std::string& pageUrl) {
    // A relative path names a file under "/" only if it exists: "home/ann/page.html" becomes a
    // local file if /home/ann/page.html exists, otherwise its first part is read as a host name.
    return QUrl::fromUserInput(QString::fromStdString(pageUrl), QStringLiteral("/"));
}

} // namespace brisklet
