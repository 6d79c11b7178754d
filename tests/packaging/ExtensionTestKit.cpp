/*
 * Builds a throwaway program folder for the extension tests: the real browser host is copied in,
 * and a shell script named brisklet appends its first argument as one line to arguments.log beside
 * itself. registerHost runs the source tree's install script with HOME and XDG_CONFIG_HOME pointed
 * into the same temporary folder, so every registration lands there. recordedArguments reads the
 * log back, in start order. The other helpers supply the click rows, the scripts run in the
 * extension's background and the check for missing programs.
 */
#include "ExtensionTestKit.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <fstream>

namespace brisklet::test {
namespace {

QString text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

StandInBrisklet::StandInBrisklet() {
    std::filesystem::create_directories(programFolder());
    std::filesystem::copy_file(BRISKLET_HOST_EXECUTABLE, programFolder() / "brisklet-host");
    std::ofstream(programFolder() / "brisklet")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/arguments.log\"\n";
    // permissions replaces all mode bits here: only the owner may read, write or run the script.
    // Without the execute bit the host could not start it.
    std::filesystem::permissions(programFolder() / "brisklet", std::filesystem::perms::owner_all);
}

QProcessEnvironment StandInBrisklet::environment() const {
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), text(home()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), text(configHome()));
    return environment;
}

bool StandInBrisklet::registerHost() const {
    return test::registerHost(environment(), programFolder() / "brisklet-host");
}

QStringList StandInBrisklet::recordedArguments() const {
    QFile log(text(programFolder() / "arguments.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline: "a\nb\n" gives two entries,
    // not three.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool registerHost(const QProcessEnvironment& environment, const std::filesystem::path& host) {
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(BRISKLET_SOURCE_DIR "/scripts/install-browser-integration.sh"),
                 {text(host)});
    // A script that runs past 30 seconds, crashes or exits non-zero counts as a failure alike.
    return script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

void addEntryClickRows() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("argument");
    QTest::newRow("picture to the slide show")
        << QStringLiteral("brisklet-slide-show") << QStringLiteral("http://127.0.0.1/a.jpg AI");
    QTest::newRow("picture to an album")
        << QStringLiteral("brisklet-album") << QStringLiteral("http://127.0.0.1/a.jpg FA");
    // Called without a tab, the entry cannot read the page: the address goes alone.
    QTest::newRow("page images, page not read") << QStringLiteral("brisklet-page-images")
                                                << QStringLiteral("http://127.0.0.1/page.html IV");
}

QString entryClickScript(const QString& entry) {
    // %1 takes the entry id; the srcUrl and pageUrl are the addresses the rows' arguments carry.
    return QStringLiteral("onEntryClicked({menuItemId: '%1', srcUrl: 'http://127.0.0.1/a.jpg', "
                          "pageUrl: 'http://127.0.0.1/page.html'})")
        .arg(entry);
}

QString entryProbeScript() {
    // update() fails for an entry that does not exist.
    return QStringLiteral(
        "Promise.all(['brisklet-slide-show', 'brisklet-album', 'brisklet-page-images', "
        "'no-such-entry'].map(id => chrome.contextMenus.update(id, {}).then(() => id, () => "
        "'missing')))");
}

QJsonArray everyEntry() {
    return {QStringLiteral("brisklet-slide-show"), QStringLiteral("brisklet-album"),
            QStringLiteral("brisklet-page-images"), QStringLiteral("missing")};
}

// findExecutable searches the PATH; when every program is found the result is an empty string,
// which the macro treats as nothing missing.
QString missingPrograms(const QStringList& programs) {
    QStringList missing;
    for (const QString& program : programs)
        if (QStandardPaths::findExecutable(program).isEmpty())
            missing << program;
    return missing.join(QStringLiteral(", "));
}

} // namespace brisklet::test
