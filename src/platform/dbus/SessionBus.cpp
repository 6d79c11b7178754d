/*
 * Returns the session bus only when the environment names its address or the runtime folder holds
 * a bus socket, and Qt's connection to it succeeded.
 */
#include "SessionBus.h"

#include <QFileInfo>
#include <QString>

namespace brisklet::dbus {
namespace {

bool sessionBusAnnounced() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without the emptiness test, an unset runtime folder would check the path "/bus" at the root.
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

} // namespace

std::optional<QDBusConnection> sessionBus() {
    if (!sessionBusAnnounced())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace brisklet::dbus
