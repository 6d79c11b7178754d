// The main window comes from a module beside the executable, so that only it loads the web
// engine: a broken module would only show when a user opens the window, a web engine linked
// into the executable would slow every context-menu start.
#include "ui/mainwindow/MainWindowModule.h"

#include "support/HeadlessChromium.h"
#include "support/LoopbackSite.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <QLibrary>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

TEST(MainWindowModule, LoadsFromTheProgramFolderWithItsEntry) {
    QLibrary library(QStringLiteral(BRISKLET_PROGRAM_DIR "/") +
                     QLatin1String(brisklet::kMainWindowModuleFile));
    EXPECT_NE(library.resolve(brisklet::kMainWindowModuleEntry), nullptr)
        << library.errorString().toStdString();
}

TEST(MainWindowModule, TheExecutableDoesNotLinkTheWebEngine) {
    std::ifstream executable(BRISKLET_PROGRAM_DIR "/brisklet", std::ios::binary);
    ASSERT_TRUE(executable);
    const std::string bytes{std::istreambuf_iterator<char>(executable), {}};
    // A linked library is named in the executable's list of needed libraries.
    EXPECT_NE(bytes.find("libQt6Core.so"), std::string::npos);
    EXPECT_EQ(bytes.find("libQt6WebEngine"), std::string::npos);
}

// The window's launch modes as processes: without a display each says so in one line and
// fails, before any module is loaded.
class MainWindowWithoutDisplay : public testing::TestWithParam<const char*> {};

TEST_P(MainWindowWithoutDisplay, SaysSoAndFails) {
    brisklet::test::TempProgramFolder folder;
    folder.installBuiltProgram();
    brisklet::test::ProcessOptions options;
    options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
    options.environment["XDG_RUNTIME_DIR"] = folder.path().string();
    const std::string argument = GetParam();

    const auto result = brisklet::test::runProcess(
        folder.executable(),
        argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument},
        options);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "Brisklet: cannot show the main window: no display is available.\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, MainWindowWithoutDisplay,
                         testing::Values("", "http://127.0.0.1:9/page.html IV"),
                         [](const auto& info) {
                             return std::string(*info.param == '\0' ? "Plain" : "PageView");
                         });

// The window's launch modes as processes on a display of the test's own, as a user meets them:
// the window shows until closed, a missing module is reported.
class MainWindowOnADisplay : public testing::Test {
protected:
    MainWindowOnADisplay() {
        folder.installBuiltProgram();
        std::filesystem::create_directory(folder.path() / "tmp");
        options.environment = {{"DISPLAY", display.name()},
                               {"XDG_CONFIG_HOME", (folder.path() / "config").string()},
                               // the GL driver's shader cache, else in the account's home
                               {"XDG_CACHE_HOME", (folder.path() / "cache").string()},
                               {"XDG_RUNTIME_DIR", folder.path().string()},
                               {"TMPDIR", (folder.path() / "tmp").string()}};
        // As root the web engine starts only without its sandbox, which only the test run
        // turns off.
        if (const char* sandbox = std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
            options.environment["QTWEBENGINE_DISABLE_SANDBOX"] = sandbox;
    }

    void SetUp() override { ASSERT_FALSE(display.name().empty()) << "Xvfb did not start"; }

    brisklet::test::RunningProcess start(const std::vector<std::string>& arguments) {
        return brisklet::test::RunningProcess(folder.executable(), arguments, options);
    }

    brisklet::test::VirtualDisplay display;
    brisklet::test::TempProgramFolder folder;
    brisklet::test::ProcessOptions options;
};

TEST_F(MainWindowOnADisplay, APlainStartShowsTheWindowUntilEsc) {
    auto run = start({});

    ASSERT_EQ(display.pressInWindow("Orvetta", "Escape"), "");
    const auto result = run.wait();
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
}

// A box that stopped the page view (no browser, no such page, no pictures) would come before
// the window, which would then not show.
TEST_F(MainWindowOnADisplay, ThePageViewShowsTheWindowOnTheBrowsersPage) {
    brisklet::test::LoopbackSite site;
    site.put("/picture.gif", "image/gif", brisklet::test::pictureOfSize(100));
    site.put("/page.html", "text/html", "<img src=\"/picture.gif\">");
    brisklet::test::HeadlessChromium browser;
    const std::string page = site.url("/page.html");
    browser.openPage(page);
    std::filesystem::create_directory(folder.path() / "config");
    std::ofstream(folder.path() / "config" / "Quillfen.conf")
        << "[Brisklet]\nRemoteDebuggingEndpoint=" << browser.endpoint() << "\n";
    auto run = start({page + " IV"});

    ASSERT_EQ(display.pressInWindow("Orvetta", "Escape"), "");
    const auto result = run.wait();
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
}

TEST_F(MainWindowOnADisplay, WithoutItsModuleABoxSaysSoAndTheRunFails) {
    std::filesystem::remove(folder.path() / brisklet::kMainWindowModuleFile);
    auto run = start({});

    ASSERT_EQ(display.pressInWindow("Brisklet", "Return"), "");
    const auto result = run.wait();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "");
}

// Without the module of the boxes as well, the reasons go to standard error.
TEST_F(MainWindowOnADisplay, WithoutAnyModuleStandardErrorSaysWhy) {
    const auto mainWindow = folder.path() / brisklet::kMainWindowModuleFile;
    const auto widgets = folder.path() / "brisklet-widgets.so";
    std::filesystem::remove(mainWindow);
    std::filesystem::remove(widgets);

    const auto result = start({}).wait();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "Brisklet: cannot load the windows: " + widgets.string() + ": no such file\n" +
                  "Brisklet: The main window cannot open: " + mainWindow.string() +
                  ": no such file\n" + "Reinstall Brisklet to restore " + mainWindow.string() +
                  ".\n");
}

// Qt's platform plugin not found where the program folder's qt.conf sends Qt to look.
TEST_F(MainWindowOnADisplay, WithoutItsPlatformPluginQtSaysSoAndTheRunFails) {
    std::ofstream(folder.path() / "qt.conf") << "[Paths]\nPlugins=" << folder.path() / "none"
                                             << "\n";

    const auto result = start({}).wait();

    EXPECT_EQ(result.exitCode, 1) << result.standardError;
    EXPECT_NE(result.standardError.find("Could not find the Qt platform plugin \"xcb\""),
              std::string::npos)
        << result.standardError;
}

} // namespace
