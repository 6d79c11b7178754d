// The Debian package that `cpack -G DEB` makes of this build tree, unpacked as dpkg would
// install it: what it holds and leaves out, what it asks of the system, what lintian and
// appstreamcli say of it, and the program run from it by an ordinary user: albums of their own,
// those of an earlier install in ~/.local brought along, a window that outlives the removal of
// the package.
#include "albumdb/AlbumStore.h"
#include "support/CaseName.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody =
    65534; // whom test::ProcessOptions::asUnprivilegedUser runs as, with its group

struct Output {
    int exitCode = -1;
    std::string text; // standard output and error
};

Output commandOutput(const QString& program, const QStringList& arguments,
                     const fs::path& workingFolder = {}) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.empty())
        command.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    command.start(program, arguments);
    if (!command.waitForFinished(600000) || command.exitStatus() != QProcess::NormalExit)
        return {-1, command.readAll().toStdString()};
    return {command.exitCode(), command.readAll().toStdString()};
}

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

std::vector<std::string> imageListOf(const fs::path& database) {
    auto db = albumdb::Database::open(database);
    if (!db)
        return {"cannot open: " + db.error().description};
    return albumdb::AlbumStore(*db).imageList().value();
}

// The package, made once for all the cases, and unpacked.
class DebianPackageTest : public ::testing::Test {
protected:
    // Once for every suite of this file; the folder goes when the test ends.
    static void SetUpTestSuite() {
        if (work)
            return;
        ::umask(022); // as a packager's: files and folders open to all for reading
        work = std::make_unique<test::TempProgramFolder>();
        // Ordinary users reach the unpacked program and their homes in it.
        fs::permissions(work->path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        // The tools run here keep their temporary files in the test's folder: lintian leaves
        // one behind.
        fs::create_directory(work->path() / "tmp");
        ::setenv("TMPDIR", (work->path() / "tmp").c_str(), 1);
        made = commandOutput(QStringLiteral("cpack"),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                              text(work->path() / "out")},
                             BRISKLET_BUILD_DIR);
        for (const auto& entry : fs::directory_iterator(work->path() / "out")) {
            if (entry.path().extension() == ".deb")
                package = entry.path();
        }
        if (!package.empty())
            unpacked = commandOutput(QStringLiteral("dpkg-deb"),
                                     {QStringLiteral("-x"), text(package), text(root())});
    }

    void SetUp() override {
        ASSERT_FALSE(package.empty()) << made.text;
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.text;
    }

    static fs::path root() { return work->path() / "root"; }
    static fs::path programFolder() { return root() / "usr/lib/brisklet"; }

