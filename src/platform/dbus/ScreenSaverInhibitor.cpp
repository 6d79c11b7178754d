#include "ScreenSaverInhibitor.h"

#include "SessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace brisklet::dbus {
namespace {

// The service answers at once; one that does not is given up on after this.
constexpr int kAnswerBound = 2000;

QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QLatin1String(method));
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QString reason, QObject* parent)
    : QObject(parent), m_reason(std::move(reason)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    m_wanted = false;
    // A hold still being granted is released as soon as it is (the wait reports the answer).
    if (m_asking != nullptr)
        m_asking->waitForFinished();
    sendRelease();
}

void ScreenSaverInhibitor::hold() {
    m_wanted = true;
    if (m_cookie || m_asking != nullptr)
        return;
    std::optional<QDBusConnection> bus = sessionBus();
    if (!bus)
        return;
    QDBusMessage inhibit = screenSaverCall("Inhibit");
    inhibit << QStringLiteral("Brisklet") << m_reason;
    m_asking = new QDBusPendingCallWatcher(bus->asyncCall(inhibit, kAnswerBound), this);
    connect(m_asking, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::answered);
}

void ScreenSaverInhibitor::release() {
    m_wanted = false;
    sendRelease();
}

void ScreenSaverInhibitor::answered(QDBusPendingCallWatcher* call) {
    if (call == nullptr || call != m_asking)
        return;
    m_asking = nullptr;
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError())
        return;
    m_cookie = reply.value();
    emit heldChanged(true);
    if (!m_wanted)
        sendRelease();
}

void ScreenSaverInhibitor::sendRelease() {
    if (!m_cookie)
        return;
    if (std::optional<QDBusConnection> bus = sessionBus()) {
        QDBusMessage uninhibit = screenSaverCall("UnInhibit");
        uninhibit << *m_cookie;
        bus->send(uninhibit);
    }
    m_cookie.reset();
    emit heldChanged(false);
}

} // namespace brisklet::dbus
