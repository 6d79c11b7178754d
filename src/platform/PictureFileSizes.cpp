#include "PictureFileSizes.h"

#include "BoundedWait.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <map>
#include <optional>
#include <string>

namespace brisklet {
namespace {

std::optional<std::int64_t> localFileSize(const QUrl& url) {
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile())
        return std::nullopt;
    return file.size();
}

std::optional<std::int64_t> contentLength(QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 ||
        !length.isValid())
        return std::nullopt;
    return length.toLongLong();
}

} // namespace

void fillUnknownFileSizes(std::vector<PictureInfo>& pictures, int milliseconds) {
    std::map<std::string, std::optional<std::int64_t>> sizes;
    std::map<std::string, QNetworkReply*> pending;
    QNetworkAccessManager network;
    network.setTransferTimeout(milliseconds);
    for (const auto& picture : pictures) {
        if (!picture.sizeToFind() || sizes.count(picture.src) || pending.count(picture.src))
            continue;
        const QUrl url(QString::fromStdString(picture.src), QUrl::StrictMode);
        if (url.isLocalFile())
            sizes[picture.src] = localFileSize(url);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            pending[picture.src] = network.head(QNetworkRequest(url));
    }

    BoundedWait everyReply(milliseconds);
    std::size_t open = pending.size();
    for (const auto& [address, reply] : pending)
        QObject::connect(reply, &QNetworkReply::finished, everyReply.context(), [&] {
            if (--open == 0)
                everyReply.finish();
        });
    if (open > 0)
        everyReply.exec();
    for (auto& [address, reply] : pending) {
        sizes[address] = reply->isFinished() ? contentLength(reply) : std::nullopt;
        reply->abort();
        reply->deleteLater();
    }

    for (auto& picture : pictures) {
        if (picture.sizeToFind())
            picture.fileSize = sizes[picture.src];
    }
}

} // namespace brisklet
