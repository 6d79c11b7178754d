// "Show page images in Brisklet" as a user chooses it in Firefox ESR: the browser with a fresh
// profile of its own on a virtual display, the built extension loaded as a temporary add-on, a
// right click on a page served on loopback and the entry picked from the context menu by
// keyboard. The entry reads the page itself and its message reaches, through the host the
// install script registered, a stand-in `brisklet`. The snapshot it is handed equals the one
// the program's remote reader takes of the same page in Chromium.
#include "ExtensionTestKit.h"
#include "PageImagesEntryKit.h"
#include "support/DesktopUser.h"
#include "support/FirefoxBrowser.h"
#include "support/NativeHost.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QStandardPaths>
#include <QTest>
#include <optional>

using namespace brisklet;

class FirefoxPageImagesEntryTest : public QObject {
    Q_OBJECT

private:
    test::TempProgramFolder m_folder;
    std::optional<test::StandInHost> m_standIn;
    std::optional<test::VirtualDisplay> m_display;
    std::optional<test::BrowserUserHome> m_home;
    std::optional<test::HeadlessChromium> m_remote;
    std::optional<test::FirefoxBrowser> m_firefox;
    test::LoopbackSite m_site;

    test::DesktopUser user() const { return test::DesktopUser(m_display->name()); }

    // A right click on the page's empty part opens the context menu, where Firefox puts the
    // extensions' entries last.
    Result<DocumentSnapshot> snapshotHandedOver(const std::string& page) {
        const auto before = m_standIn->recorded().size();
        user().chooseFromContextMenu(700, 500, {QStringLiteral("Up"), QStringLiteral("Return")},
                                     [&] { return m_standIn->recorded().size() > before; });
        const auto lines = m_standIn->recorded();
        if (lines.size() != before + 1)
            return Error{0, "the stand-in was not started once"};
        return test::snapshotHandedOver(lines.back(), page, m_home->runtimeFolder());
    }

private slots:
    void initTestCase() {
        BRISKLET_REQUIRE_PROGRAMS(QStringLiteral("firefox-esr"), QStringLiteral("xdotool"));
        const auto firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
        m_display.emplace();
        if (m_display->name().empty())
            QSKIP("Xvfb is not available");
        m_standIn.emplace();
        m_home.emplace(m_folder.path() / "user", m_display->name());
        QVERIFY(test::registerHost(m_home->environment(), m_standIn->host()));
        test::putPageOfSixPictures(m_site);
        m_remote.emplace();

        m_firefox.emplace(m_folder.path() / "firefox");
        const auto failure = m_firefox->start(firefox, m_home->environment(),
                                              {QStringLiteral("--width"), QStringLiteral("800"),
                                               QStringLiteral("--height"), QStringLiteral("600"),
                                               QString::fromStdString(m_site.url("/six.html"))});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const auto installed =
            m_firefox->installTemporaryAddOn(QStringLiteral(BRISKLET_WEBEXTENSION_DIR));
        QVERIFY(installed);
        QVERIFY2(!installed->contains(QStringLiteral("error")),
                 qPrintable(installed->value(QStringLiteral("message")).toString()));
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
};

QTEST_GUILESS_MAIN(FirefoxPageImagesEntryTest)
#include "FirefoxPageImagesEntryTest.moc"
