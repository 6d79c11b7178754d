// The browser extension in a headless Firefox ESR with a fresh profile of its own: it loads as a
// temporary add-on, its context-menu entries are created, and a click on each reaches the
// native messaging host registered by the install script, which starts a stand-in `brisklet`
// that records its argument. Without the host's registration, the extension says so at once.
// The extension's background is driven through Firefox's remote debugging protocol.
#include "ExtensionTestKit.h"
#include "support/FirefoxBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace brisklet;

namespace {

// Compared with each entry of listAddons and with the id in the answer to the temporary install.
const QString kExtensionId = QStringLiteral("brisklet@tessaly.org");
const QString kExtensionFolder = QStringLiteral(BRISKLET_WEBEXTENSION_DIR);

// What the extension wrote to its console: each message's arguments, errors by their message.
QStringList consoleMessages(const QList<QJsonObject>& notifications) {
    // Only packets of type resources-available-array are read; each group in them is a pair of a
    // resource type and its list, and only console-message groups count. String arguments are kept
    // as they are, other arguments by their preview message, joined by a space into one string per
    // message.
    QStringList messages;
    for (const auto& packet : notifications) {
        if (packet.value(QStringLiteral("type")) != QStringLiteral("resources-available-array"))
            continue;
        for (const auto& group : packet.value(QStringLiteral("array")).toArray()) {
            if (group[0] != QStringLiteral("console-message"))
                continue;
            for (const auto& message : group[1].toArray()) {
                QStringList parts;
                for (const auto& argument : message[QStringLiteral("arguments")].toArray())
                    parts << (argument.isString()
                                  ? argument.toString()
                                  : argument[QStringLiteral("preview")][QStringLiteral("message")]
                                        .toString());
                messages << parts.join(QLatin1Char(' '));
            }
        }
    }
    return messages;
}

} // namespace

class FirefoxExtensionTest : public QObject {
    Q_OBJECT

private:
    test::StandInBrisklet m_standIn;
    // Declared after m_standIn because its initializer uses m_standIn's folder; members are built
    // in declaration order, so swapping them would read an unbuilt member.
    test::FirefoxBrowser m_firefox{m_standIn.folder() / "firefox"};
    // Empty until findBackgroundConsole succeeds; each later slot checks it first, so a failed
    // load fails them at once instead of sending requests to an empty actor name.
    QString m_console; // the console of the extension's background page

    std::filesystem::path hostRegistration() const {
        // The manifest the install script wrote under the throwaway home; the last slot deletes
        // it.
        return m_standIn.home() / ".mozilla/native-messaging-hosts/org.tessaly.brisklet.json";
    }

    // The extension's background page and its console, once it runs.
    void findBackgroundConsole() {
        const auto addons =
            m_firefox.debugger().request(QStringLiteral("root"), QStringLiteral("listAddons"));
        QVERIFY(addons);
        QString descriptor;
        for (const auto& addon : addons->value(QStringLiteral("addons")).toArray()) {
            if (addon[QStringLiteral("id")] == kExtensionId)
                descriptor = addon[QStringLiteral("actor")].toString();
        }
        QVERIFY2(!descriptor.isEmpty(), "the extension is not among the add-ons");
        // The add-on's descriptor gives a watcher; watching frame targets on it is what makes
        // Firefox send the target-available-form notification waited for below.
        const auto watcher = m_firefox.debugger().request(descriptor, QStringLiteral("getWatcher"));
        QVERIFY(watcher);
        const QString watcherActor = watcher->value(QStringLiteral("actor")).toString();
        QVERIFY(m_firefox.debugger().request(
            watcherActor, QStringLiteral("watchTargets"),
            {{QStringLiteral("targetType"), QStringLiteral("frame")}}));
        const auto background = m_firefox.debugger().notification([](const QJsonObject& packet) {
            return packet.value(QStringLiteral("type")) ==
                       QStringLiteral("target-available-form") &&
                   packet[QStringLiteral("target")][QStringLiteral("url")].toString().endsWith(
                       QStringLiteral("/_generated_background_page.html"));
        });
        QVERIFY2(background, "the extension's background page does not run");
        // The console actor of the background page is where evaluateJSAsync requests go.
        m_console =
            (*background)[QStringLiteral("target")][QStringLiteral("consoleActor")].toString();
        // From here on, console messages arrive as resources-available-array notifications, which
        // consoleMessages reads.
        QVERIFY(m_firefox.debugger().request(
            watcherActor, QStringLiteral("watchResources"),
            {{QStringLiteral("resourceTypes"), QJsonArray{QStringLiteral("console-message")}}}));
    }

