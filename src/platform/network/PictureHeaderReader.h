#pragma once

#include "pages/HarvestedPicture.h"

#include <QObject>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brisklet {

struct HeaderReadOptions {
    int maxParallel = 6;
    // Enough for the header of every usual picture format; never more is read, whatever the
    // server sends.
    qint64 maxBytes = 64 * 1024;
    // A read that has not ended by then says so.
    std::chrono::milliseconds timeout{10000};
};

// What a picture's first bytes tell of it.
struct PictureHeader {
    std::optional<PixelSize> natural;
    std::optional<std::int64_t> bytes; // the whole file's, when the server says
    std::string type;                  // "jpg", "png", ... as the bytes show it
    std::string problem;               // why there is no size
};

// Reads the natural sizes of pictures from their first bytes: a ranged request per picture
// (http, https; file and data: addresses are read where they stand), a few at once, each
// stopped as soon as its header is understood or the byte bound is reached. A TIFF whose
// directory lies past them (where libtiff writes it) has that read as well, within the bound.
class PictureHeaderReader final : public QObject {
    Q_OBJECT
public:
    explicit PictureHeaderReader(HeaderReadOptions options = {}, QObject* parent = nullptr);
    ~PictureHeaderReader() override;

    // Starts reading; headerRead() follows for each address as it arrives (possibly at once),
    // then finished(), also for an empty list.
    void start(std::vector<std::string> addresses);

signals:
    void headerRead(int index, const brisklet::PictureHeader& header);
    void finished();

private:
    struct Read;

    void startNext();
    void begin(std::size_t index);
    // Bytes of the picture from `from` on, up to the byte bound, into `into`; received() follows.
    void fetch(Read& read, qint64 from, QByteArray& into);
    void readInPlace(Read& read, qint64 from, QByteArray& into);
    bool readFarDirectory(Read& read);
    void received(Read& read);
    void end(Read& read, PictureHeader header);

    HeaderReadOptions m_options;
    std::vector<std::string> m_addresses;
    std::vector<std::unique_ptr<Read>> m_active;
    std::size_t m_next = 0;
    std::size_t m_done = 0;
};

// Reads the headers of the pictures whose natural size is not known yet, waiting at most
// `options.timeout` beyond the reads themselves; fills their natural size, bytes, type and
// problem.
void readUnknownNaturalSizes(std::vector<HarvestedPicture>& pictures,
                             HeaderReadOptions options = {});

} // namespace brisklet
