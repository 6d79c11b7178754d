#include "ui/ScreenFit.h"

#include <QTest>

using brisklet::ui::fittedGeometry;

// The frame a window manager puts around a window: a 40-pixel title bar, 6-pixel borders.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowOpensWhollyInsideTheAvailableArea_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QSize window(693, 689);
        const QSize minimum(480, 320);
        // Room 1908 x 1154 from (6, 40): centred.
        QTest::newRow("large screen")
            << window << minimum << QRect(0, 0, 1920, 1200) << QRect(613, 272, 693, 689);
        // A scale factor of 2 on 1600 x 1200 under a 30-pixel panel: 800 x 570 available.
        QTest::newRow("scale factor 2")
            << window << minimum << QRect(0, 30, 800, 570) << QRect(53, 70, 693, 524);
        // A scale factor of 3 on 1600 x 1200: 533 x 400, room 521 x 354.
        QTest::newRow("scale factor 3")
            << window << minimum << QRect(0, 0, 533, 400) << QRect(6, 40, 521, 354);
        // Smaller than the smallest size: the top left corner stays in reach.
        QTest::newRow("smaller than the smallest")
            << window << minimum << QRect(0, 0, 320, 240) << QRect(6, 40, 480, 320);
        QTest::newRow("second screen to the right")
            << QSize(399, 324) << QSize(280, 240) << QRect(1920, 0, 640, 480)
            << QRect(2040, 95, 399, 324);
    }

    void aWindowOpensWhollyInsideTheAvailableArea() {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(fittedGeometry(size, minimum, available), expected);
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
