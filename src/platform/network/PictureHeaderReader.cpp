#include "PictureHeaderReader.h"

#include "platform/BoundedWait.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <algorithm>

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

// The whole file's length: the total of a Content-Range, or the length of a whole answer.
std::optional<std::int64_t> fileLength(QNetworkReply& reply, int status) {
    static const QRegularExpression total(QStringLiteral("^bytes \\d+-\\d+/(\\d+)$"));
    const auto range = total.match(QString::fromLatin1(reply.rawHeader("Content-Range")));
    if (status == 206 && range.hasMatch())
        return range.captured(1).toLongLong();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (status == 200 && length.isValid())
        return length.toLongLong();
    return std::nullopt;
}

std::string kilobytesText(qint64 bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

} // namespace

struct PictureHeaderReader::Read {
    std::size_t index = 0;
    QNetworkReply* reply = nullptr;
    QByteArray bytes;
    QTimer limit;

    ~Read() {
        if (reply != nullptr) {
            reply->disconnect();
            if (!reply->isFinished())
                reply->abort();
            reply->deleteLater();
        }
    }
};

PictureHeaderReader::PictureHeaderReader(HeaderReadOptions options, QObject* parent)
    : QObject(parent), m_options(options) {
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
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
    const QString address = QString::fromStdString(m_addresses[index]);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    Read& raw = *read;
    m_active.push_back(std::move(read));
    m_mostAtOnce = std::max(m_mostAtOnce, static_cast<int>(m_active.size()));

    if (scheme == QLatin1String("data")) {
        const auto payload = dataPayload(address);
        raw.bytes = payload.value_or(QByteArray()).left(m_options.maxBytes);
        return QTimer::singleShot(0, this, [this, &raw] { received(raw); });
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("file")) {
        return QTimer::singleShot(
            0, this, [this, &raw] { end(raw, {.problem = "cannot be read from this address"}); });
    }
    QNetworkRequest request(url);
    request.setRawHeader("Range", "bytes=0-" + QByteArray::number(m_options.maxBytes - 1));
    request.setRawHeader("Accept-Encoding", "identity");
    raw.reply = m_network.get(request);
    raw.reply->setReadBufferSize(m_options.maxBytes);
    connect(raw.reply, &QNetworkReply::readyRead, this, [this, &raw] { received(raw); });
    connect(raw.reply, &QNetworkReply::finished, this, [this, &raw] { received(raw); });
    raw.limit.setSingleShot(true);
    connect(&raw.limit, &QTimer::timeout, this, [this, &raw] {
        end(raw, {.problem = "no answer within " +
                             std::to_string(m_options.timeout.count() / 1000) + " seconds"});
    });
    raw.limit.start(m_options.timeout);
}

// Takes what arrived, up to the bound, and ends the read once the header is understood, the
// bound is reached or the answer is complete.
void PictureHeaderReader::received(Read& read) {
    QNetworkReply* reply = read.reply;
    int status = 0;
    if (reply != nullptr) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 0 && status != 200 && status != 206)
            return end(read, {.problem = "the server answered " + std::to_string(status)});
        if (reply->isFinished() && reply->error() != QNetworkReply::NoError)
            return end(read, {.problem = reply->errorString().toStdString()});
        read.bytes += reply->read(m_options.maxBytes - read.bytes.size());
    }
    PictureHeader header = decode(read.bytes);
    const bool complete =
        reply == nullptr || reply->isFinished() || read.bytes.size() >= m_options.maxBytes;
    if (!header.natural && !complete)
        return;
    if (reply != nullptr)
        header.bytes = fileLength(*reply, status);
    if (!header.natural) {
        const QString contentType =
            reply != nullptr ? reply->header(QNetworkRequest::ContentTypeHeader).toString()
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
