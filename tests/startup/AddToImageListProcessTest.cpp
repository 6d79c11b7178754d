// The "AI" launch mode as users run it: the real executable in a program folder of its own.
#include "albumdb/AlbumStore.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace brisklet;

namespace {

class AddToImageListProcessTest : public ::testing::Test {
protected:
    AddToImageListProcessTest() {
        folder.installBuiltProgram();
        // Pointing XDG_CONFIG_HOME into the program folder keeps the settings file a run writes
        // inside the temporary folder, where a test can read it back as config/Quillfen.conf.
        options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
    }

    std::filesystem::path program() const { return folder.executable(); }

    // The address and mode go to the child as one argument, so the program itself must split the
    // mode off the end; tests that need other argument shapes call test::runProcess directly.
    test::ProcessResult run(const std::string& command) {
        return test::runProcess(program(), {command}, options);
    }

    // Opens the database again on each call so it sees what finished child runs committed; a
    // failed open records a test failure and yields an empty list instead of stopping the test.
    std::vector<std::string> imageList(const std::filesystem::path& database) {
        auto db = albumdb::Database::open(database);
        EXPECT_TRUE(db.ok()) << db.error().description;
        return db ? *albumdb::AlbumStore(*db).imageList() : std::vector<std::string>{};
    }
    std::vector<std::string> imageList() { return imageList(folder.database()); }

    // How a failed run begins its message; the reason follows.
    std::string notAdded() const {
        // The text ends with the database path and a space, so callers append only the reason, as
        // in "is read-only.\n".
        return "The picture was not added to the slide-show list: the album database " +
               folder.database().string() + " ";
    }

    test::TempProgramFolder folder;
    test::ProcessOptions options;
};

// The address holds an apostrophe; a second run of it still exits 0, with the refusal given only
// on standard error, and the list keeps one entry.
TEST_F(AddToImageListProcessTest, SecondRunSaysAlreadyAddedAndStoresNothing) {
    auto first = run("http://host/a'b.jpg AI");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.standardError, "");
    auto second = run("http://host/a'b.jpg AI");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.standardError, "Add Html Page: This Image is already added.\n");
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/a'b.jpg"});

    // Besides the image, a run leaves a [WebSite] Url on the loopback address in the settings
    // file.
    std::ifstream settings(folder.path() / "config" / "Quillfen.conf");
    std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(text.find("[WebSite]\nUrl=http://127.0.0.1:"), std::string::npos) << text;
}

// Quotes, markup entities, non-ASCII text, a path of 100 KiB and SQL text must each come back byte
// for byte.
TEST_F(AddToImageListProcessTest, AwkwardAddressesAreStoredExactly) {
    const std::vector<std::string> addresses = {
        R"(http://host/"quoted".jpg)", "http://host/<b>&amp;.jpg", "http://hôst/ünï/画像.jpg",
        "http://host/" + std::string(100 * 1024, 'x') + ".jpg",
        "http://host/'); DROP TABLE ImageList; --.jpg"};
    for (const auto& address : addresses)
        EXPECT_EQ(run(address + " AI").exitCode, 0);
    // Comparing whole vectors also checks that entries keep the order the runs added them.
    EXPECT_EQ(imageList(), addresses);
}

TEST_F(AddToImageListProcessTest, RefusedAddressesSayWhyAndStoreNothing) {
    const std::string kControlRefused = "Brisklet: The address on the command line holds a line "
                                        "break or another control character.\n";
    const std::string kNotCollected =
        "Brisklet: The address on the command line cannot be collected: only http, https and "
        "file addresses are accepted with \"AI\".\n";
    // The multi-byte entries are expected to be refused like \n and \r\n; only the cut-off
    // sequence after "page" counts as invalid UTF-8, and blanks before the mode count as no
    // address.
    const std::pair<std::string, std::string> refused[] = {
        {"http://host/line\nbreak.jpg AI", kControlRefused},
        {"http://host/a\r\nb.jpg AI", kControlRefused},
        {"http://host/page\xC3 AI", "Brisklet: The address on the command line is not valid "
                                    "UTF-8 text.\n"},
        {"   AI", "Brisklet: The command line names no address before its mode \"AI\".\n"},
        {"http://host/next\xC2\x85line.jpg AI", kControlRefused},
        {"http://host/line\xE2\x80\xA8separator.jpg AI", kControlRefused},
        {"http://host/\xE2\x80\xAEgnp.exe AI", kControlRefused},
        {"http://host/\xE2\x81\xA7isolated\xE2\x81\xA9.jpg AI", kControlRefused},
        {"hello world AI", kNotCollected},
        {"javascript:alert(1) AI", kNotCollected},
        {"ftp://x/y.jpg AI", kNotCollected},
    };
    // All eleven commands run before the list is checked, so a single stored entry from any of
    // them fails the test.
    for (const auto& [command, message] : refused) {
        const auto result = run(command);
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.standardError, message) << command;
    }
    EXPECT_TRUE(imageList().empty());
}

