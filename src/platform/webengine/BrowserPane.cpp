/*
 * Wraps a web view with a busy flag kept from the engine's loading signals, generated pages served
 * through the program's scheme, and a way to load such a page out of view with pictures off until
 * its text has loaded. A written page's entry leaves the scheme before each new navigation or
 * write and on destruction; the waits run a bounded event loop until a loading change or a script
 * answer ends it.
 */
#include "BrowserPane.h"

#include "GeneratedPageScheme.h"
#include "platform/BoundedWait.h"
#include "platform/DocumentSnapshotJson.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <memory>
#include <optional>

namespace brisklet::webengine {

BrowserPane::BrowserPane(const QString& programFolder, QWidget* parent)
    : QWebEngineView(parent), m_programFolder(programFolder) {
    connect(page(), &QWebEnginePage::loadingChanged, this, &BrowserPane::followLoad);
    connect(page(), &QWebEnginePage::newWindowRequested, this, &BrowserPane::passOnNewWindow);
}

void BrowserPane::followLoad(const QWebEngineLoadingInfo& info) {
    // Any status but a start ends the load, so busy falls and readyState reaches 4 even after a
    // failure.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return setBusy(true);
    // Loaded, failed or stopped: a held-back page shows either way.
    if (!m_heldBackPage.isEmpty() && info.url() == m_heldBackPage)
        showHeldBackPage();
    m_loadedOnce = true;
    setBusy(false);
}

// Only what the user asked for: a page's script cannot send addresses on by itself.
void BrowserPane::passOnNewWindow(QWebEngineNewWindowRequest& request) {
    if (request.isUserInitiated())
        emit openInNewWindowRequested(request.requestedUrl());
}

BrowserPane::~BrowserPane() {
    releaseWrittenPage();
}

void BrowserPane::navigate(const QUrl& url) {
    releaseWrittenPage();
    showHeldBackPage();
    // Busy is set before load() so a waitUntilLoaded right after does not return before the engine
    // reports the start.
    setBusy(true);
    load(url);
}

QUrl BrowserPane::writePage(const std::string& html, Showing showing) {
    releaseWrittenPage();
    showHeldBackPage();
    auto& scheme = GeneratedPageScheme::on(*page()->profile(), m_programFolder);
    m_writtenPage = scheme.addEntry(QByteArray::fromStdString(html));
    // Holding back comes before load() so the pane is hidden and pictures are off from the page's
    // first byte.
    if (showing == Showing::WhenTextLoaded)
        holdBackUntilLoaded(m_writtenPage);
    setBusy(true);
    load(m_writtenPage);
    return m_writtenPage;
}

int BrowserPane::readyState() const {
    // Busy wins: a reload after a complete load reads 1 until it ends.
    if (m_busy)
        return 1;
    return m_loadedOnce ? 4 : 0;
}

void BrowserPane::readSnapshot(SnapshotCallback callback) {
    page()->runJavaScript(documentSnapshotScript(), [callback](const QVariant& answer) {
        // A non-text or empty answer becomes an error, so the callback gets that rather than an
        // empty snapshot to parse.
        if (!answer.canConvert<QString>() || answer.toString().isEmpty())
            return callback(Error{0, "The page shown could not be read."});
        callback(parseDocumentSnapshot(answer.toString().toUtf8()));
    });
}

Result<DocumentSnapshot> BrowserPane::waitForSnapshot(std::chrono::milliseconds bound) {
    BoundedWait wait(static_cast<int>(bound.count()), BoundedWait::UserInput::Handled);
    auto answer = std::make_shared<std::optional<Result<DocumentSnapshot>>>();
    // The answer may come after the wait has ended.
    const QPointer<QObject> waiting(wait.context());
    // The answer lives in shared storage the callback keeps, and `wait` is touched only while its
    // context object still exists.
    readSnapshot([answer, waiting, &wait](Result<DocumentSnapshot> snapshot) {
        answer->emplace(std::move(snapshot));
        if (waiting)
            wait.finish();
    });
    wait.exec();
    if (!answer->has_value())
        return Error{0, "The page shown did not answer in time."};
    return std::move(**answer);
}

bool BrowserPane::waitUntilLoaded(std::chrono::milliseconds bound) {
    if (!m_busy)
        return true;
    BoundedWait wait(static_cast<int>(bound.count()), BoundedWait::UserInput::Handled);
    // Tied to the wait's context, the connection goes when the wait does; a timeout leaves m_busy
    // true, so false is answered.
    connect(this, &BrowserPane::loadingChanged, wait.context(), [&wait](bool busy) {
        if (!busy)
            wait.finish();
    });
    wait.exec();
    return !m_busy;
}

void BrowserPane::setBusy(bool busy) {
    // Emits only on a change, so listeners see each start and each end once.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit loadingChanged(busy);
}

// A hidden pane paints nothing, and pictures off means none fetched.
void BrowserPane::holdBackUntilLoaded(const QUrl& page) {
    m_heldBackPage = page;
    // Remembers whether the pane was visible, so only a pane shown before is shown again.
    m_showAfterLoad = !isHidden();
    hide();
    settings()->setAttribute(QWebEngineSettings::AutoLoadImages, false);
}

// The engine then fetches the pictures it held back.
void BrowserPane::showHeldBackPage() {
    if (m_heldBackPage.isEmpty())
        return;
    // Cleared first, so a second call does nothing.
    m_heldBackPage.clear();
    settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    if (m_showAfterLoad)
        show();
}

void BrowserPane::releaseWrittenPage() {
    if (m_writtenPage.isEmpty())
        return;
    GeneratedPageScheme::on(*page()->profile(), m_programFolder).removePage(m_writtenPage);
    m_writtenPage.clear();
}

} // namespace brisklet::webengine
