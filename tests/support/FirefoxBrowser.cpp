/*
 * Launches Firefox as a child process with a fresh profile inside the test's folder. Preferences
 * are written into the profile's user.js, and temporary and cache folders are redirected into the
 * same folder. After launch it waits for the debugger socket file and connects the FirefoxDebugger
 * member, so start must succeed before debugger() or installTemporaryAddOn are of any use. The
 * destructor escalates from terminate to kill and then kills the child's whole process group.
 */
#include "FirefoxBrowser.h"

#include <QTest>
#include <csignal>
#include <fstream>
#include <sys/prctl.h>
#include <unistd.h>

namespace brisklet::test {
namespace {

// Remote debugging on, without asking; the background page kept awake between the test's steps
// (as long as Firefox allows: 5 minutes); no first-run pages, no reports, no updates.
constexpr const char* kProfilePreferences = R"(
user_pref("devtools.debugger.remote-enabled", true);
user_pref("devtools.chrome.enabled", true);
user_pref("devtools.debugger.prompt-connection", false);
user_pref("extensions.background.idle.timeout", 300000);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("extensions.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
)";

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

FirefoxBrowser::FirefoxBrowser(std::filesystem::path folder) : m_folder(std::move(folder)) {}

// processId is 0 when nothing was started, so there is nothing to stop. The child makes itself a
// group leader, so its pid is also its group id, and the negative pid reaches every process in the
// group.
FirefoxBrowser::~FirefoxBrowser() {
    const auto group = pid_t(m_process.processId());
    if (group <= 0)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
    ::kill(-group, SIGKILL); // its content processes
}

QString FirefoxBrowser::start(const QString& program, QProcessEnvironment environment,
                              const QStringList& arguments) {
    std::filesystem::create_directories(profile());
    // Written before launch so Firefox reads these preferences when it starts. Any earlier user.js
    // is overwritten.
    std::ofstream(profile() / "user.js") << kProfilePreferences;
    // Its temporary files and caches stay in the test's folder.
    std::filesystem::create_directories(m_folder / "tmp");
    environment.insert(QStringLiteral("TMPDIR"), text(m_folder / "tmp"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), text(m_folder / "cache"));
    environment.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    // Runs in the child before exec. A new process group lets the destructor kill the content
    // processes together. PR_SET_PDEATHSIG kills Firefox if the test process dies without running
    // the destructor.
    m_process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // Firefox's stderr goes straight to the test's stderr. Its stdout stays in the QProcess and is
    // not read.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Caller arguments come after the profile and debugger options.
    m_process.start(program, QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                                         text(profile()), QStringLiteral("--start-debugger-server"),
                                         text(debuggerSocket())} +
                                 arguments);
    if (!m_process.waitForStarted())
        return QStringLiteral("Firefox does not start");
    // Waits up to 60 s for the socket file to appear. connectTo then retries until the socket is
    // actually listening.
    if (!QTest::qWaitFor([&] { return std::filesystem::exists(debuggerSocket()); }, 60000))
        return QStringLiteral("Firefox opens no debugger socket");
    if (!m_debugger.connectTo(text(debuggerSocket())))
        return QStringLiteral("Firefox's debugger does not answer");
    // An empty string means success. Each failure returns a message naming the step that failed.
    return {};
}

// Two round trips: getRoot on the root actor names the addons actor, and installTemporaryAddon is
// sent to that actor with the folder as addonPath. If getRoot gets no answer, nothing is
// installed.
std::optional<QJsonObject> FirefoxBrowser::installTemporaryAddOn(const QString& folder) {
    const auto root = m_debugger.request(QStringLiteral("root"), QStringLiteral("getRoot"));
    if (!root)
        return std::nullopt;
    return m_debugger.request(root->value(QStringLiteral("addonsActor")).toString(),
                              QStringLiteral("installTemporaryAddon"),
                              {{QStringLiteral("addonPath"), folder}});
}

} // namespace brisklet::test
