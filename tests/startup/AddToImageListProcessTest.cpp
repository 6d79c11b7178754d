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
        options.environment["XDG_CONFIG_HOME"] = (folder.path() / "config").string();
    }

    std::filesystem::path program() const { return folder.executable(); }

    test::ProcessResult run(const std::string& command) {
        return test::runProcess(program(), {command}, options);
    }

    std::vector<std::string> imageList() {
        auto db = albumdb::Database::open(folder.database());
        EXPECT_TRUE(db.ok());
        return *albumdb::AlbumStore(*db).imageList();
    }

    test::TempProgramFolder folder;
    test::ProcessOptions options;
};

TEST_F(AddToImageListProcessTest, SecondRunSaysAlreadyAddedAndStoresNothing) {
    auto first = run("http://host/a'b.jpg AI");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.standardError, "");
    auto second = run("http://host/a'b.jpg AI");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.standardError, "Add Html Page: This Image is already added.\n");
    EXPECT_EQ(imageList(), std::vector<std::string>{"http://host/a'b.jpg"});

    std::ifstream settings(folder.path() / "config" / "Quillfen.conf");
    std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_NE(text.find("[WebSite]\nUrl=http://127.0.0.1:"), std::string::npos) << text;
}

TEST_F(AddToImageListProcessTest, AwkwardAddressesAreStoredExactly) {
    const std::vector<std::string> addresses = {R"(http://host/"quoted".jpg)",
                                                "http://host/<b>&amp;.jpg",
                                                "http://hôst/ünï/画像.jpg",
                                                "http://host/line\nbreak.jpg",
                                                "http://host/" + std::string(100 * 1024, 'x') +
                                                    ".jpg",
                                                "http://host/'); DROP TABLE ImageList; --.jpg"};
    for (const auto& address : addresses)
        EXPECT_EQ(run(address + " AI").exitCode, 0);
    EXPECT_EQ(imageList(), addresses);
}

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
    EXPECT_EQ(imageList().size(), 21u);
}

TEST_F(AddToImageListProcessTest, ReadOnlyDatabaseIsReportedAndKept) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(folder.database(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    options.asUnprivilegedUser = true;
    auto result = run("http://host/a.jpg AI");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.standardError.find("readonly database"), std::string::npos)
        << result.standardError;
    EXPECT_TRUE(imageList().empty());
}

TEST_F(AddToImageListProcessTest, LockedDatabaseIsReportedAfterWaiting) {
    auto holder = albumdb::Database::open(folder.database());
    ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE").ok());
    auto result = run("http://host/a.jpg AI");
    ASSERT_TRUE(holder->execute("ROLLBACK").ok());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.standardError.find("database is locked"), std::string::npos)
        << result.standardError;
    EXPECT_TRUE(imageList().empty());

    // Released while the run waits for it, the run goes on and stores the address.
    ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE").ok());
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
    std::ofstream(folder.database()) << std::string(8192, 'z');
    auto result = run("http://host/a.jpg AI");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.standardError.rfind("Brisklet: The album database \"", 0), 0u)
        << result.standardError;
    EXPECT_NE(result.standardError.find("file is not a database"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folder.database()), 8192u);
}

TEST_F(AddToImageListProcessTest, UnrecognisedEndingOpensNothingAndStoresNothing) {
    auto result = run("http://host/a.jpg ai");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_TRUE(imageList().empty());
}

} // namespace
