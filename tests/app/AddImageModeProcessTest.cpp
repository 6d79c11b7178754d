// The "FA" launch mode as users run it: the real executable in a program folder of its own.
#include "albumdb/AlbumStore.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <string>

using namespace brisklet;

namespace {

class AddImageModeProcessTest : public ::testing::Test {
protected:
    // Runs a copy of the built program from a temporary folder. Its config and runtime directories
    // point inside that folder, so no user setting takes part.
    AddImageModeProcessTest() {
        folder.installBuiltProgram();
        options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
        options.environment["XDG_RUNTIME_DIR"] = folder.path().string();
    }

    test::ProcessResult run(const std::string& command) {
        return test::runProcess(folder.executable(), {command}, options);
    }

    // Counts the stored album entries by opening the program's database after the run.
    std::int64_t entries() {
        auto db = albumdb::Database::open(folder.database());
        auto query = db->prepare("SELECT count(*) FROM FvPages");
        EXPECT_TRUE(*query->step());
        return query->integer(0);
    }

    test::TempProgramFolder folder;
    test::ProcessOptions options;
};

TEST_F(AddImageModeProcessTest, WithoutADisplaySaysSoInOneLineAndFails) {
    // Two runs: the first with no display variable set here, the second with DISPLAY and Qt's
    // offscreen platform. Both must fail with the same single line.
    for (const bool offscreen : {false, true}) {
        if (offscreen) {
            options.environment["DISPLAY"] = ":0";
            options.environment["QT_QPA_PLATFORM"] = "offscreen";
        }
        auto result = run("http://host/pic.jpg FA");
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(result.standardError, "Brisklet: cannot show the \"Add Image to Album\" "
                                        "dialog: no display is available.\n");
    }
    EXPECT_EQ(entries(), 0);
}

TEST_F(AddImageModeProcessTest, OnlyWebAndFileAddressesReachTheDialog) {
    // Free text, a javascript address and an ftp address are each refused with status 1, and the
    // shared message names the accepted schemes.
    for (const char* command : {"hello world FA", "javascript:alert(1) FA", "ftp://x/y.jpg FA"}) {
        const auto result = run(command);
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.standardError,
                  "Brisklet: The address on the command line cannot be collected: only http, "
                  "https and file addresses are accepted with \"FA\".\n")
            << command;
    }
    EXPECT_EQ(entries(), 0);
}

TEST_F(AddImageModeProcessTest, OnADisplayTheRunEndsWhenTheDialogCloses) {
    test::VirtualDisplay display;
    // The test needs the Xvfb server; without it, it is skipped rather than failed.
    if (display.name().empty())
        GTEST_SKIP() << "Xvfb is not available";
    options.environment["DISPLAY"] = display.name();
    // Asks the program to close the dialog as soon as it is shown, so the run ends on its own.
    options.environment["BRISKLET_CLOSE_DIALOG_WHEN_SHOWN"] = "1";
    auto result = run("http://host/pic.jpg FA");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(entries(), 0); // closed by its close box: nothing stored
}

} // namespace