    // A home of its own for an ordinary user, with what `lay` places in it.
    fs::path newHome(const std::string& name,
                     const std::function<void(const fs::path&)>& lay = {}) const {
        const fs::path home = work->path() / name;
        fs::create_directory(home);
        if (lay)
            lay(home);
        if (::geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(home))
                ::lchown(entry.path().c_str(), kNobody, kNobody);
            ::lchown(home.c_str(), kNobody, kNobody);
        }
        return home;
    }

    // Brisklet from the package, as an ordinary user whose home is `home`.
    test::ProcessOptions asUser(const fs::path& home) const {
        test::ProcessOptions options;
        options.asUnprivilegedUser = true;
        options.environment = {
            {"HOME", home.string()}, {"XDG_RUNTIME_DIR", home.string()}, {"TMPDIR", home.string()}};
        return options;
    }

    // The program folder is root's, not the user's; the same when the test runs as a user.
    class ReadOnlyProgramFolder {
    public:
        ReadOnlyProgramFolder() {
            fs::permissions(programFolder(),
                            fs::perms::owner_write | fs::perms::group_write |
                                fs::perms::others_write,
                            fs::perm_options::remove);
        }
        ~ReadOnlyProgramFolder() {
            std::error_code ec;
            fs::permissions(programFolder(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
    };

    static inline std::unique_ptr<test::TempProgramFolder> work;
    static inline Output made;
    static inline Output unpacked;
    static inline fs::path package;
};

TEST_F(DebianPackageTest, IsNamedAfterItsVersionAndArchitecture) {
    const auto architecture =
        commandOutput(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    ASSERT_EQ(architecture.exitCode, 0);
    EXPECT_EQ(package.filename().string(),
              "brisklet_1.0_" + QString::fromStdString(architecture.text).trimmed().toStdString() +
                  ".deb");
}

TEST_F(DebianPackageTest, LaysOutTheProgramUnderUsr) {
    for (const char* file : {
             "usr/lib/brisklet/brisklet",
             "usr/lib/brisklet/brisklet-host",
             "usr/lib/brisklet/brisklet-mainwindow.so",
             "usr/lib/brisklet/brisklet-widgets.so",
             "usr/lib/brisklet/ps.css",
             "usr/lib/brisklet/install-browser-integration.sh",
             "usr/share/applications/brisklet.desktop",
             "usr/share/icons/hicolor/scalable/apps/brisklet.svg",
             "usr/share/icons/hicolor/256x256/apps/brisklet.png",
             "usr/share/man/man1/brisklet.1.gz",
             "usr/share/metainfo/org.tessaly.brisklet.metainfo.xml",
             "usr/share/brisklet/webextension/manifest.json",
             "usr/share/brisklet/webextension/background.js",
             "usr/share/brisklet/webextension/document-snapshot.js",
             "usr/share/doc/brisklet/copyright",
             "usr/share/doc/brisklet/changelog.gz",
         })
        EXPECT_TRUE(fs::is_regular_file(root() / file)) << file;
    EXPECT_EQ(fs::read_symlink(root() / "usr/bin/brisklet"), "../lib/brisklet/brisklet");

    std::ifstream entry(root() / "usr/share/applications/brisklet.desktop");
    const std::string desktopEntry{std::istreambuf_iterator<char>(entry), {}};
    EXPECT_NE(desktopEntry.find("\nExec=\"/usr/bin/brisklet\"\n"), std::string::npos)
        << desktopEntry;
}

// The users' albums are theirs, made on first use; the machine's settings are the
// administrator's.
TEST_F(DebianPackageTest, CarriesNoAlbumDatabaseNorMachineRegistry) {
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
        const auto relative = fs::relative(entry.path(), root());
        EXPECT_TRUE(*relative.begin() == "usr" || *relative.begin() == "etc") << relative;
        EXPECT_EQ(entry.path().filename().string().find("DADIRidu.mdb"), std::string::npos)
            << relative;
    }
    EXPECT_FALSE(fs::exists(root() / "etc/brisklet"));
    EXPECT_FALSE(fs::exists(root() / "usr/etc"));
}

struct Registration {
    const char* browser;
    const char* file;
    const char* allowedKey;
    const char* allowed;
};

void PrintTo(const Registration& value, std::ostream* out) {
    *out << value.browser;
}

class HostRegistrationTest : public DebianPackageTest,
                             public ::testing::WithParamInterface<Registration> {};

TEST_P(HostRegistrationTest, NamesTheInstalledHostForTheExtension) {
    QFile file(text(root() / GetParam().file));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().file;
    const auto manifest = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(manifest.value(QStringLiteral("name")).toString(), "org.tessaly.brisklet");
    EXPECT_EQ(manifest.value(QStringLiteral("path")).toString(), "/usr/lib/brisklet/brisklet-host");
    EXPECT_EQ(manifest.value(QStringLiteral("type")).toString(), "stdio");
    EXPECT_EQ(manifest.value(QLatin1String(GetParam().allowedKey)).toArray(),
              QJsonArray{QLatin1String(GetParam().allowed)});
}

INSTANTIATE_TEST_SUITE_P(
    Browsers, HostRegistrationTest,
    ::testing::Values(Registration{"Chromium",
                                   "etc/chromium/native-messaging-hosts/org.tessaly.brisklet.json",
                                   "allowed_origins",
                                   "chrome-extension://gjegppndckbbpdilhplpehjlbcbfkhei/"},
                      Registration{"Firefox",
                                   "usr/lib/mozilla/native-messaging-hosts/"
                                   "org.tessaly.brisklet.json",
                                   "allowed_extensions", "brisklet@tessaly.org"}),
    [](const auto& info) { return test::caseName(info.index, info.param.browser); });

// The libraries it links, and the image format plugins Qt loads for it.
TEST_F(DebianPackageTest, DependsOnTheLibrariesItLinks) {
    const auto depends =
        commandOutput(QStringLiteral("dpkg-deb"),
                      {QStringLiteral("-f"), text(package), QStringLiteral("Depends")});
    ASSERT_EQ(depends.exitCode, 0) << depends.text;
    for (const char* library :
         {"libc6", "libsqlite3-0", "libicu72", "libqt6core6", "libqt6webenginewidgets6",
          "libavif15", "qt6-image-formats-plugins", "libqt6svg6"})
        EXPECT_NE(depends.text.find(library), std::string::npos) << depends.text;
}

// What the package places in /etc stays the administrator's when the package is upgraded.
TEST_F(DebianPackageTest, MarksWhatItPlacesInEtcAsConfiguration) {
    const auto conffiles =
        commandOutput(QStringLiteral("dpkg-deb"),
                      {QStringLiteral("--info"), text(package), QStringLiteral("conffiles")});
    ASSERT_EQ(conffiles.exitCode, 0) << conffiles.text;
    std::string placed;
    for (const auto& entry : fs::recursive_directory_iterator(root() / "etc")) {
        if (entry.is_regular_file())
            placed += "/" + fs::relative(entry.path(), root()).string() + "\n";
    }
    EXPECT_EQ(conffiles.text, placed);
}

TEST_F(DebianPackageTest, LintianFindsNoError) {
    const auto lintian =
        commandOutput(QStringLiteral("lintian"),
                      {QStringLiteral("--fail-on"), QStringLiteral("error"), text(package)});
    EXPECT_EQ(lintian.exitCode, 0) << lintian.text;
    EXPECT_EQ(lintian.text.find("E: "), std::string::npos) << lintian.text;
    std::cout << "lintian: " << (lintian.text.empty() ? "nothing to say\n" : lintian.text);
}

// The software centres' view: the metainfo, with the desktop entry and icons it names.
TEST_F(DebianPackageTest, AppStreamFindsTheInstalledMetadataValid) {
    const auto validated =
        commandOutput(QStringLiteral("appstreamcli"),
                      {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                       QStringLiteral("--pedantic"), text(root())});
    EXPECT_EQ(validated.exitCode, 0) << validated.text;
}

TEST_F(DebianPackageTest, ManualNamesWhereThePackageKeepsThings) {
    const auto manual =
        commandOutput(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                              text(root() / "usr/share/man/man1/brisklet.1.gz")});
    ASSERT_EQ(manual.exitCode, 0) << manual.text;
    for (const char* place : {"/usr/lib/brisklet", "/etc/brisklet/registry.conf",
                              "/usr/share/brisklet/webextension", "Quillfen.conf"})
        EXPECT_NE(manual.text.find(place), std::string::npos) << place;
    EXPECT_EQ(manual.text.find("warning"), std::string::npos) << manual.text;
}

TEST_F(DebianPackageTest, AnOrdinaryUserCollectsIntoAFreshDatabaseOfTheirOwn) {
    const ReadOnlyProgramFolder rootsFolder;
    const auto home = newHome("fresh-user");
    const auto collected =
        test::runProcess(root() / "usr/bin/brisklet", {"http://host/a.jpg AI"}, asUser(home));
    EXPECT_EQ(collected.exitCode, 0) << collected.standardError;
    EXPECT_EQ(imageListOf(home / ".local/share/brisklet/DADIRidu.mdb"),
              std::vector<std::string>{"http://host/a.jpg"});
    EXPECT_FALSE(fs::exists(programFolder() / "DADIRidu.mdb"));
}

// The package installed over an earlier `cmake --install --prefix ~/.local`: its albums come
// along into the user's own database, and stay where they were for the earlier install.
TEST_F(DebianPackageTest, TheAlbumsOfAnEarlierInstallInLocalComeAlong) {
    const ReadOnlyProgramFolder rootsFolder;
    const auto home = newHome("earlier-user", [](const fs::path& home) {
        const auto earlier = home / ".local/lib/brisklet/DADIRidu.mdb";
        fs::create_directories(earlier.parent_path());
        ASSERT_TRUE(albumdb::createAlbumDatabase(earlier).ok());
        auto db = albumdb::Database::open(earlier);
        ASSERT_TRUE(albumdb::AlbumStore(*db).collectImage("http://host/earlier.jpg").ok());
    });
    const auto earlier = home / ".local/lib/brisklet/DADIRidu.mdb";

    const auto collected =
        test::runProcess(root() / "usr/bin/brisklet", {"http://host/new.jpg AI"}, asUser(home));
    EXPECT_EQ(collected.exitCode, 0) << collected.standardError;
    EXPECT_EQ(imageListOf(home / ".local/share/brisklet/DADIRidu.mdb"),
              (std::vector<std::string>{"http://host/earlier.jpg", "http://host/new.jpg"}));
    EXPECT_EQ(imageListOf(earlier), std::vector<std::string>{"http://host/earlier.jpg"});
}

// dpkg removes the files of a running program; the program has what it loaded, the user's
// albums are in the user's home.
TEST_F(DebianPackageTest, TheWindowOutlivesTheRemovalOfThePackage) {
    const test::VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const auto unpackedAgain = work->path() / "removed";
    ASSERT_EQ(commandOutput(QStringLiteral("dpkg-deb"),
                            {QStringLiteral("-x"), text(package), text(unpackedAgain)})
                  .exitCode,
              0);
    fs::permissions(unpackedAgain / "usr/lib/brisklet",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto home = newHome("running-user");
    auto options = asUser(home);
    options.environment["DISPLAY"] = display.name();
    // As root the web engine starts only without its sandbox, which only the test run turns off.
    if (const char* sandbox = std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        options.environment["QTWEBENGINE_DISABLE_SANDBOX"] = sandbox;
    ASSERT_EQ(
        test::runProcess(unpackedAgain / "usr/bin/brisklet", {"http://host/kept.jpg AI"}, options)
            .exitCode,
        0);

    test::RunningProcess window(unpackedAgain / "usr/bin/brisklet", {}, options);
    ASSERT_EQ(display.focusWindow("Orvetta"), "");
    fs::permissions(unpackedAgain / "usr/lib/brisklet", fs::perms::owner_write,
                    fs::perm_options::add);
    fs::remove_all(unpackedAgain);

    ASSERT_EQ(display.pressInWindow("Orvetta", "Escape"), "");
    const auto ended = window.wait();
    EXPECT_EQ(ended.exitCode, 0) << ended.standardError;
    EXPECT_EQ(imageListOf(home / ".local/share/brisklet/DADIRidu.mdb"),
              std::vector<std::string>{"http://host/kept.jpg"});
}

} // namespace
