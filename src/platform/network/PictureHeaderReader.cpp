#include "PictureHeaderReader.h"

#include "RegularFile.h"
#include "platform/BoundedFetch.h"
#include "platform/BoundedWait.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QTimer>

namespace brisklet {
namespace {

std::string typeOfFormat(const QByteArray& format) {
    const std::string named = format.toLower().toStdString();
    return named == "jpeg" ? "jpg" : named;
}

// What the bytes read so far tell; no size while they do not hold the whole header yet.
PictureHeader decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    PictureHeader header;
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        header.natural = PixelSize{size.width(), size.height()};
    header.type = typeOfFormat(reader.format());
    return header;
}

// The payload of a data: address, or nothing when it is not one that can be read.
std::optional<QByteArray> dataPayload(const QString& address) {
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QByteArray payload = address.mid(comma + 1).toLatin1();
    if (address.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
        return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    return QByteArray::fromPercentEncoding(payload);
}

// The first bytes of a file or data: address, read where they stand.
Result<QByteArray> bytesInPlace(const QString& address, const QUrl& url, qint64 maxBytes) {
    if (!url.isLocalFile())
        return dataPayload(address).value_or(QByteArray()).left(maxBytes);
    QFile file;
    if (const Status opened = openRegularFile(url.toLocalFile(), file); !opened)
        return opened.error();
    return file.read(maxBytes);
}

// The whole file's length: the total of a Content-Range, or the length of a whole answer.
std::optional<std::int64_t> fileLength(const BoundedFetch& fetch) {
    static const QRegularExpression total(QStringLiteral("^bytes \\d+-\\d+/(\\d+)$"));
    const auto range = total.match(QString::fromLatin1(fetch.rawHeader("Content-Range")));
    if (fetch.status() == 206 && range.hasMatch())
        return range.captured(1).toLongLong();
    const QVariant length = fetch.header(QNetworkRequest::ContentLengthHeader);
    if (fetch.status() == 200 && length.isValid())
        return length.toLongLong();
    return std::nullopt;
}

std::string kilobytesText(qint64 bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

} // namespace

struct PictureHeaderReader::Read {
    std::size_t index = 0;
    std::unique_ptr<BoundedFetch> fetch; // none for what is read where it stands
    QByteArray bytes;
};

PictureHeaderReader::PictureHeaderReader(HeaderReadOptions options, QObject* parent)
    : QObject(parent), m_options(options) {}

PictureHeaderReader::~PictureHeaderReader() = default;

void PictureHeaderReader::start(std::vector<std::string> addresses) {
    m_addresses = std::move(addresses);
    m_active.clear();
    m_next = 0;
    m_done = 0;
    startNext();
    if (m_addresses.empty())
        emit finished();
}

void PictureHeaderReader::startNext() {
    while (m_next < m_addresses.size() &&
           m_active.size() < static_cast<std::size_t>(m_options.maxParallel))
        begin(m_next++);
}

void PictureHeaderReader::begin(std::size_t index) {
    auto read = std::make_unique<Read>();
    read->index = index;
    const QString address = QString::fromStdString(m_addresses[index]);
    const QUrl url(address, QUrl::StrictMode);
    Read& raw = *read;
    m_active.push_back(std::move(read));

    if (!url.isLocalFile() && url.scheme().toLower() != QLatin1String("data"))
        return fetch(raw, url);
    QTimer::singleShot(0, this,
                       [this, &raw, bytes = bytesInPlace(address, url, m_options.maxBytes)] {
                           if (!bytes)
                               return end(raw, {.problem = bytes.error().description});
                           raw.bytes = *bytes;
                           received(raw);
                       });
}

void PictureHeaderReader::fetch(Read& read, const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("Range", "bytes=0-" + QByteArray::number(m_options.maxBytes - 1));
    read.fetch = std::make_unique<BoundedFetch>(
        request, FetchOptions{.deadline = m_options.timeout, .asServed = true});
    connect(read.fetch.get(), &BoundedFetch::received, this,
            [this, &read](const QByteArray& piece) {
                read.bytes += piece.left(m_options.maxBytes - read.bytes.size());
                received(read);
            });
    connect(read.fetch.get(), &BoundedFetch::finished, this, [this, &read] {
        if (const auto& failure = read.fetch->failure())
            return end(read, {.problem = describe(*failure).toStdString()});
        received(read);
    });
    read.fetch->get(BoundedFetch::Body::Streamed);
}

// Ends the read once the header is understood, the bound is reached or the answer is complete.
void PictureHeaderReader::received(Read& read) {
    const BoundedFetch* fetch = read.fetch.get();
    PictureHeader header = decode(read.bytes);
    const bool complete =
        fetch == nullptr || fetch->isFinished() || read.bytes.size() >= m_options.maxBytes;
    if (!header.natural && !complete)
        return;
    if (fetch != nullptr)
        header.bytes = fileLength(*fetch);
    if (!header.natural) {
        const QString contentType =
            fetch != nullptr ? fetch->header(QNetworkRequest::ContentTypeHeader).toString()
                             : QString();
        header.problem = read.bytes.size() >= m_options.maxBytes
                             ? "no picture size in its first " + kilobytesText(m_options.maxBytes)
                             : "not a picture" + (contentType.isEmpty()
                                                      ? std::string()
                                                      : " (" + contentType.toStdString() + ")");
    }
    end(read, std::move(header));
}

void PictureHeaderReader::end(Read& read, PictureHeader header) {
    const int index = static_cast<int>(read.index);
    std::erase_if(m_active, [&](const auto& active) { return active.get() == &read; });
    ++m_done;
    emit headerRead(index, header);
    startNext();
    if (m_done == m_addresses.size())
        emit finished();
}

void readUnknownNaturalSizes(std::vector<HarvestedPicture>& pictures, HeaderReadOptions options) {
    std::vector<std::size_t> unknown;
    std::vector<std::string> addresses;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].natural) {
            unknown.push_back(i);
            addresses.push_back(pictures[i].address);
        }
    }
    if (addresses.empty())
        return;
    PictureHeaderReader reader(options);
    QObject::connect(&reader, &PictureHeaderReader::headerRead,
                     [&](int index, const PictureHeader& header) {
                         HarvestedPicture& picture = pictures[unknown[index]];
                         picture.natural = header.natural;
                         // Bytes the page was served for an address that gives no picture
                         // are an error answer's, not the picture's.
                         picture.bytes = !header.problem.empty() ? std::nullopt
                                         : picture.bytes         ? picture.bytes
                                                                 : header.bytes;
                         picture.type = header.type.empty() ? picture.type : header.type;
                         picture.problem = header.problem;
                     });
    // Every read ends by its own limit; the wait's bound only guards against a reader that
    // would not.
    const auto rounds = (addresses.size() + options.maxParallel - 1) / options.maxParallel;
    BoundedWait everyRead(static_cast<int>(options.timeout.count() * (rounds + 1)));
    QObject::connect(&reader, &PictureHeaderReader::finished, everyRead.context(),
                     [&] { everyRead.finish(); });
    reader.start(addresses);
    everyRead.exec();
}

} // namespace brisklet
