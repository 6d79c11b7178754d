// Where a run keeps the user's album database and album log, decided once at start-up.
#include "startup/DataFolder.h"

#include "albumdb/AlbumStore.h"
#include "support/CaseName.h"
#include "support/ScopedEnvironment.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Location {
    const char* what;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string folder;
};

void PrintTo(const Location& value, std::ostream* out) {
    *out << value.what;
}

class UserDataFolderTest : public ::testing::TestWithParam<Location> {};

TEST_P(UserDataFolderTest, FollowsTheDesktopsRules) {
    test::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", GetParam().xdgDataHome);
    environment.set("HOME", GetParam().home);
    auto folder = userDataFolder();
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(*folder, fs::path(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(
    Environment, UserDataFolderTest,
    ::testing::Values(
        Location{"data home set", "/data/u", "/home/u", "/data/u/brisklet"},
        Location{"data home unset", std::nullopt, "/home/u", "/home/u/.local/share/brisklet"},
        Location{"data home empty", "", "/home/u", "/home/u/.local/share/brisklet"},
        Location{"relative data home ignored", "data", "/home/u", "/home/u/.local/share/brisklet"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

class PrepareDataFolderTest : public ::testing::Test {
protected:
    PrepareDataFolderTest() { environment.set("XDG_DATA_HOME", (user.path() / "data").string()); }

    fs::path userFolder() const { return user.path() / "data" / "brisklet"; }
    fs::path userDatabase() const { return userFolder() / "DADIRidu.mdb"; }

    test::TempProgramFolder program;
    test::TempProgramFolder user; // stands for the user's home
    test::ScopedEnvironment environment;
};

TEST_F(PrepareDataFolderTest, WritableProgramFolderKeepsTheDataBesideTheExecutable) {
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::Writable);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(*folder, program.path());
    EXPECT_FALSE(fs::exists(user.path() / "data"));
}

TEST_F(PrepareDataFolderTest, ReadOnlyProgramFolderStartsTheUsersOwnDatabaseOnce) {
    const std::string fresh = bytesOf(program.database());
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(*folder, userFolder());
    EXPECT_EQ(bytesOf(userDatabase()), fresh);
    EXPECT_EQ(fs::status(userFolder()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(userDatabase()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(userFolder()), fs::directory_iterator()), 1)
        << "no partial copy is left behind";

    {
        auto db = albumdb::Database::open(userDatabase());
        ASSERT_TRUE(db.ok()) << db.error().description;
        ASSERT_TRUE(albumdb::AlbumStore(*db).collectImage("http://h/mine.jpg").ok());
    }
    ASSERT_TRUE(prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly).ok());
    auto db = albumdb::Database::open(userDatabase());
    EXPECT_EQ(*albumdb::AlbumStore(*db).imageList(), std::vector<std::string>{"http://h/mine.jpg"});
    EXPECT_EQ(bytesOf(program.database()), fresh);
}

TEST_F(PrepareDataFolderTest, MissingFreshDatabaseIsNamedAndNothingIsLeft) {
    fs::remove(program.database());
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().description.find(program.database().string()), std::string::npos)
        << folder.error().description;
    EXPECT_NE(folder.error().description.find(userDatabase().string()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(userFolder()));
}

TEST_F(PrepareDataFolderTest, UnusableDataFolderIsNamed) {
    std::ofstream(user.path() / "data") << "a file where the folder should be";
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().description.find((user.path() / "data").string()), std::string::npos)
        << folder.error().description;
}

TEST(ProgramFolderAccessTest, AnsweredByTheFileSystem) {
    test::TempProgramFolder folder;
    EXPECT_EQ(programFolderAccess(folder.path()), ProgramFolderAccess::Writable);
    EXPECT_EQ(programFolderAccess(folder.path() / "missing"), ProgramFolderAccess::ReadOnly);
}

} // namespace
