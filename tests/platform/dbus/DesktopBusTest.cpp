// The notification and the screen-saver hold against a session bus of the test's own, with
// services that write down every call they get.
#include "platform/dbus/DesktopNotification.h"
#include "platform/dbus/ScreenSaverInhibitor.h"
#include "platform/dbus/SessionBus.h"
#include "support/DesktopServicesRecorder.h"
#include "support/SessionBusDaemon.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using brisklet::dbus::ScreenSaverInhibitor;
using brisklet::dbus::sessionBus;
using brisklet::dbus::showDesktopNotification;
using brisklet::test::DesktopServicesRecorder;
using brisklet::test::SessionBusDaemon;

// A QtTest object whose slots run in order; init and cleanup run around each test, giving every
// test a fresh inhibitor named "Slide show".
class DesktopBusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void notificationReachesTheService_data();
    void notificationReachesTheService();
    void aServiceThatNeverAnswersHoldsNothingUp();
    void withoutAServiceNothingWaits();
    void theBusIsUsedOnlyWhereTheDesktopHasOne_data();
    void theBusIsUsedOnlyWhereTheDesktopHasOne();
    void holdsAndReleasesTheScreenSaver();
    void oneHoldWhateverTheRepeats();
    void aReleaseBeforeTheGrantEndsTheHold();
    void destroyingReleases();
    void aLateGrantIsStillEnded_data();
    void aLateGrantIsStillEnded();
    void withoutTheServiceNothingIsHeld();

private:
    std::unique_ptr<DesktopServicesRecorder> startServices(const QStringList& arguments = {});
    ScreenSaverInhibitor* m_inhibitor = nullptr;
    // The daemon is started with the test object, and its address is empty if it could not start.
    SessionBusDaemon m_bus;
};

void DesktopBusTest::initTestCase() {
    QVERIFY2(!m_bus.address().empty(), "dbus-daemon could not start");
    // Every test's bus calls go to this private daemon instead of the desktop's session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(m_bus.address()));
}

void DesktopBusTest::init() {
    m_inhibitor = new ScreenSaverInhibitor(QStringLiteral("Slide show"));
}

void DesktopBusTest::cleanup() {
    delete m_inhibitor;
    // Deleting a null pointer does nothing, so tests that delete the inhibitor themselves set it
    // to null; the address is restored because one test unsets it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(m_bus.address()));
}

std::unique_ptr<DesktopServicesRecorder>
DesktopBusTest::startServices(const QStringList& arguments) {
    auto services = std::make_unique<DesktopServicesRecorder>(
        QString::fromStdString(m_bus.address()), arguments);
    // Null when the recorder did not become ready, which each test checks before calling.
    return services->isReady() ? std::move(services) : nullptr;
}

void DesktopBusTest::notificationReachesTheService_data() {
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("bodyReceived");
    QTest::newRow("plain") << "Added to the slide-show list"
                           << "http://host/a.jpg"
                           << "http://host/a.jpg";
    // The body may be read as markup: it arrives escaped.
    QTest::newRow("markup in the body") << "Saved to album <b>Cats & Dogs</b>"
                                        << "http://host/a.jpg?x=1&y=<i>2</i>"
                                        << "http://host/a.jpg?x=1&amp;y=&lt;i&gt;2&lt;/i&gt;";
}

void DesktopBusTest::notificationReachesTheService() {
    QFETCH(QString, summary);
    QFETCH(QString, body);
    QFETCH(QString, bodyReceived);
    auto services = startServices();
    QVERIFY(services);

    showDesktopNotification(summary, body);

    QVERIFY(services->waitForCalls(1));
    // The recorded call gives the method, two fixed program names, the summary and the body as the
    // service received it.
    QCOMPARE(services->calls(),
             (QList<QStringList>{{"Notify", "Brisklet", "brisklet", summary, bodyReceived}}));
}

// The call returns as soon as the bus has the notification: a wait for this service's answer
// would last as long as the bound asked for here.
void DesktopBusTest::aServiceThatNeverAnswersHoldsNothingUp() {
    // This option makes the recorder never reply to Notify; if the call waited for a reply, the
    // one-hour bound would hold the test for an hour.
    auto services = startServices({QStringLiteral("--unanswered-notifications")});
    QVERIFY(services);

    showDesktopNotification(QStringLiteral("Added to the slide-show list"), QString(),
                            std::chrono::hours(1));

    QVERIFY(services->waitForCalls(1));
    QCOMPARE(services->calls().first().at(3), QStringLiteral("Added to the slide-show list"));
}

void DesktopBusTest::withoutAServiceNothingWaits() {
    // With no recorder on the bus, the call must still return at once, and the bus itself must
    // remain reachable afterwards.
    showDesktopNotification(QStringLiteral("Added to the slide-show list"), QString(),
                            std::chrono::hours(1));
    QVERIFY(sessionBus().has_value());
}

void DesktopBusTest::theBusIsUsedOnlyWhereTheDesktopHasOne_data() {
    QTest::addColumn<bool>("address");
    QTest::addColumn<bool>("runtimeSocket");
    QTest::addColumn<bool>("used");
    QTest::newRow("address") << true << false << true;
    QTest::newRow("neither") << false << false << false;
    // An empty file named bus in the runtime folder is enough for the bus to count as present.
    QTest::newRow("socket in the runtime folder") << false << true << true;
}

