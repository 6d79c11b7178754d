#include "PictureHeaderReader.h"

#include "RegularFile.h"
#include "SparseFile.h"
#include "platform/BoundedFetch.h"
#include "platform/BoundedWait.h"
#include "platform/imageformats/PictureFormats.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QTimer>
#include <QtEndian>

namespace brisklet {
namespace {

std::string typeOfFormat(const QByteArray& format) {
    const std::string named = format.toLower().toStdString();
    return named == "jpeg" ? "jpg" : named;
}

// What the bytes read so far tell, with a TIFF's directory when it was read; no size while
// they do not hold the whole header yet.
PictureHeader decode(const QByteArray& bytes, std::optional<qint64> directoryAt,
                     const QByteArray& directory) {
    SparseFile file;
    file.insert(0, bytes);
    if (directoryAt)
        file.insert(*directoryAt, directory);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    PictureHeader header;
    // Asked first: a reader that failed on the size may not know the format any more.
    header.type = typeOfFormat(reader.format());
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        header.natural = PixelSize{size.width(), size.height()};
    return header;
}

// Where a TIFF header points to the first directory, which holds the size: libtiff writes it
// after the pixels.
std::optional<qint64> tiffDirectoryOffset(const QByteArray& bytes) {
    if (bytes.size() < 8)
        return std::nullopt;
    if (bytes.startsWith(QByteArrayView("II*\0", 4)))
        return qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (bytes.startsWith(QByteArrayView("MM\0*", 4)))
        return qFromBigEndian<quint32>(bytes.constData() + 4);
    return std::nullopt;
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

// Bytes of a file or data: address from `from` on, read where they stand.
Result<QByteArray> bytesInPlace(const QString& address, const QUrl& url, qint64 from,
                                qint64 maxBytes) {
    if (!url.isLocalFile())
        return dataPayload(address).value_or(QByteArray()).mid(from, maxBytes);
    QFile file;
    if (const Status opened = openRegularFile(url.toLocalFile(), file); !opened)
        return opened.error();
    file.seek(from);
    return file.read(maxBytes);
}

// A Content-Range as it is written: where the range starts, and the whole file's length.
QRegularExpressionMatch contentRange(const BoundedFetch& fetch) {
    static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+)$"));
    return range.match(QString::fromLatin1(fetch.rawHeader("Content-Range")));
}

// Whether the answer is the range asked for from `offset`: a server may send the whole file.
bool answersFrom(const BoundedFetch& fetch, qint64 offset) {
    const auto range = contentRange(fetch);
    return fetch.status() == 206 && range.hasMatch() && range.captured(1).toLongLong() == offset;
}

// The whole file's length: the total of a Content-Range, or the length of a whole answer.
std::optional<std::int64_t> fileLength(const BoundedFetch& fetch) {
    const auto range = contentRange(fetch);
    if (fetch.status() == 206 && range.hasMatch())
        return range.captured(2).toLongLong();
    const QVariant length = fetch.header(QNetworkRequest::ContentLengthHeader);
    if (fetch.status() == 200 && length.isValid())
        return length.toLongLong();
    return std::nullopt;
}

std::string kilobytesText(qint64 bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

// Why the bytes read, all there will be, gave no size; `pastBound` when it lies past them.
std::string whyNoSize(const PictureHeader& header, bool pastBound, qint64 maxBytes,
                      const BoundedFetch* fetch) {
    if (pastBound)
        return "no picture size in its first " + kilobytesText(maxBytes);
    if (!header.type.empty())
        return "its " + header.type + " header cannot be read";
    const QString contentType =
        fetch != nullptr ? fetch->header(QNetworkRequest::ContentTypeHeader).toString() : QString();
    return "not a picture" +
           (contentType.isEmpty() ? std::string() : " (" + contentType.toStdString() + ")");
}

} // namespace

struct PictureHeaderReader::Read {
    std::size_t index = 0;
    std::unique_ptr<BoundedFetch> fetch; // none for what is read where it stands
    QByteArray bytes;                    // the file's first bytes
    std::optional<std::int64_t> length;  // the whole file's, as the answer to them said
    // A TIFF's directory, read where its header points when that lies past the first bytes.
    std::optional<qint64> directoryAt;
    QByteArray directory;
};

PictureHeaderReader::PictureHeaderReader(HeaderReadOptions options, QObject* parent)
    : QObject(parent), m_options(options) {
    registerPictureFormats();
}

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
    const QUrl url(QString::fromStdString(m_addresses[index]), QUrl::StrictMode);
    Read& raw = *read;
    m_active.push_back(std::move(read));
    if (!url.isLocalFile() && url.scheme().toLower() != QLatin1String("data"))
        return fetch(raw, 0, raw.bytes);
    readInPlace(raw, 0, raw.bytes);
}

void PictureHeaderReader::fetch(Read& read, qint64 from, QByteArray& into) {
    QNetworkRequest request(
        QUrl(QString::fromStdString(m_addresses[read.index]), QUrl::StrictMode));
    request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + "-" +
                                      QByteArray::number(from + m_options.maxBytes - 1));
    read.fetch = std::make_unique<BoundedFetch>(
        request, FetchOptions{.deadline = m_options.timeout, .asServed = true});
    connect(read.fetch.get(), &BoundedFetch::received, this,
            [this, &read, &into](const QByteArray& piece) {
                into += piece.left(m_options.maxBytes - into.size());
                received(read);
            });
    connect(read.fetch.get(), &BoundedFetch::finished, this, [this, &read] {
        if (const auto& failure = read.fetch->failure())
            return end(read, {.problem = describe(*failure).toStdString()});
        received(read);
    });
    read.fetch->get(BoundedFetch::Body::Streamed);
}

