// Where a run keeps the user's album database and album log, decided once at start-up.
#include "startup/DataFolder.h"

#include "albumdb/AlbumStore.h"
#include "support/CaseName.h"
#include "support/ScopedEnvironment.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace brisklet;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary so that databases can be compared byte for byte.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test uses an empty optional for a variable that is unset and an empty string for one that
// is set but empty, which the "data home empty" case relies on.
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

// XDG_DATA_HOME counts only when it is set, non-empty and absolute. In every other case the folder
// is HOME/.local/share. "brisklet" is appended either way.
INSTANTIATE_TEST_SUITE_P(
    Environment, UserDataFolderTest,
    ::testing::Values(
        Location{"data home set", "/data/u", "/home/u", "/data/u/brisklet"},
        Location{"data home unset", std::nullopt, "/home/u", "/home/u/.local/share/brisklet"},
        Location{"data home empty", "", "/home/u", "/home/u/.local/share/brisklet"},
        Location{"relative data home ignored", "data", "/home/u", "/home/u/.local/share/brisklet"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// Returns the error text as the only entry instead of failing, so a wrong or missing database
// shows up as a readable difference in the comparison.
std::vector<std::string> imageListOf(const fs::path& database) {
    auto db = albumdb::Database::open(database);
    if (!db)
        return {"cannot open: " + db.error().description};
    return albumdb::AlbumStore(*db).imageList().value();
}

// A failing ASSERT here returns only from this helper, and the calling test carries on.
void collectInto(const fs::path& database, const std::string& url) {
    auto db = albumdb::Database::open(database);
    ASSERT_TRUE(db.ok()) << db.error().description;
    ASSERT_TRUE(albumdb::AlbumStore(*db).collectImage(url).ok());
}

// Counts every entry directly in the folder, whether file or subfolder.
size_t filesIn(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// Both HOME and XDG_DATA_HOME point into the temporary user folder, so the user data folder
// becomes data/brisklet and the earlier install is looked for under home/.local/lib.
class PrepareDataFolderTest : public ::testing::Test {
protected:
    PrepareDataFolderTest() {
        environment.set("HOME", (user.path() / "home").string());
        environment.set("XDG_DATA_HOME", (user.path() / "data").string());
    }

    fs::path userFolder() const { return user.path() / "data" / "brisklet"; }
    // The database keeps this fixed file name in every folder the tests look at.
    fs::path userDatabase() const { return userFolder() / "DADIRidu.mdb"; }
    // The program folder of an earlier `cmake --install --prefix ~/.local`, with its albums.
    fs::path earlierDatabase() const {
        return user.path() / "home/.local/lib/brisklet/DADIRidu.mdb";
    }
    // Builds an earlier install from nothing: its folder, a new album database and one collected
    // picture.
    void installEarlier(const std::string& url) const {
        fs::create_directories(earlierDatabase().parent_path());
        ASSERT_TRUE(albumdb::createAlbumDatabase(earlierDatabase()).ok());
        collectInto(earlierDatabase(), url);
    }

    // The tests take program.database() to exist when a test starts, as its shipped, fresh
    // database.
    test::TempProgramFolder program;
    test::TempProgramFolder user; // stands for the user's home
    test::ScopedEnvironment environment;
};

// With a writable program folder, the data stays beside the executable even when an earlier
// install exists, and the user data folder is never created.
TEST_F(PrepareDataFolderTest, WritableProgramFolderKeepsTheDataBesideTheExecutable) {
    installEarlier("http://h/earlier.jpg");
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::Writable);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(*folder, program.path());
    EXPECT_FALSE(fs::exists(user.path() / "data"));
}

// started holds the image list the new user database is expected to begin with.
struct Start {
    const char* what;
    bool shipped; // the program folder ships a database, holding shipped.jpg
    bool earlier; // an earlier install in ~/.local holds earlier.jpg
    std::vector<std::string> started;
};

void PrintTo(const Start& value, std::ostream* out) {
    *out << value.what;
}

class StartUserDatabaseTest : public PrepareDataFolderTest,
                              public ::testing::WithParamInterface<Start> {};

TEST_P(StartUserDatabaseTest, FromTheEarlierInstallElseTheShippedOneElseFresh) {
    if (GetParam().shipped)
        collectInto(program.database(), "http://h/shipped.jpg");
    else
        fs::remove(program.database());
    if (GetParam().earlier)
        installEarlier("http://h/earlier.jpg");

    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(*folder, userFolder());
    EXPECT_EQ(imageListOf(userDatabase()), GetParam().started);
    // The new user folder is readable, writable and searchable by its owner only.
    EXPECT_EQ(fs::status(userFolder()).permissions(), fs::perms::owner_all);
    // Exactly one file means the database alone remains, with no journal or temporary copy beside
    // it.
    EXPECT_EQ(filesIn(userFolder()), 1u) << "no partial database is left behind";

    // Copied, never moved: what it was started from stays as it was, where it was.
    if (GetParam().shipped) {
        EXPECT_EQ(imageListOf(program.database()),
                  std::vector<std::string>{"http://h/shipped.jpg"});
    }
    if (GetParam().earlier) {
        EXPECT_EQ(imageListOf(earlierDatabase()), std::vector<std::string>{"http://h/earlier.jpg"});
    }
}

// The source chosen is the earlier install first, then the shipped database, then a new empty one.
INSTANTIATE_TEST_SUITE_P(
    Sources, StartUserDatabaseTest,
    ::testing::Values(
        Start{"fresh where the program folder ships none", false, false, {}},
        Start{"copy of the one the program folder ships", true, false, {"http://h/shipped.jpg"}},
        Start{"earlier install before the shipped one", true, true, {"http://h/earlier.jpg"}},
        Start{"earlier install where none ships", false, true, {"http://h/earlier.jpg"}}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// The first run copies the shipped database byte for byte and leaves it readable and writable by
// the owner only. The second run finds the user database already there and leaves it alone, even
// though an earlier install has appeared since.
TEST_F(PrepareDataFolderTest, ReadOnlyProgramFolderStartsTheUsersOwnDatabaseOnce) {
    const std::string fresh = bytesOf(program.database());
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(bytesOf(userDatabase()), fresh);
    EXPECT_EQ(fs::status(userDatabase()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    collectInto(userDatabase(), "http://h/mine.jpg");
    installEarlier("http://h/earlier.jpg");
    ASSERT_TRUE(prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly).ok());
    EXPECT_EQ(imageListOf(userDatabase()), std::vector<std::string>{"http://h/mine.jpg"});
    EXPECT_EQ(bytesOf(program.database()), fresh);
}

// The earlier install may be running: what it has written may still be in the journal only.
TEST_F(PrepareDataFolderTest, EarlierDatabaseInUseIsCopiedWithWhatItsJournalHolds) {
    installEarlier("http://h/earlier.jpg");
    // The open connection is kept for the whole test, so the picture collected next stays in the
    // journal file rather than in the database file.
    auto running = albumdb::Database::open(earlierDatabase());
    ASSERT_TRUE(running.ok());
    const albumdb::AlbumStore store(*running);
    ASSERT_TRUE(store.collectImage("http://h/pending.jpg").ok());
    // The journal sits beside the database, named after it with "-wal" appended.
    const fs::path journal = earlierDatabase().string() + "-wal";
    ASSERT_GT(fs::file_size(journal), 0u) << "the journal holds the last picture";

    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_TRUE(folder.ok()) << folder.error().description;
    EXPECT_EQ(imageListOf(userDatabase()),
              (std::vector<std::string>{"http://h/earlier.jpg", "http://h/pending.jpg"}));
    EXPECT_EQ(fs::status(userDatabase()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    // Collecting again through the earlier connection, and finding three entries, shows that the
    // copy neither removed nor locked the earlier database.
    ASSERT_TRUE(store.collectImage("http://h/later.jpg").ok()) << "the earlier install goes on";
    EXPECT_EQ(store.imageList()->size(), 3u);
}

// make turns the path of the earlier database into something that cannot be opened as one.
struct EarlierFault {
    const char* what;
    void (*make)(const fs::path& database);
};

void PrintTo(const EarlierFault& value, std::ostream* out) {
    *out << value.what;
}

class UnusableEarlierDatabaseTest : public PrepareDataFolderTest,
                                    public ::testing::WithParamInterface<EarlierFault> {};

// Reported rather than passed over: a fresh database would hide the user's albums.
TEST_P(UnusableEarlierDatabaseTest, IsNamedAndNothingIsLeft) {
    fs::create_directories(earlierDatabase().parent_path());
    GetParam().make(earlierDatabase());
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().description.find(earlierDatabase().string()), std::string::npos)
        << folder.error().description;
    EXPECT_NE(folder.error().description.find(userDatabase().string()), std::string::npos);
    EXPECT_TRUE(fs::is_empty(userFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnusableEarlierDatabaseTest,
    ::testing::Values(EarlierFault{"damaged file",
                                   [](const fs::path& database) {
                                       std::ofstream(database)
                                           << "these are not albums, and far too short";
                                   }},
                      EarlierFault{
                          "folder in its place",
                          [](const fs::path& database) { fs::create_directory(database); }}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// A plain file stands where the data folder has to be created, and the error must name that path.
TEST_F(PrepareDataFolderTest, UnusableDataFolderIsNamed) {
    std::ofstream(user.path() / "data") << "a file where the folder should be";
    auto folder = prepareDataFolder(program.path(), ProgramFolderAccess::ReadOnly);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().description.find((user.path() / "data").string()), std::string::npos)
        << folder.error().description;
}

// A folder that does not exist counts as read-only, while the existing temporary folder counts as
// writable.
TEST(ProgramFolderAccessTest, AnsweredByTheFileSystem) {
    test::TempProgramFolder folder;
    EXPECT_EQ(programFolderAccess(folder.path()), ProgramFolderAccess::Writable);
    EXPECT_EQ(programFolderAccess(folder.path() / "missing"), ProgramFolderAccess::ReadOnly);
}

} // namespace
