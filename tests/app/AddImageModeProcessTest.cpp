// The "FA" launch mode as users run it: the real executable in a program folder of its own.
#include "albumdb/AlbumStore.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace brisklet;

namespace {

// A virtual X display of the test's own, on a display number the server picks itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipeEnds[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(pipeEnds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen",
                  "0", "800x600x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // The server writes the number, then a line break, once it accepts clients.
        std::string number;
        char next = 0;
        while (read(pipeEnds[0], &next, 1) == 1 && next != '\n')
            number += next;
        close(pipeEnds[0]);
        if (next == '\n' && !number.empty())
            m_name = ":" + number;
    }

    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // Empty when no display could be started.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

class AddImageModeProcessTest : public ::testing::Test {
protected:
    AddImageModeProcessTest() {
        folder.installBuiltProgram();
        options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
        options.environment["XDG_RUNTIME_DIR"] = folder.path().string();
    }

    test::ProcessResult run(const std::string& command) {
        return test::runProcess(folder.executable(), {command}, options);
    }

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

TEST_F(AddImageModeProcessTest, OnADisplayTheRunEndsWhenTheDialogCloses) {
    VirtualDisplay display;
    if (display.name().empty())
        GTEST_SKIP() << "Xvfb is not available";
    options.environment["DISPLAY"] = display.name();
    options.environment["BRISKLET_CLOSE_DIALOG_WHEN_SHOWN"] = "1";
    auto result = run("http://host/pic.jpg FA");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(entries(), 0); // closed by its close box: nothing stored
}

} // namespace
