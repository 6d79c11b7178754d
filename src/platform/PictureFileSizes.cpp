/*
 * Fills in picture file sizes the page could not give. Local files are measured at once. Each http
 * or https address gets one HEAD request, all sent together and awaited under a single bound.
 * Finally every picture still to be sized takes what its address yielded.
 */
#include "PictureFileSizes.h"

#include "BoundedFetch.h"
#include "BoundedWait.h"

#include <QFileInfo>
#include <QUrl>
#include <map>
#include <memory>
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

std::optional<std::int64_t> contentLength(const BoundedFetch& fetch) {
    const QVariant length = fetch.header(QNetworkRequest::ContentLengthHeader);
    if (!fetch.isFinished() || fetch.failure() || !length.isValid())
        return std::nullopt;
    return length.toLongLong();
}

} // namespace

void fillUnknownFileSizes(std::vector<PictureInfo>& pictures, int milliseconds) {
    std::map<std::string, std::optional<std::int64_t>> sizes;
    std::map<std::string, std::unique_ptr<BoundedFetch>> pending;
    const FetchOptions options{.idleTimeout = std::chrono::milliseconds(milliseconds)};
    for (const auto& picture : pictures) {
        // An address met twice is looked up once; later pictures with it share the first one's
        // answer.
        if (!picture.sizeToFind() || sizes.count(picture.src) || pending.count(picture.src))
            continue;
        const QUrl url(QString::fromStdString(picture.src), QUrl::StrictMode);
        if (url.isLocalFile())
            sizes[picture.src] = localFileSize(url);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            pending[picture.src] = std::make_unique<BoundedFetch>(QNetworkRequest(url), options);
    }

    BoundedWait everyReply(milliseconds);
    // Counts replies still open; the last one to finish ends the wait early.
    std::size_t open = pending.size();
    for (const auto& [address, fetch] : pending) {
        QObject::connect(fetch.get(), &BoundedFetch::finished, everyReply.context(), [&] {
            if (--open == 0)
                everyReply.finish();
        });
        fetch->head();
    }
    if (open > 0)
        everyReply.exec();
    // A fetch still running when the wait ran out has no finished reply, so contentLength gives
    // unknown.
    for (const auto& [address, fetch] : pending)
        sizes[address] = contentLength(*fetch);

    for (auto& picture : pictures) {
        if (picture.sizeToFind())
            picture.fileSize = sizes[picture.src];
    }
}

} // namespace brisklet