void DesktopBusTest::theBusIsUsedOnlyWhereTheDesktopHasOne() {
    QFETCH(bool, address);
    QFETCH(bool, runtimeSocket);
    QFETCH(bool, used);
    QTemporaryDir runtime;
    if (runtimeSocket)
        QVERIFY(QFile(runtime.filePath(QStringLiteral("bus"))).open(QIODevice::WriteOnly));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    if (!address)
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");

    const bool found = sessionBus().has_value();
    // The runtime folder is restored before comparing, so a failing comparison, which returns at
    // once, leaves it set back.
    qputenv("XDG_RUNTIME_DIR", oldRuntime);

    QCOMPARE(found, used);
}

void DesktopBusTest::holdsAndReleasesTheScreenSaver() {
    auto services = startServices();
    QVERIFY(services);
    QSignalSpy held(m_inhibitor, &ScreenSaverInhibitor::heldChanged);

    m_inhibitor->hold();
    // The grant arrives asynchronously, so heldChanged is awaited before isHeld is checked.
    QVERIFY(held.wait());
    QVERIFY(m_inhibitor->isHeld());
    m_inhibitor->release();

    // Release clears isHeld at once, before the UnInhibit call reaches the service.
    QVERIFY(!m_inhibitor->isHeld());
    QVERIFY(services->waitForCalls(2));
    QCOMPARE(services->calls(), (QList<QStringList>{{"Inhibit", "Brisklet", "Slide show", "101"},
                                                    {"UnInhibit", "101"}}));
}

void DesktopBusTest::oneHoldWhateverTheRepeats() {
    auto services = startServices();
    QVERIFY(services);
    QSignalSpy held(m_inhibitor, &ScreenSaverInhibitor::heldChanged);

    // Repeated holds and releases collapse into one Inhibit and one UnInhibit; the next hold makes
    // a new Inhibit whose record carries a value different from the first.
    m_inhibitor->hold();
    m_inhibitor->hold();
    QVERIFY(held.wait());
    m_inhibitor->hold();
    m_inhibitor->release();
    m_inhibitor->release();
    m_inhibitor->hold();
    QVERIFY(held.wait());

    QVERIFY(services->waitForCalls(3));
    QCOMPARE(services->calls(), (QList<QStringList>{{"Inhibit", "Brisklet", "Slide show", "101"},
                                                    {"UnInhibit", "101"},
                                                    {"Inhibit", "Brisklet", "Slide show", "102"}}));
}

void DesktopBusTest::aReleaseBeforeTheGrantEndsTheHold() {
    auto services = startServices();
    QVERIFY(services);
    QSignalSpy held(m_inhibitor, &ScreenSaverInhibitor::heldChanged);

    // Released before the grant arrives, the hold is still ended with the granted value, and the
    // inhibitor never counts as held.
    m_inhibitor->hold();
    m_inhibitor->release();

    QVERIFY(services->waitForCalls(2));
    QCOMPARE(services->calls().last(), (QStringList{"UnInhibit", "101"}));
    QVERIFY(!m_inhibitor->isHeld());
}

void DesktopBusTest::destroyingReleases() {
    auto services = startServices();
    QVERIFY(services);
    m_inhibitor->hold();
    // Deleting a holding inhibitor sends UnInhibit with the value it was granted.
    delete m_inhibitor;
    m_inhibitor = nullptr;

    QVERIFY(services->waitForCalls(2));
    QCOMPARE(services->calls().last(), (QStringList{"UnInhibit", "101"}));
}

// A hold granted after a long while is still ended, whether it was released meanwhile or its
// owner went away, and going away does not wait for the grant.
void DesktopBusTest::aLateGrantIsStillEnded_data() {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("released") << false;
    QTest::newRow("destroyed") << true;
}

void DesktopBusTest::aLateGrantIsStillEnded() {
    QFETCH(bool, destroyed);
    constexpr int kGrantDelayMs = 3000;
    auto services =
        startServices({QStringLiteral("--slow-screen-saver"), QString::number(kGrantDelayMs)});
    QVERIFY(services);
    m_inhibitor->hold();
    QVERIFY(services->waitForCalls(1));

    QElapsedTimer ending;
    ending.start();
    if (destroyed) {
        delete m_inhibitor;
        m_inhibitor = nullptr;
    } else {
        m_inhibitor->release();
    }
    // Ending must return before the delayed grant arrives, while the UnInhibit still follows once
    // it does.
    QCOMPARE_LT(ending.elapsed(), kGrantDelayMs);

    QVERIFY(services->waitForCalls(2));
    QCOMPARE(services->calls().last(), (QStringList{"UnInhibit", "101"}));
}

void DesktopBusTest::withoutTheServiceNothingIsHeld() {
    QSignalSpy held(m_inhibitor, &ScreenSaverInhibitor::heldChanged);
    m_inhibitor->hold();
    // With no recorder started, no grant arrives within a second, and releasing an ungranted hold
    // must do no harm.
    QVERIFY(!held.wait(1000));
    QVERIFY(!m_inhibitor->isHeld());
    m_inhibitor->release();
}

QTEST_GUILESS_MAIN(DesktopBusTest)
#include "DesktopBusTest.moc"
