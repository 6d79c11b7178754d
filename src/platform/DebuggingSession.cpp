/*
 * Talks to a browser page over a WebSocket at its debugging address. Each call sends one JSON
 * command with a fresh id and waits for the message carrying that id. Every wait is a BoundedWait,
 * so the event loop keeps turning and no wait outlasts its limit. The three error numbers let
 * callers tell silence, a closed connection and a refused command apart.
 */
#include "DebuggingSession.h"

#include "BoundedWait.h"

#include <QJsonDocument>

namespace brisklet {
namespace {

constexpr int kNoAnswer = 1;
constexpr int kClosed = 2;
constexpr int kRefused = 3;

} // namespace

Result<std::unique_ptr<DebuggingSession>> DebuggingSession::open(const QUrl& address,
                                                                 int milliseconds) {
    std::unique_ptr<DebuggingSession> session(new DebuggingSession);
    session->m_socket.setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
    BoundedWait opened(milliseconds);
    QObject::connect(&session->m_socket, &QWebSocket::connected, opened.context(),
                     [&] { opened.finish(); });
    QObject::connect(&session->m_socket, &QWebSocket::disconnected, opened.context(),
                     [&] { opened.finish(); });
    QObject::connect(&session->m_socket,
                     qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), opened.context(),
                     [&] { opened.finish(); });
    session->m_socket.open(address);
    // Connected, disconnected and error all end the wait alike, so the outcome is read from the
    // socket's state instead of from exec().
    opened.exec();
    if (session->m_socket.state() != QAbstractSocket::ConnectedState)
        return Error{0, "its debugging connection did not open."};
    return session;
}

DebuggingSession::~DebuggingSession() {
    m_socket.abort();
}

Result<QJsonObject> DebuggingSession::call(const QString& method, const QJsonObject& params,
                                           int milliseconds) {
    // Ids start at 1 and are never reused in a session, so a late answer to an earlier call that
    // timed out is ignored.
    const int id = ++m_lastId;
    QJsonObject answer;
    bool closed = false;
    BoundedWait answered(milliseconds);
    // Both connections hang on the wait's context, so they go when the call returns and their
    // lambdas never touch these locals afterwards.
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, answered.context(),
                     [&](const QString& message) {
                         const QJsonObject received =
                             QJsonDocument::fromJson(message.toUtf8()).object();
                         if (received.value(QLatin1String("id")).toInt() != id)
                             return; // events and late answers
                         answer = received;
                         answered.finish();
                     });
    QObject::connect(&m_socket, &QWebSocket::disconnected, answered.context(), [&] {
        closed = true;
        answered.finish();
    });
    const QJsonObject command{{QStringLiteral("id"), id},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    m_socket.sendTextMessage(
        QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
    // A false exec() means the limit passed or the wait was abandoned; a disconnect also finishes
    // the wait, so closed is checked only after this.
    if (!answered.exec())
        return Error{kNoAnswer, "it did not answer in time."};
    if (closed)
        return Error{kClosed, "the connection closed."};
    if (answer.contains(QLatin1String("error")))
        return Error{kRefused, "the page refused to be read."};
    // A result that is missing or is not an object gives an empty object.
    return answer.value(QLatin1String("result")).toObject();
}

} // namespace brisklet