void PictureHeaderReader::readInPlace(Read& read, qint64 from, QByteArray& into) {
    const QString address = QString::fromStdString(m_addresses[read.index]);
    QTimer::singleShot(
        0, this,
        [this, &read, &into,
         bytes = bytesInPlace(address, QUrl(address, QUrl::StrictMode), from, m_options.maxBytes)] {
            if (!bytes)
                return end(read, {.problem = bytes.error().description});
            into = *bytes;
            received(read);
        });
}

// A TIFF whose header points past the bytes the bound lets in (libtiff writes the directory
// last) has its directory read where it lies instead; whether it does.
bool PictureHeaderReader::readFarDirectory(Read& read) {
    const std::optional<qint64> at = tiffDirectoryOffset(read.bytes);
    if (!at || *at < m_options.maxBytes)
        return false;
    read.directoryAt = at;
    if (read.fetch != nullptr)
        fetch(read, *at, read.directory);
    else
        readInPlace(read, *at, read.directory);
    return true;
}

// Ends the read once the header is understood, the bound is reached or the answer is complete.
void PictureHeaderReader::received(Read& read) {
    const BoundedFetch* fetch = read.fetch.get();
    if (!read.directoryAt) {
        if (fetch != nullptr)
            read.length = fileLength(*fetch);
        if (readFarDirectory(read))
            return;
    }
    // A server may answer the directory's range with the file from its start: no directory.
    const bool wrongAnswer =
        read.directoryAt && fetch != nullptr && !answersFrom(*fetch, *read.directoryAt);
    PictureHeader header = wrongAnswer ? PictureHeader{.type = "tiff"}
                                       : decode(read.bytes, read.directoryAt, read.directory);
    const qint64 arrived = read.directoryAt ? read.directory.size() : read.bytes.size();
    const bool complete =
        wrongAnswer || fetch == nullptr || fetch->isFinished() || arrived >= m_options.maxBytes;
    if (!header.natural && !complete)
        return;
    header.bytes = read.length;
    if (!header.natural)
        header.problem =
            whyNoSize(header, read.directoryAt || read.bytes.size() >= m_options.maxBytes,
                      m_options.maxBytes, fetch);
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
    // Every read ends by its own limits, at most two fetches (a TIFF's directory); the wait's
    // bound only guards against a reader that would not.
    const auto rounds = (addresses.size() + options.maxParallel - 1) / options.maxParallel;
    BoundedWait everyRead(static_cast<int>(options.timeout.count() * (2 * rounds + 1)));
    QObject::connect(&reader, &PictureHeaderReader::finished, everyRead.context(),
                     [&] { everyRead.finish(); });
    reader.start(addresses);
    everyRead.exec();
}

} // namespace brisklet