// With no space before the mode, the two bytes before "AI" are dropped together with it, so the
// stored address ends at "page" and no partial byte is left behind.
TEST_F(AddToImageListProcessTest, CharacterBeforeTheModeGoesWhole) {
    // The literal is split because a hex escape would otherwise take the following "A" as one more
    // hex digit.
    EXPECT_EQ(run("http://host/page\xC3\xA9"
                  "AI")
                  .exitCode,
              0);
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/page"});
}

// Twenty runs of one address must leave one row, so checking for a duplicate and inserting act as
// one step across processes.
TEST_F(AddToImageListProcessTest, RunsStartedAtOnceLoseNothingAndDuplicateNothing) {
    std::vector<std::vector<std::string>> same(20, {"http://host/same.jpg AI"});
    for (const auto& result : test::runProcessesAtOnce(program(), same, options))
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(imageList().size(), 1u);

    std::vector<std::vector<std::string>> distinct;
    for (int i = 0; i < 20; ++i)
        distinct.push_back({"http://host/" + std::to_string(i) + ".jpg AI"});
    for (const auto& result : test::runProcessesAtOnce(program(), distinct, options))
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
    // The twenty distinct addresses plus the earlier one give 21; a lower count means a concurrent
    // insert was lost.
    EXPECT_EQ(imageList().size(), 21u);
}

TEST_F(AddToImageListProcessTest, ReadOnlyDatabaseIsReportedAndKept) {
    // Opening the folder to all lets the dropped user reach the file, so the failure comes from
    // the file's read-only mode alone.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder.database(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    // A run as root would otherwise still be able to write the read-only file.
    options.asUnprivilegedUser = true;
    auto result = run("http://host/a.jpg AI");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "Brisklet: " + notAdded() + "is read-only.\n");
    EXPECT_TRUE(imageList().empty());
}

// A program folder this user cannot write, as a system-wide install is to everyone but root: the
// albums live in the user's data folder. As root the run drops to an ordinary user for this.
class ReadOnlyProgramFolderTest : public AddToImageListProcessTest {
protected:
    // home is made inside the folder before the folder turns read-only, and opened to all so the
    // dropped user can write there; settings and data then go under it.
    ReadOnlyProgramFolderTest() {
        std::filesystem::create_directory(home());
        std::filesystem::permissions(home(), std::filesystem::perms::all);
        std::filesystem::permissions(folder.path(), readOnly);
        options.asUnprivilegedUser = true;
        options.environment["XDG_CONFIG_HOME"] = (home() / "config").string();
        options.environment["XDG_DATA_HOME"] = (home() / "data").string();
    }
    // Giving the owner write access again lets the folder's contents be deleted after the test.
    ~ReadOnlyProgramFolderTest() override {
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    }

    // The user's home: the one folder the user may write.
    std::filesystem::path home() const { return folder.path() / "home"; }
    std::vector<std::string> usersImageList() {
        // The user's database lives under XDG_DATA_HOME, in brisklet, with this file name.
        return imageList(home() / "data/brisklet/DADIRidu.mdb");
    }

    // Read and search for everyone, write for no one.
    static constexpr auto readOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
        std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
};

