#pragma once

#include <QByteArray>
#include <QImageIOHandler>
#include <QSize>
#include <memory>

struct avifDecoder;

namespace brisklet {

// Reads AVIF pictures with libavif: the size from the header alone, without decoding a pixel;
// the first frame, scaled when asked. Pictures of more than kMostDecodedPixels, as the header
// or the AV1 stream claims them, are refused undecoded. A failed read is logged with libavif's
// words under "brisklet.imageformats.avif".
class AvifHandler final : public QImageIOHandler {
public:
    AvifHandler();
    ~AvifHandler() override;

    // Whether the device's first bytes are an AVIF file; the device stays where it is.
    static bool canRead(QIODevice* device);

    bool canRead() const override;
    bool read(QImage* image) override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;
    bool supportsOption(ImageOption option) const override;

private:
    struct DecoderDeleter {
        void operator()(avifDecoder* decoder) const;
    };

    // Reads the device and parses the header, once; whether it gave a picture to decode.
    bool parsed() const;
    bool decode(QImage* image);

    // Filled by parsed(), which the const option() needs as well.
    mutable QByteArray m_bytes;
    mutable std::unique_ptr<avifDecoder, DecoderDeleter> m_decoder;
    mutable bool m_parseTried = false;
    mutable QByteArray m_parseFailure; // libavif's words
    mutable QSize m_size;              // as the header gives it
    QSize m_scaledSize;
};

} // namespace brisklet
