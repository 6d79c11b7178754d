/*
 * Keeps scaled thumbnails by address and gets missing ones on demand. request() puts an address at
 * the front of m_pending and marks it in m_busy. startNext() then starts up to Limits::parallel of
 * them: file addresses are read and decoded on the m_decoders pool, and others go through a
 * BoundedFetch whose body is then decoded on the pool. Every job, failed or not, returns to the
 * cache's own thread through store(), which caches it in m_done, frees its slot, emits arrived()
 * and starts the next.
 */
#include "ThumbnailCache.h"

#include "platform/BoundedFetch.h"
#include "platform/imageformats/PictureFormats.h"
#include "platform/imageformats/ScaledPicture.h"
#include "platform/network/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QUrl>
#include <algorithm>

namespace brisklet::picturegrid {
namespace {

// QBuffer reads the bytes in place; the thumbnail's byte count is what was read, whatever the
// decoder made of it.
Thumbnail decoded(QByteArray bytes, QSize box) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ScaledPicture picture = readScaledPicture(buffer, box);
    return {std::move(picture.image), picture.naturalSize, bytes.size(),
            std::move(picture.problem)};
}

Thumbnail failure(QString problem) {
    Thumbnail thumbnail;
    thumbnail.problem = std::move(problem);
    return thumbnail;
}

} // namespace

ThumbnailCache::ThumbnailCache(QSize box, QObject* parent) : ThumbnailCache(box, {}, parent) {}

ThumbnailCache::ThumbnailCache(QSize box, Limits limits, QObject* parent)
    : QObject(parent), m_box(box), m_limits(limits) {
    // Costs are counted in KiB, as store() counts them: the default 96 MiB gives a capacity of
    // 98304, and the max with 1 keeps a budget under 1 KiB from becoming zero.
    m_done.setMaxCost(std::max<qint64>(1, m_limits.cacheBytes / 1024));
    m_decoders.setMaxThreadCount(2);
    // Here, before a decoder thread reads a picture.
    registerPictureFormats();
}

// Decoders still running post to this object: they must end before it goes.
ThumbnailCache::~ThumbnailCache() {
    // clear() drops the decodes not yet started, so only the running ones are waited for.
    m_decoders.clear();
    m_decoders.waitForDone();
}

const Thumbnail* ThumbnailCache::find(const QString& address) const {
    return m_done.object(address);
}

void ThumbnailCache::request(const QString& address) {
    // Failures are cached too, so a failed address is not tried again while it stays in m_done.
    if (m_done.contains(address))
        return;
    if (m_busy.contains(address)) {
        // Asked again: it is on screen now, so it goes first.
        const auto waiting = std::find(m_pending.begin(), m_pending.end(), address);
        if (waiting != m_pending.end()) {
            m_pending.erase(waiting);
            m_pending.push_front(address);
        }
        // An address already running is no longer in m_pending and is left as it is.
        return;
    }
    m_busy.insert(address);
    m_pending.push_front(address);
    // With pending at 512, the 513th waiting address drops the oldest one, which also leaves
    // m_busy so that a later request can queue it again.
    while (static_cast<int>(m_pending.size()) > m_limits.pending) {
        m_busy.remove(m_pending.back());
        m_pending.pop_back();
    }
    startNext();
}

void ThumbnailCache::startNext() {
    while (m_running < m_limits.parallel && !m_pending.empty()) {
        const QString address = m_pending.front();
        m_pending.pop_front();
        // Counted here and given back in store(), which every path, failures included, ends in.
        ++m_running;
        if (QUrl(address).isLocalFile())
            readFile(address);
        else
            fetch(address);
    }
}

void ThumbnailCache::fetch(const QString& address) {
    auto* fetch = new BoundedFetch(
        QNetworkRequest(QUrl(address)),
        {.maxBytes = m_limits.pictureBytes, .idleTimeout = m_limits.idleTimeout}, this);
    connect(fetch, &BoundedFetch::finished, this, [this, fetch, address] {
        // Deleted later because finished() is still being emitted from it.
        fetch->deleteLater();
        fetched(*fetch, address);
    });
    fetch->get();
}

void ThumbnailCache::fetched(const BoundedFetch& fetch, const QString& address) {
    if (const auto& problem = fetch.failure())
        return store(address, failure(asSentence(describe(*problem))));
    decode(address, fetch.body());
}

void ThumbnailCache::decode(const QString& address, QByteArray bytes) {
    m_decoders.start([this, address, bytes = std::move(bytes), box = m_box]() mutable {
        Thumbnail thumbnail = decoded(std::move(bytes), box);
        // Posting to this object runs store() on the cache's own thread, so its containers are
        // touched from that thread only.
        QMetaObject::invokeMethod(this,
                                  [this, address, thumbnail = std::move(thumbnail)]() mutable {
                                      store(address, std::move(thumbnail));
                                  });
    });
}

void ThumbnailCache::readFile(const QString& address) {
    m_decoders.start([this, address, limit = m_limits.pictureBytes, box = m_box] {
        QFile file;
        Thumbnail thumbnail;
        // A size over the limit is refused before anything is read, and the read itself is capped
        // at the limit.
        if (auto opened = openRegularFile(QUrl(address).toLocalFile(), file); !opened)
            thumbnail = failure(QString::fromStdString(opened.error().description));
        else if (file.size() > limit)
            thumbnail = failure(asSentence(describe({.kind = FetchFailure::Kind::TooLarge})));
        else
            thumbnail = decoded(file.read(limit), box);
        QMetaObject::invokeMethod(this,
                                  [this, address, thumbnail = std::move(thumbnail)]() mutable {
                                      store(address, std::move(thumbnail));
                                  });
    });
}

void ThumbnailCache::store(const QString& address, Thumbnail thumbnail) {
    // Cost is in KiB, rounded down, plus one, so a failure with a null image still costs 1; a 256
    // by 256 ARGB32 image of 262144 bytes costs 257.
    const qint64 cost = thumbnail.image.sizeInBytes() / 1024 + 1;
    m_done.insert(address, new Thumbnail(std::move(thumbnail)), cost);
    m_busy.remove(address);
    --m_running;
    emit arrived(address);
    startNext();
}

} // namespace brisklet::picturegrid
