// AVIF pictures made with libavif's encoder, read through QImageReader as any other format.
#include "platform/imageformats/PictureFormats.h"
#include "support/PictureInFormat.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace brisklet;

namespace {

class AvifReading : public testing::Test {
protected:
    // Runs once for the whole suite, before any reader is made, so that QImageReader knows the
    // avif handler in every test below.
    static void SetUpTestSuite() { registerPictureFormats(); }

    // A reader over `bytes`, which it keeps.
    QImageReader& readerOf(const std::string& bytes) {
        // The buffer is closed before its bytes change, so a test may call this more than once and
        // get the same reader over a fresh read-only stream from the start.
        m_buffer.close();
        m_bytes = QByteArray::fromStdString(bytes);
        m_buffer.setBuffer(&m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_reader.setDevice(&m_buffer);
        return m_reader;
    }

    // One 64 by 48 AVIF per test; the tests cut or alter copies of it and never the string itself.
    const std::string m_picture = test::pictureInFormat("AVIF", 64, 48);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
};

TEST_F(AvifReading, IsKnownByItsFirstBytes) {
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("avif"));
    EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/avif"));
    EXPECT_EQ(readerOf(m_picture).format(), "avif");
    EXPECT_EQ(readerOf(test::pictureInFormat("PNG", 4, 3)).format(), "png");
}

TEST_F(AvifReading, TheSizeComesFromTheHeaderAlone) {
    const auto pixels = m_picture.find("mdat");
    ASSERT_NE(pixels, std::string::npos);
    // The cut keeps everything up to and including the four letters "mdat" and nothing after them,
    // so the header is whole while the pixel data is gone.
    QImageReader& reader = readerOf(m_picture.substr(0, pixels + 4));
    EXPECT_EQ(reader.size(), QSize(64, 48));
    EXPECT_TRUE(reader.read().isNull()) << "the pixels are not there";
}

TEST_F(AvifReading, TheFirstFrameComesInItsColours) {
    const QImage image = readerOf(m_picture).read();
    ASSERT_EQ(image.size(), QSize(64, 48));
    const QColor pixel = image.pixelColor(32, 24);
    const QColor expected(Qt::darkCyan);
    // A margin of six levels per channel lets a colour near darkCyan pass after lossy encoding.
    EXPECT_NEAR(pixel.red(), expected.red(), 6);
    EXPECT_NEAR(pixel.green(), expected.green(), 6);
    EXPECT_NEAR(pixel.blue(), expected.blue(), 6);
    EXPECT_EQ(pixel.alpha(), 255);
}

TEST_F(AvifReading, AScaledSizeIsHonoured) {
    QImageReader& reader = readerOf(m_picture);
    reader.setScaledSize(QSize(16, 12));
    EXPECT_EQ(reader.read().size(), QSize(16, 12));
}

// The claim is told as the header makes it; decoding it could take gigabytes.
TEST_F(AvifReading, APictureBeyondTheBoundIsToldButNeverDecoded) {
    QImageReader& reader = readerOf(test::avifClaiming(m_picture, 12000, 12000));
    EXPECT_EQ(reader.size(), QSize(12000, 12000));
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_EQ(reader.error(), QImageReader::InvalidDataError);
}

TEST_F(AvifReading, ABrokenFileGivesNoPicture) {
    const auto pixels = m_picture.find("mdat");
    const struct {
        const char* name;
        std::string bytes;
        QSize size;
    } cases[] = {
        {"beyond what a header can claim", test::avifClaiming(m_picture, 100000, 100000), {}},
        {"cut in its header", m_picture.substr(0, 40), {}},
        {"cut in its pixels", m_picture.substr(0, pixels + 12), QSize(64, 48)},
    };
    for (const auto& each : cases) {
        QImageReader& reader = readerOf(each.bytes);
        // Every case is still found to be avif, even the 40-byte one, so detection needs only the
        // first bytes; only the last case keeps a readable size.
        EXPECT_EQ(reader.format(), "avif") << each.name;
        EXPECT_EQ(reader.size(), each.size) << each.name;
        EXPECT_TRUE(reader.read().isNull()) << each.name;
    }
}

} // namespace
