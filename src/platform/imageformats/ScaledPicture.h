#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace brisklet {

// A picture decoded to fit a box.
struct ScaledPicture {
    QImage image;      // within the box, its shape kept, never enlarged; null when it failed
    QSize naturalSize; // the picture's own size, when it could be read
    QString problem;   // why there is no image, as a sentence
};

// Decodes the picture `device` holds into `box`, turned as its Exif data says; AVIF pictures
// too once registerPictureFormats() has run. Formats whose readers decode at a reduced size do
// so; the others are decoded whole and scaled, but only within kMostDecodedPixels: a larger
// picture gives a problem instead.
ScaledPicture readScaledPicture(QIODevice& device, QSize box);

} // namespace brisklet
