/*
 * Speaks the length-prefixed JSON framing over a QLocalSocket. Bytes that arrive collect in
 * m_received, which is shared by every call. takePacket cuts whole frames from it, and nextPacket
 * waits under a deadline and keeps every notification it passes in m_notifications. request and
 * notification both build on nextPacket. m_notifications is never cleared, so notification can
 * return a packet it already returned before.
 */
#include "FirefoxDebugger.h"

#include <QJsonDocument>
#include <QThread>

namespace brisklet::test {
namespace {

// Each call gets one deadline of this length, however many packets arrive meanwhile.
constexpr int kAnswerWithinMs = 30000;

bool isNotification(const QJsonObject& packet) {
    return packet.contains(QStringLiteral("type"));
}

} // namespace

bool FirefoxDebugger::connectTo(const QString& socketPath) {
    // Firefox makes the socket's file before it listens on it: a refusal meanwhile is retried.
    const QDeadlineTimer deadline(kAnswerWithinMs);
    m_socket.connectToServer(socketPath);
    // remainingTime shrinks with each attempt. abort clears the refused connection before the next
    // try, 50 ms later.
    while (!m_socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
        m_socket.abort();
        m_socket.connectToServer(socketPath);
    }
    const auto greeting = nextPacket(deadline);
    return greeting && greeting->value(QStringLiteral("from")) == QStringLiteral("root");
}

std::optional<QJsonObject> FirefoxDebugger::request(const QString& actor, const QString& type,
                                                    QJsonObject parameters) {
    parameters.insert(QStringLiteral("to"), actor);
    parameters.insert(QStringLiteral("type"), type);
    const QByteArray packet = QJsonDocument(parameters).toJson(QJsonDocument::Compact);
    const QDeadlineTimer deadline(kAnswerWithinMs);
    // Frame = byte count, colon, compact JSON. {"to":"root","type":"getRoot"} is 30 bytes and goes
    // out as 30:{"to":"root","type":"getRoot"}.
    m_socket.write(QByteArray::number(packet.size()) + ':' + packet);
    // This write wait has its own full 30 s and does not draw on the deadline.
    if (!m_socket.waitForBytesWritten(kAnswerWithinMs))
        return std::nullopt;
    // Packets from other actors are passed over, and so are notifications from this actor;
    // nextPacket has already stored the notifications. Non-notification packets from other actors
    // are dropped.
    while (const auto packet = nextPacket(deadline)) {
        if (packet->value(QStringLiteral("from")).toString() != actor)
            continue;
        if (!isNotification(*packet))
            return packet;
    }
    return std::nullopt;
}

std::optional<QJsonObject>
FirefoxDebugger::notification(const std::function<bool(const QJsonObject&)>& matches) {
    // Stored notifications are checked first, oldest first.
    for (const auto& each : m_notifications) {
        if (matches(each))
            return each;
    }
    const QDeadlineTimer deadline(kAnswerWithinMs);
    // Packets that are not notifications, arriving here, are consumed and not kept.
    while (const auto packet = nextPacket(deadline)) {
        if (isNotification(*packet) && matches(*packet))
            return packet;
    }
    return std::nullopt;
}

// The next packet, notifications kept on the way; nothing when none comes in time.
std::optional<QJsonObject> FirefoxDebugger::nextPacket(const QDeadlineTimer& deadline) {
    // Parses what is already buffered before waiting, so packets that arrived together are
    // returned one per call without blocking.
    for (;;) {
        if (auto packet = takePacket()) {
            if (isNotification(*packet))
                m_notifications.append(*packet);
            return packet;
        }
        if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
        m_received += m_socket.readAll();
    }
}

// A whole packet from what has arrived, if there is one.
std::optional<QJsonObject> FirefoxDebugger::takePacket() {
    const qsizetype colon = m_received.indexOf(':');
    // A colon at index 0 or no colon at all (-1) means the length is not complete yet; the bytes
    // stay buffered.
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const qsizetype length = m_received.left(colon).toLongLong(&ok);
    // Until the whole body is in, nothing is removed. A later call retries once more bytes are
    // appended.
    if (!ok || m_received.size() < colon + 1 + length)
        return std::nullopt;
    // A body that is not a JSON object gives an empty object, which is still removed from the
    // buffer.
    const auto packet = QJsonDocument::fromJson(m_received.mid(colon + 1, length)).object();
    m_received.remove(0, colon + 1 + length);
    return packet;
}

} // namespace brisklet::test
