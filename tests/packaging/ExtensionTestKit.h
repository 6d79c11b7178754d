#pragma once

// What the browser extension's tests share, whatever the browser: a program folder with the
// real browser host beside a stand-in `brisklet`, registered with the browsers of a throwaway
// home by the install script, and the context-menu entries with what a click on each starts.
#include "support/TempProgramFolder.h"

#include <QJsonArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace brisklet::test {

class StandInBrisklet {
public:
    StandInBrisklet();

    std::filesystem::path folder() const { return m_folder.path(); }
    std::filesystem::path programFolder() const { return m_folder.path() / "program"; }
    std::filesystem::path home() const { return m_folder.path() / "home"; }
    std::filesystem::path configHome() const { return m_folder.path() / "config"; }

    // The test's own environment with the throwaway home's HOME and XDG_CONFIG_HOME.
    QProcessEnvironment environment() const;
    // Runs the install script for the throwaway home; answers whether it succeeded.
    bool registerHost() const;
    // The argument of each start of the stand-in, in order.
    QStringList recordedArguments() const;

private:
    TempProgramFolder m_folder;
};

// Registers `host` with the browsers of the environment's home by the install script; answers
// whether it succeeded.
bool registerHost(const QProcessEnvironment& environment, const std::filesystem::path& host);

// Columns "entry" and "argument" of a data-driven click test: each entry, and the argument a
// click on it gives `brisklet`.
void addEntryClickRows();
// A script for the extension's background: clicks `entry` as the menu does, on a picture of a
// page. A promise, settled once the extension has done with the click.
QString entryClickScript(const QString& entry);
// A script for the extension's background: a promise of the ids of the entries that exist among
// the three and one that does not (answered as "missing"); and the answer when all three do.
QString entryProbeScript();
QJsonArray everyEntry();

// Of the programs a browser test drives, those not found on the PATH, joined by ", ".
QString missingPrograms(const QStringList& programs);

} // namespace brisklet::test

// Ends the test function when one of the programs is missing: a machine without them only
// skips; continuous integration (CI set) must have them, so there it fails.
#define BRISKLET_REQUIRE_PROGRAMS(...)                                                             \
    do {                                                                                           \
        const QString missing = brisklet::test::missingPrograms({__VA_ARGS__});                    \
        if (!missing.isEmpty() && qEnvironmentVariableIsSet("CI"))                                 \
            QFAIL(qPrintable(QStringLiteral("Not installed: ") + missing));                        \
        if (!missing.isEmpty())                                                                    \
            QSKIP(qPrintable(QStringLiteral("Not installed: ") + missing));                        \
    } while (false)

namespace brisklet::test {} // namespace brisklet::test
