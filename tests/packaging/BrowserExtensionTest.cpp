// The browser extension in headless Chromium: its context-menu entries are created, and a
// click on each reaches the native messaging host registered by the install script, which
// starts a stand-in `brisklet` that records its argument.
#include "ExtensionTestKit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWebSocket>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

using namespace brisklet;

namespace {

// The id the unpacked extension is expected to get; workerAddress finds its service worker by it.
const QString kExtensionId = QStringLiteral("gjegppndckbbpdilhplpehjlbcbfkhei");
const QString kExtensionFolder = QStringLiteral(BRISKLET_WEBEXTENSION_DIR);

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

class BrowserExtensionTest : public QObject {
    Q_OBJECT

private:
    test::StandInBrisklet m_standIn;
    QProcess m_chromium;
    QWebSocket m_worker;
    QNetworkAccessManager m_network;
    // Increasing request ids, so each DevTools reply can be matched to its request.
    int m_nextId = 0;

    std::filesystem::path profile() const { return m_standIn.configHome() / "chromium"; }

    // With --remote-debugging-port=0, Chromium writes the port it picked as the first line of
    // DevToolsActivePort in the profile; an empty list is returned while that file is missing or
    // /json/list gives no reply within 30 s, so callers can retry.
    QJsonArray targets() {
        QFile portFile(text(profile() / "DevToolsActivePort"));
        if (!portFile.open(QIODevice::ReadOnly))
            return {};
        const auto port = QString::fromLatin1(portFile.readLine()).trimmed();
        const std::unique_ptr<QNetworkReply> reply(m_network.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)))));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 30000))
            return {};
        return QJsonDocument::fromJson(reply->readAll()).array();
    }

    // Empty until the extension's service worker is listed, which QTRY_VERIFY in initTestCase
    // polls for.
    QString workerAddress() {
        for (const auto& target : targets()) {
            const auto object = target.toObject();
            if (object.value(QStringLiteral("type")).toString() ==
                    QStringLiteral("service_worker") &&
                object.value(QStringLiteral("url")).toString().contains(kExtensionId))
                return object.value(QStringLiteral("webSocketDebuggerUrl")).toString();
        }
        return {};
    }

    // Runs a script in the extension's service worker and answers its value.
    QJsonValue evaluate(const QString& expression) {
        const int id = ++m_nextId;
        QJsonValue value;
        bool answered = false;
        // The handler captures locals by reference and ignores replies with other ids; it is
        // disconnected before returning, so it never outlives them.
        const auto connection =
            connect(&m_worker, &QWebSocket::textMessageReceived, this, [&](const QString& message) {
                const auto reply = QJsonDocument::fromJson(message.toUtf8()).object();
                if (reply.value(QStringLiteral("id")).toInt() != id)
                    return;
                value = reply[QStringLiteral("result")][QStringLiteral("result")]
                             [QStringLiteral("value")];
                answered = true;
            });
        // awaitPromise waits for scripts that return promises; returnByValue gives the result as
        // JSON.
        const QJsonObject params{{QStringLiteral("expression"), expression},
                                 {QStringLiteral("awaitPromise"), true},
                                 {QStringLiteral("returnByValue"), true}};
        m_worker.sendTextMessage(QString::fromUtf8(
            QJsonDocument(
                QJsonObject{{QStringLiteral("id"), id},
                            {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
                            {QStringLiteral("params"), params}})
                .toJson(QJsonDocument::Compact)));
        const bool inTime = QTest::qWaitFor([&] { return answered; }, 30000);
        disconnect(connection);
        // A null value on timeout, which never equals an expected array or string.
        return inTime ? value : QJsonValue();
    }

private slots:
    void initTestCase() {
        BRISKLET_REQUIRE_PROGRAMS(QStringLiteral("chromium"));
        const auto chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        QVERIFY(m_standIn.registerHost());

        QStringList arguments{QStringLiteral("--headless=new"),
                              QStringLiteral("--user-data-dir=") + text(profile()),
                              QStringLiteral("--remote-debugging-port=0"),
                              QStringLiteral("--no-first-run"),
                              QStringLiteral("--load-extension=") + kExtensionFolder,
                              QStringLiteral("--disable-extensions-except=") + kExtensionFolder,
                              QStringLiteral("about:blank")};
        if (geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox")); // Chromium refuses root otherwise
        // Its temporary files stay in the test's folder, and it dies with the test.
        std::filesystem::create_directories(m_standIn.folder() / "tmp");
        auto browserEnvironment = m_standIn.environment();
        browserEnvironment.insert(QStringLiteral("TMPDIR"), text(m_standIn.folder() / "tmp"));
        m_chromium.setProcessEnvironment(browserEnvironment);
        // Its own process group lets cleanupTestCase kill every helper with one kill(-group);
        // PR_SET_PDEATHSIG kills Chromium should the test process die first.
        m_chromium.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_chromium.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_chromium.start(chromium, arguments);
        QVERIFY(m_chromium.waitForStarted());

        QString address;
        // The assignment inside keeps the last address found; polled for up to 60 s while the
        // extension installs.
        QTRY_VERIFY_WITH_TIMEOUT(!(address = workerAddress()).isEmpty(), 60000);
        m_worker.open(QUrl(address));
        QTRY_VERIFY_WITH_TIMEOUT(m_worker.state() == QAbstractSocket::ConnectedState, 30000);
    }

    void cleanupTestCase() {
        m_worker.close();
        // Read before terminating, while the process still runs; 0 means it never started and
        // there is nothing to stop.
        const auto group = pid_t(m_chromium.processId());
        if (group <= 0)
            return;
        m_chromium.terminate();
        if (!m_chromium.waitForFinished(10000))
            m_chromium.kill();
        m_chromium.waitForFinished(10000);
        ::kill(-group, SIGKILL); // helpers left behind
    }

    void entriesAreCreated() {
        // The entries are made when the extension is installed, which may still be going on.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(test::entryProbeScript()).toArray(), test::everyEntry(),
                                  30000);
    }

    void clickStartsBrisklet_data() { test::addEntryClickRows(); }
    void clickStartsBrisklet() {
        QFETCH(QString, entry);
        QFETCH(QString, argument);
        // Counting first means the check waits for exactly one new start, whatever earlier rows
        // recorded.
        const auto before = m_standIn.recordedArguments().size();
        evaluate(test::entryClickScript(entry));
        QTRY_COMPARE_WITH_TIMEOUT(m_standIn.recordedArguments().size(), before + 1, 30000);
        QCOMPARE(m_standIn.recordedArguments().last(), argument);
    }
};

QTEST_GUILESS_MAIN(BrowserExtensionTest)
#include "BrowserExtensionTest.moc"
