// "Show page images in Brisklet" as a user chooses it: Chromium started as users start it,
// without remote debugging, on a virtual display, with the built extension; a right click on
// a page served on loopback and the entry picked from the context menu by keyboard. The entry
// reads the page itself and its message reaches, through the host the install script
// registered, a stand-in `brisklet`. The snapshot it is handed equals the one the program's
// remote reader takes of the same page in another Chromium.
#include "pages/BrowserPageLookup.h"
#include "pages/PageName.h"
#include "platform/DocumentSnapshotJson.h"
#include "platform/RemoteBrowserPages.h"
#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/NativeHost.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brisklet;

namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A page whose title says when it has loaded, pictures and all.
std::string pageLoadedAs(const std::string& title, const std::string& body) {
    return "<html><head><title>loading</title></head><body onload=\"document.title='" + title +
           "'\">" + body + "</body></html>";
}

std::string describe(const Result<DocumentSnapshot>& snapshot) {
    if (!snapshot)
        return snapshot.error().description;
    std::string out = snapshot->url + " all=" + std::to_string(snapshot->allLength);
    for (const auto& picture : snapshot->images)
        out += "\n  " + picture.src + " " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + " " +
               (picture.fileSize ? std::to_string(*picture.fileSize) : "?") +
               (picture.failedToLoad ? " failed" : "");
    return out;
}

} // namespace

class PageImagesEntryTest : public QObject {
    Q_OBJECT

private:
    test::TempProgramFolder m_folder;
    std::optional<test::StandInHost> m_standIn;
    std::optional<test::VirtualDisplay> m_display;
    std::optional<test::HeadlessChromium> m_remote;
    test::LoopbackSite m_site;
    test::LoopbackSite m_otherSite;
    QProcess m_chromium;

    std::filesystem::path profile() const { return m_folder.path() / "config" / "chromium"; }
    std::filesystem::path runtimeFolder() const { return m_folder.path() / "run"; }