    // Runs a script in the extension's background page; its value once settled, as text.
    std::optional<QString> evaluate(const QString& script) {
        // With await mapped, a promise-valued script is reported by its settled value rather than
        // as the promise object.
        const auto started = m_firefox.debugger().request(
            m_console, QStringLiteral("evaluateJSAsync"),
            {{QStringLiteral("text"), script},
             {QStringLiteral("mapped"), QJsonObject{{QStringLiteral("await"), true}}}});
        if (!started)
            return std::nullopt;
        // The request answers at once with a resultID; the value comes later in an
        // evaluationResult notification carrying the same id.
        const auto id = started->value(QStringLiteral("resultID"));
        const auto result = m_firefox.debugger().notification([&](const QJsonObject& packet) {
            return packet.value(QStringLiteral("type")) == QStringLiteral("evaluationResult") &&
                   packet.value(QStringLiteral("resultID")) == id;
        });
        // A thrown error or rejected promise sets hasException and is treated like no answer at
        // all.
        if (!result || result->value(QStringLiteral("hasException")).toBool())
            return std::nullopt;
        // The scripts end in JSON.stringify or a constant string, so the result is text.
        return result->value(QStringLiteral("result")).toVariant().toString();
    }

private slots:
    void initTestCase() {
        // The macro may leave this slot with QSKIP or QFAIL; either one in initTestCase stops
        // every slot after it.
        BRISKLET_REQUIRE_PROGRAMS(QStringLiteral("firefox-esr"));
        const auto firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
        // The registration goes into the throwaway home, the same environment Firefox is started
        // with below.
        QVERIFY(m_standIn.registerHost());
        const auto failure =
            m_firefox.start(firefox, m_standIn.environment(),
                            {QStringLiteral("--headless"), QStringLiteral("about:blank")});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void loadsAsATemporaryAddOn() {
        const auto installed = m_firefox.installTemporaryAddOn(kExtensionFolder);
        QVERIFY(installed);
        QVERIFY2(!installed->contains(QStringLiteral("error")),
                 qPrintable(installed->value(QStringLiteral("message")).toString()));
        QCOMPARE((*installed)[QStringLiteral("addon")][QStringLiteral("id")].toString(),
                 kExtensionId);
        findBackgroundConsole();
    }

    void entriesAreCreated() {
        QVERIFY(!m_console.isEmpty());
        const auto entries =
            evaluate(test::entryProbeScript() + QStringLiteral(".then(JSON.stringify)"));
        QVERIFY(entries);
        QCOMPARE(QJsonDocument::fromJson(entries->toUtf8()).array(), test::everyEntry());
    }

    void clickStartsBrisklet_data() { test::addEntryClickRows(); }
    void clickStartsBrisklet() {
        QFETCH(QString, entry);
        QFETCH(QString, argument);
        QVERIFY(!m_console.isEmpty());
        // Counting before the click lets each row check for exactly one new line, whatever earlier
        // rows recorded.
        const auto before = m_standIn.recordedArguments().size();
        QVERIFY(evaluate(test::entryClickScript(entry) + QStringLiteral(".then(() => 'done')")));
        QTRY_COMPARE_WITH_TIMEOUT(m_standIn.recordedArguments().size(), before + 1, 30000);
        QCOMPARE(m_standIn.recordedArguments().last(), argument);
    }

    // Firefox looks the host up at each message: without the registration the click settles at
    // once, and the extension's console says why nothing started.
    void withoutTheHostsRegistrationTheExtensionSaysSo() {
        QVERIFY(!m_console.isEmpty());
        // QtTest runs slots in declaration order, so this removal comes after every click row has
        // passed through the host.
        std::filesystem::remove(hostRegistration());
        const auto before = m_standIn.recordedArguments().size();
        QVERIFY(evaluate(test::entryClickScript(QStringLiteral("brisklet-slide-show")) +
                         QStringLiteral(".then(() => 'done')")));
        // Waits for a notification whose console messages contain the phrase; its messages are
        // then checked for Firefox's own reason.
        const auto said = m_firefox.debugger().notification([](const QJsonObject& packet) {
            return consoleMessages({packet})
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("Brisklet cannot be reached"));
        });
        QVERIFY2(said, "the extension said nothing");
        const auto message = consoleMessages({*said}).join(QLatin1Char('\n'));
        QVERIFY2(
            message.contains(QStringLiteral("No such native application org.tessaly.brisklet")),
            qPrintable(message));
        QCOMPARE(m_standIn.recordedArguments().size(), before);
    }
};

// The test needs a Qt event loop for QProcess and the polling, but no widgets, so a core
// application is enough.
QTEST_GUILESS_MAIN(FirefoxExtensionTest)
#include "FirefoxExtensionTest.moc"
