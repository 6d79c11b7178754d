// "Show page images in Brisklet" as a user chooses it: Chromium started as users start it,
// without remote debugging, on a virtual display, with the built extension; a right click on
// a page served on loopback and the entry picked from the context menu by keyboard. The entry
// reads the page itself and its message reaches, through the host the install script
// registered, a stand-in `brisklet`. The snapshot it is handed equals the one the program's
// remote reader takes of the same page in another Chromium.
#include "ExtensionTestKit.h"
#include "PageImagesEntryKit.h"
#include "support/DesktopUser.h"
#include "support/NativeHost.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

using namespace brisklet;

namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

class PageImagesEntryTest : public QObject {
    Q_OBJECT

private:
    test::TempProgramFolder m_folder;
    std::optional<test::StandInHost> m_standIn;
    std::optional<test::VirtualDisplay> m_display;
    std::optional<test::HeadlessChromium> m_remote;
    std::optional<test::BrowserUserHome> m_home;
    test::LoopbackSite m_site;
    test::LoopbackSite m_otherSite;
    QProcess m_chromium;

    std::filesystem::path profile() const { return m_home->configHome() / "chromium"; }

    test::DesktopUser user() const { return test::DesktopUser(m_display->name()); }

    // A right click on the page's empty part opens the context menu; the entry is the third
    // from its end (before "View page source" and "Inspect").
    void chooseTheEntry(std::size_t startsBefore) {
        user().chooseFromContextMenu(700, 570,
                                     {QStringLiteral("Up"), QStringLiteral("Up"),
                                      QStringLiteral("Up"), QStringLiteral("Return")},
                                     [&] { return m_standIn->recorded().size() > startsBefore; });
    }

    // Chooses the entry on the page the browser shows and answers the snapshot the stand-in
    // was handed, after checking how it was handed over. Right after the browser has started,
    // a click now and then comes before the browser lets the extension read the page (the
    // extension then leaves the page to the remote reader): the entry is chosen once more.
    Result<DocumentSnapshot> snapshotHandedOver(const std::string& page) {
        const auto before = m_standIn->recorded().size();
        chooseTheEntry(before);
        auto lines = m_standIn->recorded();
        if (lines.size() == before + 1 && lines.back() == "1|" + page + " IV") {
            qWarning("The page was not read at the first click; choosing the entry again");
            chooseTheEntry(before + 1);
            lines = m_standIn->recorded();
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(before));
        }
        if (lines.size() != before + 1)
            return Error{0, "the stand-in was not started once"};
        return test::snapshotHandedOver(lines.back(), page, m_home->runtimeFolder());
    }

    // Starts the browser as users start it, on the page of six pictures; nothing once its
    // window shows, else what it said. On a machine shared with other virtual displays it may
    // miss its display at the start, so the caller tries again.
    QString startBrowser(const QString& chromium) {
        QStringList arguments{
            QStringLiteral("--user-data-dir=") + text(profile()),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--password-store=basic"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--window-position=0,0"),
            QStringLiteral("--window-size=800,600"),
            QStringLiteral("--load-extension=" BRISKLET_WEBEXTENSION_DIR),
            QStringLiteral("--disable-extensions-except=" BRISKLET_WEBEXTENSION_DIR),
            QString::fromStdString(m_site.url("/six.html"))};
        if (geteuid() == 0)
            arguments.prepend(QStringLiteral("--no-sandbox")); // Chromium refuses root otherwise
        m_chromium.setProcessEnvironment(m_home->environment());
        m_chromium.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_chromium.start(chromium, arguments);
        m_chromium.waitForStarted();
        const bool shown = QTest::qWaitFor(
            [&] {
                return m_chromium.state() != QProcess::Running ||
                       user().seesWindow(QStringLiteral("Chromium$"));
            },
            30000);
        if (shown && m_chromium.state() == QProcess::Running)
            return {};
        m_chromium.kill();
        m_chromium.waitForFinished(10000);
        return QStringLiteral("Chromium did not show its window: ") +
               QString::fromLocal8Bit(m_chromium.readAllStandardError().right(2000));
    }

private slots:
    void initTestCase() {
        BRISKLET_REQUIRE_PROGRAMS(QStringLiteral("chromium"), QStringLiteral("xdotool"));
        const auto chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        m_display.emplace();
        if (m_display->name().empty())
            QSKIP("Xvfb is not available");
        m_standIn.emplace();
        m_home.emplace(m_folder.path(), m_display->name());
        std::filesystem::create_directories(profile());
        QVERIFY(test::registerHost(m_home->environment(), m_standIn->host()));
        test::putPageOfSixPictures(m_site);
        test::putPageWithFrames(m_site, m_otherSite);
        m_remote.emplace();

        QString failure;
        for (int attempt = 0; attempt < 3 && !m_chromium.processId(); ++attempt)
            failure = startBrowser(chromium);
        QVERIFY2(m_chromium.processId() != 0, qPrintable(failure));
    }

    void cleanupTestCase() {
        const auto group = pid_t(m_chromium.processId());
        if (group <= 0)
            return;
        m_chromium.terminate();
        if (!m_chromium.waitForFinished(10000))
            m_chromium.kill();
        m_chromium.waitForFinished(10000);
        ::kill(-group, SIGKILL); // helpers left behind
    }

    void theEntryHandsOverThePageAsTheRemoteReaderSeesIt() {
        QTRY_VERIFY_WITH_TIMEOUT(user().seesWindow(QStringLiteral("Six pictures loaded")), 60000);
        const auto expected = test::remoteSnapshot(*m_remote, m_site.url("/six.html"), 6);
        QVERIFY2(expected.ok(), test::describe(expected).c_str());

        const auto handedOver = snapshotHandedOver(m_site.url("/six.html"));
        QVERIFY2(handedOver.ok(), test::describe(handedOver).c_str());
        QVERIFY2(*handedOver == *expected, ("handed over:\n" + test::describe(handedOver) +
                                            "\nremote reader:\n" + test::describe(expected))
                                               .c_str());
    }

    // The pictures of the page's frames of its own origin follow its own; those of a frame of
    // another site the click gives no access to.
    void framesOfThePagesOwnOriginAreIncluded() {
        user().goTo(QString::fromStdString(m_site.url("/frames.html")));
        QTRY_VERIFY_WITH_TIMEOUT(user().seesWindow(QStringLiteral("Frames loaded")), 60000);
        const auto expected = test::remoteSnapshotWithOwnFrame(*m_remote, m_site);
        QVERIFY2(expected.ok(), test::describe(expected).c_str());

        const auto handedOver = snapshotHandedOver(m_site.url("/frames.html"));
        QVERIFY2(handedOver.ok(), test::describe(handedOver).c_str());
        QCOMPARE(handedOver->images.size(), std::size_t(3));
        QVERIFY2(*handedOver == *expected, ("handed over:\n" + test::describe(handedOver) +
                                            "\nexpected:\n" + test::describe(expected))
                                               .c_str());
    }
};

QTEST_GUILESS_MAIN(PageImagesEntryTest)
#include "PageImagesEntryTest.moc"
