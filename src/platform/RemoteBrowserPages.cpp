#include "RemoteBrowserPages.h"

#include "BoundedFetch.h"
#include "BoundedWait.h"
#include "DebuggingSession.h"
#include "DocumentSnapshotJson.h"
#include "PictureFileSizes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <memory>

namespace brisklet {
namespace {

constexpr int kNoBrowser = 462;   // the error number of a remote server not available
constexpr int kPageGone = 91;     // "object variable not set": the page closed meanwhile
constexpr int kNotADocument = 13; // "Type mismatch"

Error pageGone(const BrowserTarget& page, const QString& why) {
    return Error{kPageGone, "The page " + page.url + " could not be read: " + why.toStdString() +
                                " It may have been closed; refresh the page list and try again."};
}

// Target ids become part of the debugging address; the browser's own are hex digits.
bool isPlainId(const QString& id) {
    // Anchored at the very end: "$" would also let a final line break through.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return plain.match(id).hasMatch();
}

// Entries whose id is not plain are dropped, so no address is built from such an id; a missing
// type or url becomes an empty string.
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

// The string value of an evaluation's result, or why there is none.
Result<QByteArray> evaluationValue(const BrowserTarget& page, const QJsonObject& result) {
    // The evaluated script threw, which is reported as the page refusing to be read.
    if (result.contains(QLatin1String("exceptionDetails")))
        return pageGone(page, QStringLiteral("the page refused to be read."));
    const QJsonValue value =
        result.value(QLatin1String("result")).toObject().value(QLatin1String("value"));
    // Any result that is not a string value, an absent one included, counts as not an HTML
    // document.
    if (!value.isString())
        return Error{kNotADocument, "The page " + page.url + " is not an HTML document."};
    return value.toString().toUtf8();
}

// Sizes in bytes as served of what the page's frames loaded, as the browser records them.
std::map<std::string, std::int64_t> loadedSizes(const QJsonObject& frameTree) {
    std::map<std::string, std::int64_t> sizes;
    for (const QJsonValue& each : frameTree.value(QLatin1String("resources")).toArray()) {
        const QJsonObject resource = each.toObject();
        const double size = resource.value(QLatin1String("contentSize")).toDouble();
        // A missing contentSize reads as 0 and is skipped, as are failed or canceled loads, so
        // only sizes the browser actually received are kept.
        if (size > 0 && !resource.value(QLatin1String("failed")).toBool() &&
            !resource.value(QLatin1String("canceled")).toBool())
            sizes[resource.value(QLatin1String("url")).toString().toStdString()] =
                static_cast<std::int64_t>(size);
    }
    for (const QJsonValue& child : frameTree.value(QLatin1String("childFrames")).toArray())
        sizes.merge(loadedSizes(child.toObject()));
    return sizes;
}

} // namespace

RemoteBrowserPages::RemoteBrowserPages(QUrl endpoint, RemoteBrowserLimits limits)
    : m_endpoint(std::move(endpoint)), m_limits(limits) {}

std::string RemoteBrowserPages::noBrowserMessage(const QUrl& endpoint) {
    // port(9222) supplies the port when the endpoint names none.
    const std::string port = "--remote-debugging-port=" + std::to_string(endpoint.port(9222));
    return "No web browser answers at " + endpoint.toString().toStdString() +
           ", so Brisklet cannot see the pages you have open.\n\n" + std::string(kExtensionWay) +
           "\n\n"
           "Or start Chromium, Chrome or Edge with remote debugging, for example:\n"
           "    chromium " +
           port +
           "\n"
           "    google-chrome " +
           port +
           " --user-data-dir=$HOME/.config/brisklet-chrome\n"
           "    microsoft-edge " +
           port +
           " --user-data-dir=$HOME/.config/brisklet-edge\n"
           "then open your page there and try again. The address is the setting "
           "[Brisklet] RemoteDebuggingEndpoint in ~/.config/Quillfen.conf.";
}

std::string RemoteBrowserPages::pageNotOpenMessage(const QUrl& endpoint,
                                                   const std::string& pageName) {
    return "No page open in the web browser at " + endpoint.toString().toStdString() + " shows " +
           pageName + ".\n\n" + std::string(kExtensionWay) +
           "\n\nOr open the page in the browser that answers there, then pick it in the "
           "\"Web Page\" list.";
}

Result<std::vector<BrowserTarget>> RemoteBrowserPages::targets() {
    // Only a plain http endpoint with a host is tried; https, ws or an empty setting give the
    // no-browser message straight away.
    if (m_endpoint.scheme() != QLatin1String("http") || m_endpoint.host().isEmpty())
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    QUrl listUrl = m_endpoint;
    // setPath replaces whatever path the endpoint had; scheme, host and port stay.
    listUrl.setPath(QStringLiteral("/json/list"));
    BoundedFetch fetch(QNetworkRequest(listUrl),
                       {.idleTimeout = std::chrono::milliseconds(m_limits.list)});
    fetch.get();
    // A timeout and a failed request get the same message as no browser at all.
    if (!waitForSignal(&fetch, &BoundedFetch::finished, m_limits.list) || fetch.failure())
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    const QJsonDocument list = QJsonDocument::fromJson(fetch.body());
    // A body that is not JSON, or not a JSON array, also counts as no browser.
    if (!list.isArray())
        return Error{kNoBrowser, noBrowserMessage(m_endpoint)};
    return readTargets(list.array());
}

Result<DocumentSnapshot> RemoteBrowserPages::readDocument(const BrowserTarget& page,
                                                          PictureSizes sizes) {
    // The id goes into the address path, so it is checked here too, not only when listing.
    if (!isPlainId(QString::fromStdString(page.id)))
        return pageGone(page, QStringLiteral("it has no debugging address."));
    QUrl address = m_endpoint;
    // Changing only the scheme keeps the endpoint's host and port for the WebSocket address.
    address.setScheme(QStringLiteral("ws"));
    address.setPath(QStringLiteral("/devtools/page/") + QString::fromStdString(page.id));
    auto session = DebuggingSession::open(address, m_limits.connect);
    if (!session)
        return pageGone(page, QString::fromStdString(session.error().description));

    // returnByValue makes the script's string come back in result.value rather than as a remote
    // object reference.
    const QJsonObject evaluate{{QStringLiteral("expression"), documentSnapshotScript()},
                               {QStringLiteral("returnByValue"), true}};
    const auto result =
        (*session)->call(QStringLiteral("Runtime.evaluate"), evaluate, m_limits.evaluate);
    if (!result)
        return pageGone(page, QString::fromStdString(result.error().description));
    const auto json = evaluationValue(page, *result);
    if (!json)
        return json.error();
    auto snapshot = parseDocumentSnapshot(*json);
    // Sizes are looked up only after a successful parse, and only when the caller asked for them.
    if (snapshot && sizes == PictureSizes::FillUnknown)
        fillUnknownSizes(**session, snapshot->images);
    return snapshot;
}

void RemoteBrowserPages::fillUnknownSizes(DebuggingSession& session,
                                          std::vector<PictureInfo>& pictures) {
    const bool anyUnknown = std::any_of(pictures.begin(), pictures.end(),
                                        [](const PictureInfo& p) { return p.sizeToFind(); });
    // Skips the resource-tree call when no picture needs a size.
    if (!anyUnknown)
        return;
    // The page's timing hides the sizes of other sites and keeps only its first entries;
    // the browser's own record of the loaded resources has them all.
    const auto tree = session.call(QStringLiteral("Page.getResourceTree"), {}, m_limits.evaluate);
    // A failed resource-tree call is not an error; the HEAD and file pass below still runs.
    if (tree) {
        const auto loaded = loadedSizes(tree->value(QLatin1String("frameTree")).toObject());
        for (auto& picture : pictures) {
            // Matches picture.src against resource URLs as exact strings.
            if (const auto found = loaded.find(picture.src);
                picture.sizeToFind() && found != loaded.end())
                picture.fileSize = found->second;
        }
    }
    fillUnknownFileSizes(pictures, m_limits.fileSizes);
}

} // namespace brisklet
