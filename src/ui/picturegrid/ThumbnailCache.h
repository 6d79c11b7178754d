#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <deque>

namespace brisklet {
class BoundedFetch;
}

namespace brisklet::picturegrid {

// A picture as its thumbnail found it.
struct Thumbnail {
    QImage image;      // within the cache's box, its shape kept; null when it failed
    QSize naturalSize; // the picture's own size, when it could be read
    qint64 bytes = -1; // what its address served
    QString problem;   // why there is no image
};

// Thumbnails by address, for the cells a grid paints. Only what is asked for is fetched, the
// latest asked first, a few at a time; pictures are decoded scaled into the box off the
// window's thread (readScaledPicture(), in every format it reads, within its bound on pixels)
// and only the scaled image is kept, within a bound on memory. File addresses
// are read when they name a regular file; any other address goes to a bounded fetch, which
// says why when it is not one that can be fetched.
class ThumbnailCache final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int parallel = 6;
        int pending = 512;                      // asked for and not started: the oldest drop out
        qint64 pictureBytes = 32 * 1024 * 1024; // larger pictures are not fetched whole
        std::chrono::milliseconds idleTimeout{30000};
        qint64 cacheBytes = 96 * 1024 * 1024;
    };

    explicit ThumbnailCache(QSize box, QObject* parent = nullptr);
    ThumbnailCache(QSize box, Limits limits, QObject* parent = nullptr);
    ~ThumbnailCache() override;

    QSize box() const { return m_box; }
    // The thumbnail when it has come; null before.
    const Thumbnail* find(const QString& address) const;
    // Wants the thumbnail now; arrived() follows once it has come.
    void request(const QString& address);

signals:
    void arrived(const QString& address);

private:
    void startNext();
    void fetch(const QString& address);
    void fetched(const BoundedFetch& fetch, const QString& address);
    void decode(const QString& address, QByteArray bytes);
    void readFile(const QString& address);
    void store(const QString& address, Thumbnail thumbnail);

    QSize m_box;
    Limits m_limits;
    QThreadPool m_decoders;
    QCache<QString, Thumbnail> m_done;
    std::deque<QString> m_pending; // latest first
    QSet<QString> m_busy;          // pending, fetching or decoding
    int m_running = 0;
};

} // namespace brisklet::picturegrid
