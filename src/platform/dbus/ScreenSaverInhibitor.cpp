#include "ScreenSaverInhibitor.h"

#include "SessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace brisklet::dbus {
namespace {

// Nothing waits for the answer, so a busy desktop is given the bus's own time: a hold granted
// after a shorter bound would have no cookie to end it.
constexpr int kAnswerBound = 25000;

QDBusMessage screenSaverCall(const char* method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QLatin1String(method));
}

void sendUnInhibit(uint cookie) {
    if (std::optional<QDBusConnection> bus = sessionBus()) {
        QDBusMessage uninhibit = screenSaverCall("UnInhibit");
        uninhibit << cookie;
        bus->send(uninhibit);
    }
}

std::optional<uint> grantedCookie(const QDBusPendingCall& call) {
    const QDBusPendingReply<uint> reply = call;
    if (reply.isError())
        return std::nullopt;
    return reply.value();
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QString reason, QObject* parent)
    : QObject(parent), m_reason(std::move(reason)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (m_asking == nullptr) {
        sendRelease();
        return;
    }
    // A hold still being granted outlives this object and is ended as soon as it is granted,
    // without holding up whoever destroys it.
    m_asking->disconnect(this);
    m_asking->setParent(nullptr);
    connect(m_asking, &QDBusPendingCallWatcher::finished, m_asking,
            [](QDBusPendingCallWatcher* call) {
                if (const std::optional<uint> cookie = grantedCookie(*call))
                    sendUnInhibit(*cookie);
                call->deleteLater();
            });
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
    m_cookie = grantedCookie(*call);
    if (!m_cookie)
        return;
    emit heldChanged(true);
    if (!m_wanted)
        sendRelease();
}

void ScreenSaverInhibitor::sendRelease() {
    if (!m_cookie)
        return;
    sendUnInhibit(*m_cookie);
    m_cookie.reset();
    emit heldChanged(false);
}

} // namespace brisklet::dbus
