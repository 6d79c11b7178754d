#include "BrowserPane.h"

#include "GeneratedPageScheme.h"
#include "platform/DocumentSnapshotJson.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>
#include <optional>

namespace brisklet::webengine {

BrowserPane::BrowserPane(const QString& programFolder, QWidget* parent)
    : QWebEngineView(parent), m_programFolder(programFolder) {
    connect(this, &QWebEngineView::loadStarted, this, [this] { setBusy(true); });
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        m_loadedOnce = true;
        setBusy(false);
    });
}

BrowserPane::~BrowserPane() {
    releaseWrittenPage();
}

void BrowserPane::navigate(const QUrl& url) {
    releaseWrittenPage();
    setBusy(true);
    load(url);
}

void BrowserPane::writePage(const std::string& html) {
    releaseWrittenPage();
    auto& scheme = GeneratedPageScheme::on(*page()->profile(), m_programFolder);
    m_writtenPage = scheme.addPage(QByteArray::fromStdString(html));
    setBusy(true);
    load(m_writtenPage);
}

int BrowserPane::readyState() const {
    if (m_busy)
        return 1;
    return m_loadedOnce ? 4 : 0;
}

void BrowserPane::readSnapshot(SnapshotCallback callback) {
    page()->runJavaScript(documentSnapshotScript(), [callback](const QVariant& answer) {
        if (!answer.canConvert<QString>() || answer.toString().isEmpty())
            return callback(Error{0, "The page shown could not be read."});
        callback(parseDocumentSnapshot(answer.toString().toUtf8()));
    });
}

Result<DocumentSnapshot> BrowserPane::waitForSnapshot(std::chrono::milliseconds bound) {
    QEventLoop loop;
    auto answer = std::make_shared<std::optional<Result<DocumentSnapshot>>>();
    QPointer<QEventLoop> guard(&loop);
    readSnapshot([answer, guard](Result<DocumentSnapshot> snapshot) {
        answer->emplace(std::move(snapshot));
        if (guard)
            guard->quit();
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    if (!answer->has_value())
        loop.exec();
    if (!answer->has_value())
        return Error{0, "The page shown did not answer in time."};
    return std::move(**answer);
}

bool BrowserPane::waitUntilLoaded(std::chrono::milliseconds bound) {
    if (!m_busy)
        return true;
    QEventLoop loop;
    connect(this, &BrowserPane::loadingChanged, &loop, [&loop](bool busy) {
        if (!busy)
            loop.quit();
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    return !m_busy;
}

void BrowserPane::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit loadingChanged(busy);
}

void BrowserPane::releaseWrittenPage() {
    if (m_writtenPage.isEmpty())
        return;
    GeneratedPageScheme::on(*page()->profile(), m_programFolder).removePage(m_writtenPage);
    m_writtenPage.clear();
}

} // namespace brisklet::webengine
