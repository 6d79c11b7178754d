#pragma once

#include <QBuffer>
#include <QImage>
#include <string>

namespace brisklet::test {

// A real picture file of width x height pixels in `format` ("PNG", "JPEG", "GIF"...).
inline std::string pictureOfDimensions(int width, int height, const char* format = "PNG") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

} // namespace brisklet::test
