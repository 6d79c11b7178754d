#pragma once

#include <QDBusConnection>
#include <optional>

namespace brisklet::dbus {

// The user's session bus, when the desktop has one: its address is in the environment, or its
// socket is in the runtime folder. Nothing otherwise, without trying further: the bus library
// would start a bus of its own for a display, which costs a run more than it gains.
std::optional<QDBusConnection> sessionBus();

} // namespace brisklet::dbus
