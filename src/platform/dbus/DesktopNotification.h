#pragma once

#include <QString>
#include <chrono>

namespace brisklet::dbus {

// A short confirmation through the desktop's notification service (org.freedesktop.Notifications).
// Returns once the session bus has taken the message, never waiting for the service, which may
// be slow or never answer; at most `bound` when the bus itself is slow. Nothing without a bus.
void showDesktopNotification(const QString& summary, const QString& body,
                             std::chrono::milliseconds bound = std::chrono::milliseconds(500));

} // namespace brisklet::dbus
