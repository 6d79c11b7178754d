#include "ShownPage.h"

#include "platform/webengine/BrowserPane.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

namespace brisklet::ui {
namespace {

QUrl withoutQuery(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// The site answered with an error page (a refused request, a missing page).
bool isHttpError(const QWebEngineLoadingInfo& info) {
    return info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain &&
           info.errorCode() >= 400;
}

} // namespace

ShownPage::ShownPage(webengine::BrowserPane& pane, QObject* parent)
    : QObject(parent), m_pane(pane) {
    connect(pane.page(), &QWebEnginePage::loadingChanged, this, &ShownPage::follow);
}

void ShownPage::expect(PaneContent content, const QUrl& address) {
    m_expected = content;
    m_address = withoutQuery(address);
    setShown(PaneContent::Other);
}

// A load that starts leaves the page shown; one that ends shows the expected content only on
// the page it was to land on. The engine reports a load that replaces one still running as one.
void ShownPage::follow(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return setShown(PaneContent::Other);
    const bool landed = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                        !isHttpError(info) && !m_address.isEmpty() &&
                        withoutQuery(info.url()) == m_address;
    setShown(landed ? m_expected : PaneContent::Other);
}

bool ShownPage::isLoaded() const {
    return m_pane.readyState() == 4;
}

void ShownPage::readSnapshot(std::function<void(Result<DocumentSnapshot>)> done) {
    m_pane.readSnapshot(std::move(done));
}

Result<DocumentSnapshot> ShownPage::waitForSnapshot() {
    return m_pane.waitForSnapshot();
}

void ShownPage::setShown(PaneContent shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit changed();
}

} // namespace brisklet::ui
