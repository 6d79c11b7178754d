#include "DesktopNotification.h"

#include "SessionBus.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace brisklet::dbus {

void showDesktopNotification(const QString& summary, const QString& body,
                             std::chrono::milliseconds bound) {
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application, no notification replaced, icon, summary, body (which services may read as
    // markup), no actions, no hints, the service's own display time.
    notify << QStringLiteral("Brisklet") << 0u << QStringLiteral("brisklet") << summary
           << body.toHtmlEscaped() << QStringList() << QVariantMap() << -1;
    if (!bus->send(notify))
        return;
    // The bus takes a connection's messages in order: once it answers this, it holds the
    // notification, and delivers it whether or not this process is still there.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bus->call(ping, QDBus::Block, static_cast<int>(bound.count()));
}

} // namespace brisklet::dbus
