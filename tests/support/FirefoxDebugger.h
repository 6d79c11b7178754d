#pragma once

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QString>
#include <functional>
#include <optional>

namespace brisklet::test {

// A client of Firefox's remote debugging protocol on the local socket the browser opens with
// --start-debugger-server PATH: JSON packets, each after its length and a colon. A packet with
// a "type" from an actor is a notification; the first other packet from an actor answers the
// request sent to it. Notifications are kept as they come. Each wait ends within 30 seconds,
// however many other packets come meanwhile.
class FirefoxDebugger {
public:
    // Connects and reads the browser's greeting.
    bool connectTo(const QString& socketPath);

    // Sends the request `type` to `actor`; its answer, or nothing in time.
    std::optional<QJsonObject> request(const QString& actor, const QString& type,
                                       QJsonObject parameters = {});
    // The first notification, received already or to come, that `matches`.
    std::optional<QJsonObject> notification(const std::function<bool(const QJsonObject&)>& matches);
    const QList<QJsonObject>& notifications() const { return m_notifications; }

private:
    std::optional<QJsonObject> nextPacket(const QDeadlineTimer& deadline);
    std::optional<QJsonObject> takePacket();

    QLocalSocket m_socket;
    QByteArray m_received;
    QList<QJsonObject> m_notifications;
};

} // namespace brisklet::test
