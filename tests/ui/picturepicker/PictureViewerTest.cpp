// The large view of one picture: pictures in the formats only the program's own reader knows,
// and what it shows, in place of the picture, when the picture cannot be had.
#include "ui/picturepicker/PictureViewer.h"

#include "support/LoopbackSite.h"
#include "support/PictureInFormat.h"
#include "support/PictureServer.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using brisklet::test::PictureServer;
using brisklet::ui::PictureViewer;

class PictureViewerTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an address with the exact text the viewer's picture label must show instead
    // of a picture.
    void whatCannotBeShownSaysWhy_data() {
        QTest::addColumn<QString>("address"); // a path on the server, or a whole address
        QTest::addColumn<QString>("text");
        // The size in the query is one past PictureViewer::kLargestPicture, the smallest value
        // that crosses the viewer's limit.
        QTest::newRow("too large")
            << QStringLiteral("/pics/huge.jpg?size=%1").arg(PictureViewer::kLargestPicture + 1)
            << "The picture is too large";
        QTest::newRow("an error status") << "/status/404/a.jpg"
                                         << "The server answered 404 Not Found";
        // Addresses not starting with '/' go to the viewer unchanged, so both scheme rows expect
        // the same refusal text.
        QTest::newRow("a file address") << "file:///etc/passwd"
                                        << "This kind of address cannot be read";
        QTest::newRow("a script address") << "javascript:alert(1)"
                                          << "This kind of address cannot be read";
    }

    // The viewer is shown and exposed first, so the picture label has a real size to fit the 1600
    // × 1200 picture into.
    void anAvifShowsFittedWithItsSize() {
        brisklet::test::LoopbackSite site;
        site.put("/large.avif", "image/avif", brisklet::test::pictureInFormat("AVIF", 1600, 1200));
        const QString address = QString::fromStdString(site.url("/large.avif"));
        PictureViewer viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The spy is made before showPictures so a pictureShown emitted early is still caught.
        QSignalSpy shown(&viewer, &PictureViewer::pictureShown);

        viewer.showPictures({address}, 0);

        QVERIFY(shown.wait(20000));
        const auto* picture = viewer.findChild<QLabel*>(QStringLiteral("viewedPicture"));
        // The device-independent size is in logical pixels, the same unit as the label's width and
        // height, so the fit check holds on high-DPI screens.
        const QSizeF fitted = picture->pixmap().deviceIndependentSize();
        // If no pixmap arrived, the label's text becomes the failure message.
        QVERIFY2(!fitted.isEmpty(), qPrintable(picture->text()));
        QVERIFY(fitted.width() <= picture->width() && fitted.height() <= picture->height());
        // The caption is the size, three spaces, then the address, for example "1600 × 1200   "
        // followed by the site's URL.
        QCOMPARE(viewer.findChild<QLabel*>(QStringLiteral("viewedCaption"))->text(),
                 QStringLiteral("1600 × 1200   ") + address);
    }

    void aPictureTooLargeToDecodeSaysSo() {
        brisklet::test::LoopbackSite site;
        // The file holds a 64 × 48 picture but claims 12000 × 12000, and the expected text names
        // the claimed size.
        site.put("/claiming.avif", "image/avif",
                 brisklet::test::avifClaiming(brisklet::test::pictureInFormat("AVIF", 64, 48),
                                              12000, 12000));
        PictureViewer viewer;
        QSignalSpy shown(&viewer, &PictureViewer::pictureShown);

        viewer.showPictures({QString::fromStdString(site.url("/claiming.avif"))}, 0);

        QVERIFY(shown.wait(20000));
        const auto* picture = viewer.findChild<QLabel*>(QStringLiteral("viewedPicture"));
        QVERIFY(picture->pixmap().isNull());
        QCOMPARE(picture->text(), QStringLiteral("This is not a picture that can be shown: The "
                                                 "picture is too large to decode: 12000 × 12000 "
                                                 "pixels"));
    }

    void whatCannotBeShownSaysWhy() {
        QFETCH(QString, address);
        QFETCH(QString, text);
        const PictureServer server;
        // A leading '/' means a path on the PictureServer, which is turned into a full address.
        const QString full = address.startsWith('/')
                                 ? QString::fromStdString(server.url(address.toStdString()))
                                 : address;
        PictureViewer viewer;
        QSignalSpy shown(&viewer, &PictureViewer::pictureShown);

        viewer.showPictures({full}, 0);

        QVERIFY(shown.wait(20000));
        const auto* picture = viewer.findChild<QLabel*>(QStringLiteral("viewedPicture"));
        QVERIFY(picture->pixmap().isNull());
        QCOMPARE(picture->text(), text);
        // When nothing is shown, the caption carries the address alone, with no size.
        QCOMPARE(viewer.findChild<QLabel*>(QStringLiteral("viewedCaption"))->text(), full);
    }
};

// The .moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PictureViewerTest)
#include "PictureViewerTest.moc"
