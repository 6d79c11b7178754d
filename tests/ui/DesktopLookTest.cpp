/*
 * Checks how DesktopLook dresses a window from one of two looks, each a colour plus a tiled
 * picture, choosing the look by whether the application palette is dark. Each test writes its
 * pictures into a temporary folder through picture(), which saves a plain file and an @2x file so
 * the scale test can see the sharper one picked. The light palette is taken once in
 * initTestCase(), and cleanup() puts it back, so every test starts on a light desktop even after
 * one switches to dark. The scale test needs one of the application's screens to be named "Sharp"
 * with a device pixel ratio of 2.
 */
#include "ui/DesktopLook.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using brisklet::ui::DesktopLook;
using brisklet::ui::isDarkPalette;
using brisklet::ui::readableBlue;

namespace {

// Window, Base and Button are near black and every text colour near white, so isDarkPalette must
// call it dark and the look must switch when it is applied.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 40, 44));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(28, 28, 30));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(50, 50, 54));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return palette;
}

// Each picture is one flat colour, so the pixel at (1, 1) of the installed texture tells which
// look's picture the window is using.
QColor textureColour(const QWidget& window) {
    return window.palette().brush(QPalette::Window).texture().toImage().pixelColor(1, 1);
}

} // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void followsTheDesktopLightOrDark();
    void picturesAreSharpAtAScaleFactorOf2();
    void tellsDarkPalettes();
    void blueTextIsReadableOnEitherDesktop();

private:
    // A picture of one colour, with its twice-as-large version beside it.
    QString picture(const char* name, QColor colour);
    // Holds every picture the tests write; a name used twice is simply written again.
    QTemporaryDir m_folder;
    // The palette in force at start, standing for the light desktop.
    QPalette m_light;
};

void DesktopLookTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_light = QApplication::palette();
}

void DesktopLookTest::cleanup() {
    // Without this, a test that ends on the dark palette would make the next test start dark.
    QApplication::setPalette(m_light);
}

QString DesktopLookTest::picture(const char* name, QColor colour) {
    for (const int scale : {1, 2}) {
        QImage image(8 * scale, 8 * scale, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = QString::fromLatin1(name) + (scale == 2 ? "@2x.png" : ".png");
        if (!image.save(m_folder.filePath(file)))
            return {};
    }
    return m_folder.filePath(QString::fromLatin1(name) + ".png");
}

void DesktopLookTest::followsTheDesktopLightOrDark() {
    QWidget window;
    auto* option = new QPushButton(&window);
    // The light picture's colour (250, 120, 250) differs from the look's colour (255, 128, 255),
    // so the checks can tell the texture apart from a plain fill.
    DesktopLook look(window, {QColor(255, 128, 255), picture("light", QColor(250, 120, 250))},
                     {QColor(48, 22, 52), picture("dark", QColor(50, 20, 50))});
    // A white-backed widget keeps a white Window on a light desktop and takes the dark palette's
    // Base colour (28, 28, 30) on a dark one.
    look.addWhiteBacked(option);
    QCOMPARE(textureColour(window), QColor(250, 120, 250));
    QCOMPARE(option->palette().color(QPalette::Window), QColor(Qt::white));

    QApplication::setPalette(darkPalette());
    // The look may follow the palette change only once events are processed, so this retries until
    // the dark picture shows.
    QTRY_COMPARE(textureColour(window), QColor(50, 20, 50));
    QCOMPARE(window.palette().color(QPalette::WindowText), QColor(230, 230, 230));
    QCOMPARE(option->palette().color(QPalette::Window), QColor(28, 28, 30));
    QCOMPARE(option->palette().color(QPalette::ButtonText), QColor(230, 230, 230));

    // Going back must restore both the light texture and the white background.
    QApplication::setPalette(m_light);
    QTRY_COMPARE(textureColour(window), QColor(250, 120, 250));
    QCOMPARE(option->palette().color(QPalette::Window), QColor(Qt::white));
}

void DesktopLookTest::picturesAreSharpAtAScaleFactorOf2() {
    QScreen* sharp = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QStringLiteral("Sharp"))
            sharp = screen;
    QVERIFY(sharp != nullptr);
    // Unless the ratio is exactly 2, the 16 x 16 check below would prove nothing.
    QCOMPARE(sharp->devicePixelRatio(), 2.0);
    QWidget window;
    // Only the light look is shown here, so the dark one gets no picture.
    const DesktopLook look(window, {Qt::white, picture("tile", Qt::red)}, {Qt::black, {}});
    window.setGeometry(QRect(sharp->geometry().topLeft() + QPoint(50, 50), QSize(200, 150)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // On that screen the texture must come from the @2x file: 16 x 16 device pixels at ratio 2
    // cover the same 8 x 8 logical area as the plain picture.
    QTRY_COMPARE(window.palette().brush(QPalette::Window).texture().devicePixelRatio(), 2.0);
    QCOMPARE(window.palette().brush(QPalette::Window).texture().size(), QSize(16, 16));
}

void DesktopLookTest::tellsDarkPalettes() {
    QVERIFY(isDarkPalette(darkPalette()));
    QVERIFY(!isDarkPalette(m_light));
}

// Dark blue text stays readable on a dark desktop.
void DesktopLookTest::blueTextIsReadableOnEitherDesktop() {
    // On a light desktop the colour comes back unchanged; on a dark one the palette's Link colour
    // is given instead.
    QCOMPARE(readableBlue(Qt::blue), QColor(Qt::blue));
    QPalette dark = darkPalette();
    dark.setColor(QPalette::Link, QColor(120, 170, 255));
    QApplication::setPalette(dark);
    QCOMPARE(readableBlue(Qt::blue), QColor(120, 170, 255));
}

QTEST_MAIN(DesktopLookTest)
#include "DesktopLookTest.moc"
