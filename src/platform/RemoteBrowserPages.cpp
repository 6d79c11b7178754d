#include "RemoteBrowserPages.h"

#include "BoundedWait.h"
#include "DocumentSnapshotJson.h"
#include "PictureFileSizes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWebSocket>
#include <memory>

namespace brisklet {
namespace {

constexpr int kNoBrowser = 462;   // the original runtime's "remote server not available"
constexpr int kPageGone = 91;     // "object variable not set": the page closed meanwhile
constexpr int kNotADocument = 13; // "Type mismatch"

Error pageGone(const BrowserTarget& page, const QString& why) {
    return Error{kPageGone, "The page " + page.url + " could not be read: " + why.toStdString() +
                                " It may have been closed; refresh the page list and try again."};
}

// Target ids become part of the debugging address; the browser's own are hex digits.
bool isPlainId(const QString& id) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(id).hasMatch();
}

std::vector<BrowserTarget> readTargets(const QJsonArray& list) {
    std::vector<BrowserTarget> targets;
    for (const QJsonValue& each : list) {
        const QJsonObject target = each.toObject();
        const QString id = target.value(QLatin1String("id")).toString();
        if (!isPlainId(id))
            continue;
        targets.push_back({id.toStdString(),
                           target.value(QLatin1String("type")).toString().toStdString(),
                           target.value(QLatin1String("url")).toString().toStdString()});
    }
    return targets;
}

QByteArray evaluateCommand(const QString& expression) {
    const QJsonObject params{{QStringLiteral("expression"), expression},
                             {QStringLiteral("returnByValue"), true}};
    const QJsonObject command{{QStringLiteral("id"), 1},
                              {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
                              {QStringLiteral("params"), params}};
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

// The string value of an evaluation's answer, or why there is none.
Result<QByteArray> evaluationValue(const BrowserTarget& page, const QByteArray& answer) {
    const QJsonObject root = QJsonDocument::fromJson(answer).object();
    const QJsonObject result = root.value(QLatin1String("result")).toObject();
    if (root.contains(QLatin1String("error")) || result.contains(QLatin1String("exceptionDetails")))
        return pageGone(page, QStringLiteral("the page refused to be read."));
    const QJsonValue value =
        result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    if (!value.isString())
        return Error{kNotADocument, "The page " + page.url + " is not an HTML document."};
    return value.toString().toUtf8();
}

} // namespace

RemoteBrowserPages::RemoteBrowserPages(QUrl endpoint, RemoteBrowserLimits limits)
    : m_endpoint(std::move(endpoint)), m_limits(limits) {}

std::string RemoteBrowserPages::noBrowserMessage(const QUrl& endpoint) {
    const QString port = QString::number(endpoint.port(9222));
    return "No web browser answers at " + endpoint.toString().toStdString() +
           ", so Brisklet cannot see the pages you have open.\n\n"
           "Start Chromium, Chrome or Edge with remote debugging, for example:\n"
           "    chromium --remote-debugging-port=" +
           port.toStdString() +
           "\n    google-chrome --remote-debugging-port=" + port.toStdString() +
           " --user-data-dir=$HOME/.config/brisklet-chrome"
           "\n    microsoft-edge --remote-debugging-port=" +
           port.toStdString() +
           " --user-data-dir=$HOME/.config/brisklet-edge"
           "\nthen open your page there and try again. The address is the setting "
           "[Brisklet] RemoteDebuggingEndpoint in ~/.config/Quillfen.conf.";
}

Result<std::vector<BrowserTarget>> RemoteBrowserPages::targets() {
    if (m_endpoint.scheme() != QLatin1String("http") || m_endpoint.host().isEmpty())
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    QNetworkAccessManager network;
    QUrl listUrl = m_endpoint;
    listUrl.setPath(QStringLiteral("/json/list"));
    QNetworkRequest request(listUrl);
    request.setTransferTimeout(m_limits.list);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    if (!waitForSignal(reply.get(), &QNetworkReply::finished, m_limits.list) ||
        reply->error() != QNetworkReply::NoError)
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    const QJsonDocument list = QJsonDocument::fromJson(reply->readAll());
    if (!list.isArray())
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    return readTargets(list.array());
}

Result<QByteArray> RemoteBrowserPages::evaluate(const BrowserTarget& page,
                                                const QString& expression) {
    if (!isPlainId(QString::fromStdString(page.id)))
        return pageGone(page, QStringLiteral("it has no debugging address."));
    QUrl address = m_endpoint;
    address.setScheme(QStringLiteral("ws"));
    address.setPath(QStringLiteral("/devtools/page/") + QString::fromStdString(page.id));

    // An empty origin sends no Origin header, which the browser requires of outside clients.
    QWebSocket socket{QString()};
    socket.setMaxAllowedIncomingMessageSize(256 * 1024 * 1024);
    socket.open(address);
    if (!waitForSignal(&socket, &QWebSocket::connected, m_limits.connect))
        return pageGone(page, QStringLiteral("its debugging connection did not open."));

    QByteArray answer;
    BoundedWait answered(m_limits.evaluate);
    QObject::connect(&socket, &QWebSocket::textMessageReceived, answered.context(),
                     [&](const QString& message) {
                         if (QJsonDocument::fromJson(message.toUtf8())
                                 .object()
                                 .value(QLatin1String("id"))
                                 .toInt() != 1)
                             return;
                         answer = message.toUtf8();
                         answered.finish();
                     });
    QObject::connect(&socket, &QWebSocket::disconnected, answered.context(),
                     [&] { answered.finish(); });
    socket.sendTextMessage(QString::fromUtf8(evaluateCommand(expression)));
    const bool finished = answered.exec();
    socket.close();
    if (!finished)
        return pageGone(page, QStringLiteral("it did not answer in time."));
    if (answer.isEmpty())
        return pageGone(page, QStringLiteral("the connection closed."));
    return evaluationValue(page, answer);
}

Result<DocumentSnapshot> RemoteBrowserPages::readDocument(const BrowserTarget& page,
                                                          PictureSizes sizes) {
    auto json = evaluate(page, documentSnapshotScript());
    if (!json)
        return json.error();
    auto snapshot = parseDocumentSnapshot(*json);
    if (snapshot && sizes == PictureSizes::FillUnknown)
        fillUnknownFileSizes(snapshot->images, m_limits.fileSizes);
    return snapshot;
}

} // namespace brisklet
