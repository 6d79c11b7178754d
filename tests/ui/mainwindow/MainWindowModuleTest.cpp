// The main window comes from a module beside the executable, so that only it loads the web
// engine: a broken module would only show when a user opens the window, a web engine linked
// into the executable would slow every context-menu start.
#include "ui/mainwindow/MainWindowModule.h"

#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <QLibrary>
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

} // namespace
