#pragma once

#include "common/Result.h"

#include <QJsonObject>
#include <QUrl>
#include <QWebSocket>
#include <memory>

namespace brisklet {

// One remote-debugging connection to a browser page: a command goes out, its answer comes
// back, every wait bounded. Opened without an Origin header, which the browser demands of
// clients that are not web pages.
class DebuggingSession {
public:
    // An error when the page refuses the connection or it does not open in time.
    static Result<std::unique_ptr<DebuggingSession>> open(const QUrl& address, int milliseconds);
    ~DebuggingSession();

    // The command's result object; an error when the page answers with one, closes the
    // connection or stays silent for `milliseconds`.
    Result<QJsonObject> call(const QString& method, const QJsonObject& params, int milliseconds);

private:
    DebuggingSession() = default;

    QWebSocket m_socket{QString()}; // an empty origin sends no Origin header
    int m_lastId = 0;
};

} // namespace brisklet
