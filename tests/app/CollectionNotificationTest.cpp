// The confirmation of the "AI" mode as users get it: the real executable, a session bus of the
// test's own and notification services that write down what they get.
#include "albumdb/AlbumStore.h"
#include "support/DesktopServicesRecorder.h"
#include "support/Process.h"
#include "support/SessionBusDaemon.h"
#include "support/TempProgramFolder.h"

#include <QTest>
#include <memory>

using namespace brisklet;

// QtTest calls initTestCase once, then init, one test slot and cleanup for each slot. The bus
// daemon lives for the whole object, while each slot gets a fresh program folder and fresh
// options.
class CollectionNotificationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void confirmsAStoredPictureOnce();
    void aServiceThatNeverAnswersHoldsTheRunUpNot();
    void withoutASessionBusNothingIsSent();

private:
    test::ProcessResult collect(const std::string& address);
    std::vector<std::string> imageList();

    test::SessionBusDaemon m_bus;
    std::unique_ptr<test::TempProgramFolder> m_folder;
    test::ProcessOptions m_options;
};

void CollectionNotificationTest::initTestCase() {
    // Without a bus address no slot can run, so the whole class fails here.
    QVERIFY2(!m_bus.address().empty(), "dbus-daemon could not start");
}

void CollectionNotificationTest::init() {
    // A new folder per slot means a new database, so the pictures stored by one slot never show in
    // the next.
    m_folder = std::make_unique<test::TempProgramFolder>();
    m_folder->installBuiltProgram();
    // The reset brings back, for the next slot, a variable that an earlier slot erased, as
    // withoutASessionBusNothingIsSent does.
    m_options = {};
    m_options.environment["XDG_CONFIG_HOME"] = (m_folder->path() / "config").string();
    m_options.environment["XDG_RUNTIME_DIR"] = m_folder->path().string();
    m_options.environment["DBUS_SESSION_BUS_ADDRESS"] = m_bus.address();
    // Below the bus's own 25 s bound on a call: a run that waited for the service fails here.
    m_options.timeLimit = std::chrono::seconds(20);
}

void CollectionNotificationTest::cleanup() {
    m_folder.reset();
}

test::ProcessResult CollectionNotificationTest::collect(const std::string& address) {
    // The address and the mode word go as one argument.
    return test::runProcess(m_folder->executable(), {address + " AI"}, m_options);
}

std::vector<std::string> CollectionNotificationTest::imageList() {
    auto database = albumdb::Database::open(m_folder->database());
    return *albumdb::AlbumStore(*database).imageList();
}

void CollectionNotificationTest::confirmsAStoredPictureOnce() {
    // Records on the test's bus each call it receives.
    test::DesktopServicesRecorder services(QString::fromStdString(m_bus.address()));
    QVERIFY(services.isReady());

    auto run = collect("http://host/a.jpg?x=1&y=2");
    QCOMPARE(run.exitCode, 0);
    QVERIFY(services.waitForCalls(1));
    // The notification body carries the address with & written as &amp;, while the list keeps it
    // raw.
    QCOMPARE(services.calls(),
             (QList<QStringList>{{"Notify", "Brisklet", "brisklet", "Added to the slide-show list",
                                  "http://host/a.jpg?x=1&amp;y=2"}}));

    // Collecting the same address again gives status 0 and a message, but no second row.
    run = collect("http://host/a.jpg?x=1&y=2");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, std::string("Add Html Page: This Image is already added.\n"));
    // A run that stored nothing confirms nothing.
    QVERIFY(!services.waitForCalls(2, 2000));
    QCOMPARE(imageList(), std::vector<std::string>{"http://host/a.jpg?x=1&y=2"});
}

void CollectionNotificationTest::aServiceThatNeverAnswersHoldsTheRunUpNot() {
    // This service takes the call but never replies. The run must still end with status 0 and no
    // error output, inside the 20 s limit.
    test::DesktopServicesRecorder services(QString::fromStdString(m_bus.address()),
                                           {QStringLiteral("--unanswered-notifications")});
    QVERIFY(services.isReady());

    const auto run = collect("http://host/b.jpg");

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, std::string());
    QVERIFY(services.waitForCalls(1));
    QCOMPARE(imageList(), std::vector<std::string>{"http://host/b.jpg"});
}

void CollectionNotificationTest::withoutASessionBusNothingIsSent() {
    test::DesktopServicesRecorder services(QString::fromStdString(m_bus.address()));
    QVERIFY(services.isReady());
    // The recorder stays on the bus, but the program is not told where the bus is: the picture is
    // stored and no call arrives within 2 s.
    m_options.environment.erase("DBUS_SESSION_BUS_ADDRESS");

    const auto run = collect("http://host/c.jpg");

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardError, std::string());
    QCOMPARE(imageList(), std::vector<std::string>{"http://host/c.jpg"});
    QVERIFY(!services.waitForCalls(1, 2000));
}

QTEST_GUILESS_MAIN(CollectionNotificationTest)
#include "CollectionNotificationTest.moc"
