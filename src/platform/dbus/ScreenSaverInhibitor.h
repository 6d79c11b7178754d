#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QDBusPendingCallWatcher;

namespace brisklet::dbus {

// Holds the desktop's screen saver off through its service (org.freedesktop.ScreenSaver) for as
// long as something plays. The calls do not block; without a session bus, or without the
// service, nothing happens. Destroying it releases what it holds.
class ScreenSaverInhibitor final : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QString reason, QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void hold();
    void release();
    // Whether the service granted the hold and it is still held.
    bool isHeld() const { return m_cookie.has_value(); }

signals:
    // The service has granted or ended a hold.
    void heldChanged(bool held);

private:
    void answered(QDBusPendingCallWatcher* call);
    void sendRelease();

    QString m_reason;
    bool m_wanted = false;
    QDBusPendingCallWatcher* m_asking = nullptr;
    std::optional<uint> m_cookie;
};

} // namespace brisklet::dbus
