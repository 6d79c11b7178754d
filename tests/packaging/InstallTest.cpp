// `cmake --install` into a throwaway prefix, as a user installs: the files land where the
// desktop and the program look for them, and an existing album database is kept.
#include "albumdb/AlbumStore.h"
#include "registry/MachineRegistry.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallTest : public ::testing::Test {
protected:
    InstallTest() { options.environment["XDG_CONFIG_HOME"] = (temp.path() / "config").string(); }

    // The list of installed files, which the build's install script would write into the build
    // folder; the copy of the script run here writes it into the test's own.
    fs::path manifest() const { return temp.path() / "install_manifest.txt"; }

    test::ProcessResult install() {
        const fs::path script = temp.path() / "cmake_install.cmake";
        if (!fs::exists(script)) {
            std::string text = fileText(fs::path(BRISKLET_BUILD_DIR) / "cmake_install.cmake")
                                   .value_or("message(FATAL_ERROR \"no install script\")");
            const std::string written = BRISKLET_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}";
            if (const auto at = text.find(written); at != std::string::npos)
                text.replace(at, written.size(),
                             temp.path().string() + "/${CMAKE_INSTALL_MANIFEST}");
            std::ofstream(script, std::ios::binary) << text;
        }
        return test::runProcess(
            CMAKE_COMMAND, {"-DCMAKE_INSTALL_PREFIX=" + prefix.string(), "-P", script.string()},
            {.environment = installEnvironment});
    }

    test::ProcessResult collect(const std::string& address) {
        return test::runProcess(prefix / BINDIR / "brisklet", {address + " AI"}, options);
    }

    // The installed registry is read only where nobody else can change it.
    test::TempProgramFolder temp{test::TempPlace::BuildTree};
    fs::path prefix = temp.path() / "prefix";
    fs::path programFolder = prefix / PROGRAM_DIR;
    test::ProcessOptions options;
    std::map<std::string, std::string> installEnvironment;
};

TEST_F(InstallTest, LaysOutTheProgramForTheDesktop) {
    const auto installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.standardError;

    for (const fs::path& relative : {
             fs::path(PROGRAM_DIR) / "brisklet",
             fs::path(PROGRAM_DIR) / "brisklet-host",
             fs::path(PROGRAM_DIR) / "DADIRidu.mdb",
             fs::path(PROGRAM_DIR) / "install-browser-integration.sh",
             fs::path(DATADIR) / "icons/hicolor/scalable/apps/brisklet.svg",
             fs::path(DATADIR) / "icons/hicolor/256x256/apps/brisklet.png",
             fs::path(DATADIR) / "brisklet/webextension/manifest.json",
             fs::path(DATADIR) / "brisklet/webextension/background.js",
             fs::path(DATADIR) / "brisklet/webextension/document-snapshot.js",
             fs::path(DATADIR) / "man/man1/brisklet.1.gz",
             fs::path(DATADIR) / "metainfo/org.tessaly.brisklet.metainfo.xml",
         })
        EXPECT_TRUE(fs::is_regular_file(prefix / relative)) << relative;
    // Only the system package registers the host system-wide and carries Debian's documents.
    EXPECT_FALSE(fs::exists(prefix / DATADIR / "doc/brisklet"));

    const auto command = prefix / BINDIR / "brisklet";
    EXPECT_TRUE(fs::is_symlink(command));
    EXPECT_EQ(fs::canonical(command), fs::canonical(programFolder / "brisklet"));

    const auto entry = fileText(prefix / DATADIR / "applications/brisklet.desktop");
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->find("\nExec=\"" + command.string() + "\"\n"), std::string::npos) << *entry;
    EXPECT_NE(entry->find("\nIcon=brisklet\n"), std::string::npos);

    const auto listed = fileText(manifest());
    ASSERT_TRUE(listed);
    EXPECT_NE(listed->find(command.string()), std::string::npos);
    EXPECT_NE(listed->find((prefix / DATADIR / "applications/brisklet.desktop").string()),
              std::string::npos);
    EXPECT_EQ(listed->find("DADIRidu.mdb"), std::string::npos) << "uninstall keeps the albums";
}

