/*
 * Reads and writes the per-user settings through one QSettings object in the native format under
 * the name Quillfen. The port and endpoint getters turn a missing or unusable stored value into a
 * fixed default, so callers never see an invalid port or an empty endpoint.
 */
#include "UserSettings.h"

namespace brisklet {
namespace {

const QString kWebSiteUrlKey = QStringLiteral("WebSite/Url");
const QString kSitePortKey = QStringLiteral("Brisklet/SitePort");
const QString kRemoteDebuggingKey = QStringLiteral("Brisklet/RemoteDebuggingEndpoint");
const QString kMainWindowGeometryKey = QStringLiteral("MainWindow/Geometry");
const QString kMainWindowMaximizedKey = QStringLiteral("MainWindow/Maximized");
const QString kSlideShowIntervalKey = QStringLiteral("SlideShow/Interval");
const QString kPickedPicturesFolderKey = QStringLiteral("PickPictures/Folder");

} // namespace

UserSettings::UserSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quillfen")) {}

QString UserSettings::webSiteUrl() const {
    return m_settings.value(kWebSiteUrlKey).toString();
}

void UserSettings::setWebSiteUrl(const QString& url) {
    // Also writes when the key is absent, so an empty address is recorded even though webSiteUrl()
    // already returns an empty string for it.
    if (webSiteUrl() != url || !m_settings.contains(kWebSiteUrlKey))
        m_settings.setValue(kWebSiteUrlKey, url);
}

quint16 UserSettings::sitePort() const {
    bool ok = false;
    const uint port = m_settings.value(kSitePortKey, kDefaultSitePort).toUInt(&ok);
    // A stored value that is not a number, is 0 or exceeds 65535 falls back to the default:
    // "70000" gives 48152.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultSitePort;
}

void UserSettings::setSitePort(quint16 port) {
    m_settings.setValue(kSitePortKey, port);
}

QString UserSettings::remoteDebuggingEndpoint() const {
    // A value of only spaces is trimmed to empty and also yields the default.
    const QString endpoint = m_settings.value(kRemoteDebuggingKey).toString().trimmed();
    return endpoint.isEmpty() ? QString::fromLatin1(kDefaultRemoteDebuggingEndpoint) : endpoint;
}

void UserSettings::setRemoteDebuggingEndpoint(const QString& endpoint) {
    m_settings.setValue(kRemoteDebuggingKey, endpoint);
}

QRect UserSettings::mainWindowGeometry() const {
    return m_settings.value(kMainWindowGeometryKey).toRect();
}

bool UserSettings::mainWindowMaximized() const {
    return m_settings.value(kMainWindowMaximizedKey, false).toBool();
}

void UserSettings::setMainWindowPlacement(const QRect& geometry, bool maximized) {
    m_settings.setValue(kMainWindowGeometryKey, geometry);
    m_settings.setValue(kMainWindowMaximizedKey, maximized);
}

int UserSettings::slideShowInterval() const {
    return m_settings.value(kSlideShowIntervalKey, 0).toInt();
}

void UserSettings::setSlideShowInterval(int seconds) {
    m_settings.setValue(kSlideShowIntervalKey, seconds);
}

QString UserSettings::pickedPicturesFolder() const {
    return m_settings.value(kPickedPicturesFolderKey).toString();
}

void UserSettings::setPickedPicturesFolder(const QString& folder) {
    m_settings.setValue(kPickedPicturesFolderKey, folder);
}

QString builtInSiteUrl(quint16 port) {
    return QStringLiteral("http://127.0.0.1:%1/Quillfen").arg(port);
}

} // namespace brisklet