// Both runs use the user's database, including the duplicate check on the second run, while the
// database in the program folder stays empty.
TEST_F(ReadOnlyProgramFolderTest, CollectsIntoTheUsersOwnDatabase) {
    const auto first = run("http://host/a.jpg AI");
    EXPECT_EQ(first.exitCode, 0) << first.standardError;
    EXPECT_EQ(first.standardError, "");
    const auto second = run("http://host/a.jpg AI");
    EXPECT_EQ(second.standardError, "Add Html Page: This Image is already added.\n");
    EXPECT_EQ(usersImageList(), std::vector<std::string>{"http://host/a.jpg"});
    EXPECT_TRUE(imageList().empty()) << "the shipped database stays fresh";
}

// Twenty first runs start together with no user database yet; all twenty rows must survive.
TEST_F(ReadOnlyProgramFolderTest, FirstRunsStartedAtOnceShareOneDatabase) {
    std::vector<std::vector<std::string>> distinct;
    for (int i = 0; i < 20; ++i)
        distinct.push_back({"http://host/" + std::to_string(i) + ".jpg AI"});
    for (const auto& result : test::runProcessesAtOnce(program(), distinct, options))
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(usersImageList().size(), 20u) << "no run replaced a database another run wrote";
}

TEST_F(AddToImageListProcessTest, LockedDatabaseIsReportedAfterWaiting) {
    auto holder = albumdb::Database::open(folder.database());
    // The exclusive transaction keeps the child from writing until the rollback.
    ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE").ok());
    // The run returns only after it stops waiting, and the rollback comes after that, so the
    // in-use message shows the run gave up while the lock was still held.
    auto result = run("http://host/a.jpg AI");
    ASSERT_TRUE(holder->execute("ROLLBACK").ok());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "Brisklet: " + notAdded() + "is in use by another program.\n");
    EXPECT_TRUE(imageList().empty());

    // Released while the run waits for it, the run goes on and stores the address.
    ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE").ok());
    // The lock is released after one second while the run still waits, so the test expects the
    // run's wait to outlast that second and then store b.jpg.
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(holder->execute("ROLLBACK").ok());
    });
    auto waited = run("http://host/b.jpg AI");
    releaser.join();
    EXPECT_EQ(waited.exitCode, 0) << waited.standardError;
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/b.jpg"});
}

TEST_F(AddToImageListProcessTest, CorruptDatabaseIsReportedUnderTheApplicationTitle) {
    std::filesystem::remove(folder.database());
    // 8192 bytes of 'z' replace the database; the message must begin with the title and the quoted
    // path and carry the database library's own reason.
    std::ofstream(folder.database()) << std::string(8192, 'z');
    auto result = run("http://host/a.jpg AI");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.standardError.rfind("Brisklet: The album database \"", 0), 0u)
        << result.standardError;
    EXPECT_NE(result.standardError.find("file is not a database"), std::string::npos);
    // An unchanged size shows the run neither rebuilt nor wrote over the damaged file.
    EXPECT_EQ(std::filesystem::file_size(folder.database()), 8192u);
}

// A command line that cannot be read, as a bad option: exit status 2 and the modes told.
TEST_F(AddToImageListProcessTest, EndingInNoModeTellsTheModesAndStoresNothing) {
    // A lowercase or unknown mode, the mode as a second argument, a trailing space and a lone word
    // all fail to end in a mode.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"http://host/a.jpg ai"},
                                               {"http://host/a.jpg XY"},
                                               {"http://host/a.jpg", "Ai"},
                                               {"http://host/a.jpg AI "},
                                               {"x"}}) {
        const auto result = test::runProcess(program(), arguments, options);
        EXPECT_EQ(result.exitCode, 2) << arguments.front();
        EXPECT_EQ(
            result.standardError.rfind("Brisklet: The command line does not end in a mode.", 0), 0u)
            << result.standardError;
        // Each mode must appear on its own line, indented by two spaces and followed by two
        // spaces.
        for (const char* mode : {"\n  IV  ", "\n  AI  ", "\n  FA  "})
            EXPECT_NE(result.standardError.find(mode), std::string::npos) << result.standardError;
    }
    EXPECT_TRUE(imageList().empty());
    // No config folder means a run stopped by a bad command line wrote no settings.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "config")) << "nothing was written";
}

} // namespace