TEST_F(InstallTest, ReinstallKeepsTheAlbumDatabase) {
    ASSERT_EQ(install().exitCode, 0);
    // Through the command on the PATH: the program finds its folder behind the link.
    const auto first = collect("http://h/kept.jpg");
    ASSERT_EQ(first.exitCode, 0) << first.standardError;

    ASSERT_EQ(install().exitCode, 0);
    EXPECT_EQ(collect("http://h/kept.jpg").standardError,
              "Add Html Page: This Image is already added.\n");
    auto db = albumdb::Database::open(programFolder / "DADIRidu.mdb");
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(*albumdb::AlbumStore(*db).imageList(), std::vector<std::string>{"http://h/kept.jpg"});
}

// Installed by root (or made read-only), the program folder is not the user's to write: an
// ordinary user still collects pictures, into a database of their own.
TEST_F(InstallTest, SystemWideInstallLetsAnOrdinaryUserCollect) {
    ASSERT_EQ(install().exitCode, 0);
    const auto home = temp.path() / "home";
    fs::create_directory(home);
    fs::permissions(home, fs::perms::all);
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const auto readWrite = fs::status(programFolder).permissions();
    fs::permissions(programFolder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    options.asUnprivilegedUser = true;
    options.environment["XDG_CONFIG_HOME"] = (home / "config").string();
    options.environment["XDG_DATA_HOME"] = (home / "data").string();

    const auto collected = collect("http://h/mine.jpg");
    fs::permissions(programFolder, readWrite);
    EXPECT_EQ(collected.exitCode, 0) << collected.standardError;
    auto mine = albumdb::Database::open(home / "data/brisklet/DADIRidu.mdb");
    ASSERT_TRUE(mine.ok()) << mine.error().description;
    EXPECT_EQ(*albumdb::AlbumStore(*mine).imageList(),
              std::vector<std::string>{"http://h/mine.jpg"});
    auto shipped = albumdb::Database::open(programFolder / "DADIRidu.mdb");
    ASSERT_TRUE(shipped.ok());
    EXPECT_TRUE(albumdb::AlbumStore(*shipped).imageList()->empty());
}

// The system information program is looked for on the PATH of the install: here a folder
// with nothing, then with a stand-in for it.
TEST_F(InstallTest, RegistryNamesAnInstalledSystemInformationProgram) {
    const fs::path tools = temp.path() / "tools";
    fs::create_directories(tools);
    installEnvironment["PATH"] = tools.string();
    ASSERT_EQ(install().exitCode, 0);
    const registry::MachineRegistry registry(
        registry::MachineRegistry::installedLocation(programFolder));
    EXPECT_FALSE(fs::exists(registry.file())) << "nothing to name, no registry";

    std::ofstream(tools / "hardinfo") << "#!/bin/sh\n";
    fs::permissions(tools / "hardinfo", fs::perms::owner_all);
    ASSERT_EQ(install().exitCode, 0);
    std::string tool;
    EXPECT_TRUE(registry.keyValue(registry::RegistryRoot::LocalMachine,
                                  "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", tool));
    EXPECT_EQ(tool, (tools / "hardinfo").string());

    // An edited registry survives a reinstall.
    fs::create_directories(registry.file().parent_path());
    std::ofstream(registry.file()) << "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                      "\"PATH\"=\"/opt/tools/sysinfo\"\n";
    ASSERT_EQ(install().exitCode, 0);
    EXPECT_TRUE(registry.keyValue(registry::RegistryRoot::LocalMachine,
                                  "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", tool));
    EXPECT_EQ(tool, "/opt/tools/sysinfo");
}

} // namespace
