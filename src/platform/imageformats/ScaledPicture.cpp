#include "ScaledPicture.h"

#include "PictureFormats.h"

#include <QCoreApplication>
#include <QImageReader>

namespace brisklet {
namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("ScaledPicture", text);
}

// Readers that decode straight at the size asked, whatever the picture's own.
bool decodesScaled(const QByteArray& format) {
    return format == "jpeg" || format == "svg" || format == "svgz";
}

// Whether decoding the picture would take more than the bound on pixels.
bool tooLargeToDecode(QSize natural, const QByteArray& format) {
    return natural.isValid() && !decodesScaled(format) &&
           qint64(natural.width()) * natural.height() > kMostDecodedPixels;
}

bool exceeds(QSize size, QSize box) {
    return size.width() > box.width() || size.height() > box.height();
}

QString readFailure(const QImageReader& reader, const QByteArray& format, QSize natural) {
    if (reader.error() == QImageReader::UnsupportedFormatError)
        return reader.errorString();
    const QString named = format.isEmpty() ? QString() : QString::fromLatin1(format + ' ');
    return natural.isValid() ? translated("The %1picture is damaged or incomplete").arg(named)
                             : translated("The %1picture's header cannot be read").arg(named);
}

} // namespace

ScaledPicture readScaledPicture(QIODevice& device, QSize box) {
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    // Asked first: a reader that failed on the size may not know the format any more.
    const QByteArray format = reader.format();
    ScaledPicture picture;
    picture.naturalSize = reader.size();
    const QSize natural = picture.naturalSize;
    if (tooLargeToDecode(natural, format)) {
        picture.problem = translated("The picture is too large to decode: %1 × %2 pixels")
                              .arg(natural.width())
                              .arg(natural.height());
        return picture;
    }
    if (natural.isValid() && exceeds(natural, box))
        reader.setScaledSize(natural.scaled(box, Qt::KeepAspectRatio));
    picture.image = reader.read();
    if (picture.image.isNull()) {
        picture.problem = readFailure(reader, format, natural);
        return picture;
    }
    if (!natural.isValid())
        picture.naturalSize = picture.image.size();
    // A reader that tells no size beforehand gives the picture whole.
    if (exceeds(picture.image.size(), box))
        picture.image = picture.image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace brisklet
