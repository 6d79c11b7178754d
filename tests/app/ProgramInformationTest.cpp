// `brisklet --help` and `brisklet --version` as users run them: the real executable in a program
// folder of its own.
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace brisklet;

namespace {

// Each test gets a fresh program folder holding the built executable. The environment points the
// configuration and runtime folders into it, so a run reads and writes nothing outside it.
class ProgramInformationTest : public ::testing::Test {
protected:
    ProgramInformationTest() {
        folder.installBuiltProgram();
        // The "config" folder is named but not created here; the help test relies on it staying
        // absent.
        options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
        options.environment["XDG_RUNTIME_DIR"] = folder.path().string();
        // Standard output is captured in a file inside the folder, which files() leaves out, so
        // capturing it does not count as a change.
        options.standardOutput = folder.path() / "output.txt";
    }

    // The program folder's files with their sizes and times, the output left out.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files() {
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> found;
        // Size and last write time of every regular file, keyed by path, so any file created,
        // grown or rewritten makes two snapshots differ.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
            if (entry.path() != options.standardOutput && entry.is_regular_file())
                found[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        }
        return found;
    }

    std::string run(const std::vector<std::string>& arguments) {
        // Runs must exit with 0 and write nothing to standard error. The checks are EXPECTs, so
        // the captured output is still returned and checked after a failure.
        const auto result = test::runProcess(folder.executable(), arguments, options);
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        std::ostringstream text;
        text << std::ifstream(options.standardOutput).rdbuf();
        return text.str();
    }

    test::TempProgramFolder folder;
    test::ProcessOptions options;
};

TEST_F(ProgramInformationTest, HelpTellsTheModesAndWhereTheAlbumsAndSettingsLive) {
    const auto before = files();
    const std::string help = run({"--help"});

    for (const char* line :
         {"Usage: brisklet [--snapshot FILE] [\"ADDRESS MODE\"]\n",
          "  brisklet               Opens the main window", "  brisklet \"ADDRESS AI\"  Adds",
          "  brisklet \"ADDRESS FA\"  Opens \"Add Image to Album\"",
          "  brisklet \"ADDRESS IV\"  Opens the main window on the album of the page",
          "  brisklet --snapshot FILE \"ADDRESS IV\"\n", "  brisklet --pictures ADDRESS [OPTIONS]",
          "  --min-width N      only pictures",
          "AI and FA take only http, https and file addresses.", "refused with exit status 2.",
          "Exit status: 0 when the run did its job, 1 when it ended on an error"})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
    // The printed paths must be the ones inside the test folder, which shows the program took them
    // from the environment set in the constructor.
    EXPECT_NE(help.find("Album database: " + folder.database().string() + "\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("Settings:       " + (folder.path() / "config" / "Quillfen.conf").string() +
                        "\n"),
              std::string::npos)
        << help;
    // Nothing was opened or written to tell it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config"));
    EXPECT_EQ(files(), before);
}

TEST_F(ProgramInformationTest, VersionIsOneLine) {
    EXPECT_EQ(run({"--version"}), "Brisklet 1.0\n");
}

} // namespace
