#include "AvifHandler.h"

#include "PictureFormats.h"

#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>
#include <QVariant>
#include <QtEndian>
#include <algorithm>
#include <avif/avif.h>

namespace brisklet {
namespace {

Q_LOGGING_CATEGORY(avifLog, "brisklet.imageformats.avif")

// An ISO media file whose file type box names an AVIF brand, major or compatible.
bool isAvifFile(const QByteArray& head) {
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return false;
    const qsizetype boxEnd =
        std::min<qsizetype>(head.size(), qFromBigEndian<quint32>(head.constData()));
    for (qsizetype brand = 8; brand + 4 <= boxEnd; brand += 4) {
        if (brand == 12) // the minor version, a number
            continue;
        const QByteArray name = head.mid(brand, 4);
        if (name == "avif" || name == "avis")
            return true;
    }
    return false;
}

qint64 pixelsOf(QSize size) {
    return qint64(size.width()) * size.height();
}

// The frame in 8-bit RGBA, or a null image when it cannot be had.
QImage rgbaOf(const avifImage& frame) {
    QImage image;
    const QImage::Format format =
        frame.alphaPlane != nullptr ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888;
    if (!QImageIOHandler::allocateImage(QSize(int(frame.width), int(frame.height)), format, &image))
        return {};
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, &frame);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = image.bits();
    rgb.rowBytes = static_cast<uint32_t>(image.bytesPerLine());
    if (const avifResult result = avifImageYUVToRGB(&frame, &rgb); result != AVIF_RESULT_OK) {
        qCWarning(avifLog, "cannot convert the picture to RGB: %s", avifResultToString(result));
        return {};
    }
    return image;
}

} // namespace

void AvifHandler::DecoderDeleter::operator()(avifDecoder* decoder) const {
    avifDecoderDestroy(decoder);
}

AvifHandler::AvifHandler() = default;

AvifHandler::~AvifHandler() = default;

bool AvifHandler::canRead(QIODevice* device) {
    return device != nullptr && isAvifFile(device->peek(64));
}

bool AvifHandler::canRead() const {
    if (m_parseTried ? !isAvifFile(m_bytes.left(64)) : !canRead(device()))
        return false;
    setFormat("avif");
    return true;
}

bool AvifHandler::read(QImage* image) {
    if (!parsed()) {
        qCWarning(avifLog, "no AVIF header: %s", m_parseFailure.constData());
        return false;
    }
    return decode(image);
}

QVariant AvifHandler::option(ImageOption option) const {
    if (option == Size && parsed())
        return m_size;
    if (option == ScaledSize)
        return m_scaledSize;
    return {};
}

void AvifHandler::setOption(ImageOption option, const QVariant& value) {
    if (option == ScaledSize)
        m_scaledSize = value.toSize();
}

bool AvifHandler::supportsOption(ImageOption option) const {
    return option == Size || option == ScaledSize;
}

bool AvifHandler::parsed() const {
    if (m_parseTried || device() == nullptr)
        return m_decoder != nullptr;
    m_parseTried = true;
    m_bytes = device()->readAll();
    m_decoder.reset(avifDecoderCreate());
    // Exif and XMP may lie after the pixels: the header alone must tell the size.
    m_decoder->ignoreExif = AVIF_TRUE;
    m_decoder->ignoreXMP = AVIF_TRUE;
    // Every size libavif can parse is told; decode() bounds what is decoded.
    m_decoder->imageSizeLimit = AVIF_DEFAULT_IMAGE_SIZE_LIMIT;
    m_decoder->imageDimensionLimit = 0;
    avifResult result = avifDecoderSetIOMemory(
        m_decoder.get(), reinterpret_cast<const uint8_t*>(m_bytes.constData()),
        static_cast<size_t>(m_bytes.size()));
    if (result == AVIF_RESULT_OK)
        result = avifDecoderParse(m_decoder.get());
    if (result == AVIF_RESULT_OK) {
        m_size = QSize(int(m_decoder->image->width), int(m_decoder->image->height));
    } else {
        // Said when the picture is read: a header read from the first bytes may only lack the
        // rest of the file yet.
        m_parseFailure =
            QByteArray(avifResultToString(result)) + " (" + m_decoder->diag.error + ")";
        m_decoder.reset();
    }
    return m_decoder != nullptr;
}

bool AvifHandler::decode(QImage* image) {
    if (pixelsOf(m_size) > kMostDecodedPixels) {
        qCWarning(avifLog, "%d x %d pixels are too many to decode", m_size.width(),
                  m_size.height());
        return false;
    }
    // The AV1 stream may claim more than the header: the codec, and libavif scaling it to the
    // header's size, keep to the bound as well.
    m_decoder->imageSizeLimit = static_cast<uint32_t>(kMostDecodedPixels);
    if (const avifResult result = avifDecoderNextImage(m_decoder.get()); result != AVIF_RESULT_OK) {
        qCWarning(avifLog, "cannot decode the picture: %s (%s)", avifResultToString(result),
                  m_decoder->diag.error);
        return false;
    }
    // libavif gives the frame at the header's size, scaling a stream of another.
    QImage frame = rgbaOf(*m_decoder->image);
    if (frame.isNull())
        return false;
    if (m_scaledSize.isValid() && m_scaledSize != frame.size())
        frame = frame.scaled(m_scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = std::move(frame);
    return true;
}

} // namespace brisklet