    QProcessEnvironment environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), text(m_folder.path() / "home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), text(m_folder.path() / "config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), text(runtimeFolder()));
        environment.insert(QStringLiteral("TMPDIR"), text(m_folder.path() / "tmp"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(m_display->name()));
        return environment;
    }

    void registerHost() {
        QProcess script;
        script.setProcessEnvironment(environment());
        script.start(QStringLiteral(BRISKLET_SOURCE_DIR "/scripts/install-browser-integration.sh"),
                     {text(m_standIn->host())});
        QVERIFY(script.waitForFinished(30000));
        QCOMPARE(script.exitCode(), 0);
    }

    QString xdotool(const QStringList& arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    bool windowTitled(const QString& title) {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), title})
                    .trimmed()
                    .isEmpty();
    }

    int visibleWindows() {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QString()})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    }

    // A right click on the page's empty part opens the context menu; the entry is the third
    // from its end (before "View page source" and "Inspect"). A menu that does not show within
    // a while is tried again.
    void chooseTheEntry(std::size_t startsBefore) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int before = visibleWindows();
            xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("570"),
                     QStringLiteral("click"), QStringLiteral("3")});
            if (!QTest::qWaitFor([&] { return visibleWindows() > before; }, 5000)) {
                xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                continue;
            }
            xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Up"),
                     QStringLiteral("Up"), QStringLiteral("Return")});
            if (QTest::qWaitFor([&] { return m_standIn->recorded().size() > startsBefore; }, 30000))
                return;
        }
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
        const auto arguments = test::standInArguments(lines.back());
        if (arguments.size() != 3 || arguments[0] != "--snapshot" || arguments[2] != page + " IV")
            return Error{0, "the stand-in was started with " + lines.back()};
        const std::filesystem::path file = arguments[1];
        struct stat status {};
        if (file.parent_path() != runtimeFolder() || lstat(file.c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode) || (status.st_mode & 07777) != 0600)
            return Error{0, "the snapshot was not handed over in a private file: " + file.string()};
        QFile snapshot(text(file));
        if (!snapshot.open(QIODevice::ReadOnly))
            return Error{0, "the snapshot file cannot be read"};
        return parseDocumentSnapshot(snapshot.readAll());
    }

    // The remote reader's snapshot of a page, once it shows its pictures with every size known.
    Result<DocumentSnapshot> remoteSnapshot(const std::string& url, std::size_t pictures) {
        m_remote->openPage(url);
        RemoteBrowserPages pages(QUrl(QString::fromStdString(m_remote->endpoint())));
        Result<DocumentSnapshot> snapshot = Error{0, "the remote reader did not find " + url};
        const bool loaded = QTest::qWaitFor(
            [&] {
                auto targets = pages.targets();
                const auto page =
                    targets ? findPageNamed(*targets, pageNameFromUrl(url)) : std::nullopt;
                if (!page)
                    return false;
                snapshot = pages.readDocument(*page, PictureSizes::AsThePageGives);
                return snapshot && snapshot->images.size() == pictures &&
                       std::ranges::all_of(snapshot->images,
                                           [](const auto& p) { return p.fileSize.has_value(); });
            },
            30000);
        return loaded ? snapshot : Error{0, "the remote reader's page did not load: " + url};
    }

    // Goes to the page as a user would: the address typed into the address bar, and Enter.
    void showInTheBrowser(const std::string& url) {
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+l")});
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QString::fromStdString(url)});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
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
        m_chromium.setProcessEnvironment(environment());
        m_chromium.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        m_chromium.start(chromium, arguments);
        m_chromium.waitForStarted();
        const bool shown = QTest::qWaitFor(
            [&] {
                return m_chromium.state() != QProcess::Running ||
                       windowTitled(QStringLiteral("Chromium$"));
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
        const auto chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        const bool tools = !chromium.isEmpty() &&
                           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
        // A machine without them only skips; continuous integration must have them.
        if (!tools && qEnvironmentVariableIsSet("CI"))
            QFAIL("Chromium or xdotool is not installed");
        if (!tools)
            QSKIP("Chromium or xdotool is not installed");
        m_display.emplace();
        if (m_display->name().empty())
            QSKIP("Xvfb is not available");
        m_standIn.emplace();
        for (const auto& folder : {runtimeFolder(), m_folder.path() / "tmp", profile()})
            std::filesystem::create_directories(folder);
        std::filesystem::permissions(runtimeFolder(), std::filesystem::perms::owner_all);
        registerHost();
        putPages();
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
        QTRY_VERIFY_WITH_TIMEOUT(windowTitled(QStringLiteral("Six pictures loaded")), 60000);
        const auto expected = remoteSnapshot(m_site.url("/six.html"), 6);
        QVERIFY2(expected.ok(), describe(expected).c_str());

        const auto handedOver = snapshotHandedOver(m_site.url("/six.html"));
        QVERIFY2(handedOver.ok(), describe(handedOver).c_str());
        QVERIFY2(*handedOver == *expected, ("handed over:\n" + describe(handedOver) +
                                            "\nremote reader:\n" + describe(expected))
                                               .c_str());
    }

    // The pictures of the page's frames of its own origin follow its own; those of a frame of
    // another site the click gives no access to.
    void framesOfThePagesOwnOriginAreIncluded() {
        showInTheBrowser(m_site.url("/frames.html"));
        QTRY_VERIFY_WITH_TIMEOUT(windowTitled(QStringLiteral("Frames loaded")), 60000);
        auto expected = remoteSnapshot(m_site.url("/frames.html"), 2);
        const auto frame = remoteSnapshot(m_site.url("/frame.html"), 1);
        QVERIFY2(expected.ok() && frame.ok(), (describe(expected) + describe(frame)).c_str());
        expected->images.insert(expected->images.end(), frame->images.begin(), frame->images.end());
        expected->allLength += frame->allLength;

        const auto handedOver = snapshotHandedOver(m_site.url("/frames.html"));
        QVERIFY2(handedOver.ok(), describe(handedOver).c_str());
        QCOMPARE(handedOver->images.size(), std::size_t(3));
        QVERIFY2(*handedOver == *expected,
                 ("handed over:\n" + describe(handedOver) + "\nexpected:\n" + describe(expected))
                     .c_str());
    }

private:
    void putPages() {
        std::string pictures;
        for (int i = 0; i < 6; ++i) {
            const std::string path = "/six/" + std::to_string(i) + ".gif";
            m_site.put(path, "image/gif", test::pictureOfSize(1000 + 500 * i));
            pictures += "<img src=\"" + path + "\" width=" + std::to_string(40 + 10 * i) +
                        " height=" + std::to_string(30 + 5 * i) + ">";
        }
        m_site.put("/six.html", "text/html",
                   pageLoadedAs("Six pictures loaded", "<h1>Six</h1>" + pictures));

        m_site.put("/frame/a.gif", "image/gif", test::pictureOfSize(700));
        m_site.put("/frame/b.gif", "image/gif", test::pictureOfSize(900));
        m_site.put("/frame/c.gif", "image/gif", test::pictureOfSize(1100));
        m_otherSite.put("/elsewhere.gif", "image/gif", test::pictureOfSize(1300));
        m_site.put("/frame.html", "text/html",
                   pageLoadedAs("Frame", "<img src=\"/frame/c.gif\" width=20 height=20>"));
        m_otherSite.put("/other.html", "text/html",
                        "<img src=\"/elsewhere.gif\" width=20 height=20>");
        // The other site by another name, so that it is another origin however ports count.
        std::string other = m_otherSite.url("/other.html");
        other.replace(other.find("127.0.0.1"), 9, "localhost");
        m_site.put(
            "/frames.html", "text/html",
            pageLoadedAs("Frames loaded", "<img src=\"/frame/a.gif\" width=30 height=30>"
                                          "<iframe src=\"/frame.html\" width=60 height=60></iframe>"
                                          "<iframe src=\"" +
                                              other +
                                              "\" width=60 height=60></iframe>"
                                              "<img src=\"/frame/b.gif\" width=30 height=30>"));
    }
};

QTEST_GUILESS_MAIN(PageImagesEntryTest)
#include "PageImagesEntryTest.moc"
