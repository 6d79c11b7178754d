#pragma once

#include "FirefoxDebugger.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace brisklet::test {

// Firefox ESR with a fresh profile of its own in a folder of the test's, driven through its
// remote debugging protocol on a local socket. It dies with the test, content processes and all.
class FirefoxBrowser {
public:
    explicit FirefoxBrowser(std::filesystem::path folder);
    ~FirefoxBrowser();
    FirefoxBrowser(const FirefoxBrowser&) = delete;

    // Starts `program` in `environment` with `arguments` after the profile's, and connects to
    // it. What went wrong, else nothing.
    QString start(const QString& program, QProcessEnvironment environment,
                  const QStringList& arguments);
    // Installs the extension in `folder` as a temporary add-on: the browser's answer, naming
    // the add-on or the error, or nothing in time.
    std::optional<QJsonObject> installTemporaryAddOn(const QString& folder);

    FirefoxDebugger& debugger() { return m_debugger; }

private:
    std::filesystem::path profile() const { return m_folder / "profile"; }
    std::filesystem::path debuggerSocket() const { return m_folder / "debugger.socket"; }

    std::filesystem::path m_folder;
    QProcess m_process;
    FirefoxDebugger m_debugger;
};

} // namespace brisklet::test
