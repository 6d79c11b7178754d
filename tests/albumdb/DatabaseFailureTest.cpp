// Failures of the album database told in words: what was not done, why, and which file.
#include "albumdb/AlbumStore.h"
#include "albumdb/Database.h"
#include "support/CaseName.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

using namespace brisklet;
using namespace brisklet::albumdb;

namespace {

constexpr std::string_view kNotDone = "The picture was not added to the slide-show list";
constexpr uid_t kNobody = 65534;

Database open(const std::filesystem::path& file) {
    auto db = Database::open(file);
    if (!db)
        throw std::runtime_error(db.error().description);
    return std::move(*db);
}

std::int64_t integer(const Database& db, const std::string& sql) {
    auto value = db.integer(sql);
    if (!value || !*value)
        throw std::runtime_error(sql);
    return **value;
}

// What collecting a picture says when it fails on `db`.
std::string collectingFails(const Database& db) {
    auto collected = AlbumStore(db).collectImage("http://host/a.jpg");
    if (collected)
        throw std::runtime_error("the picture was collected");
    return db.describeFailure(kNotDone, collected.error());
}

// Another program holds the write lock for longer than the engine waits.
std::string heldByAnother(const test::TempProgramFolder& folder) {
    const Database holder = open(folder.database());
    if (!holder.execute("BEGIN EXCLUSIVE"))
        throw std::runtime_error("no lock");
    return collectingFails(open(folder.database()));
}

// A file the user may only read. Root may write any file, so root opens it as the user nobody,
// as any other user opens a file of this mode.
std::string readOnlyFile(const test::TempProgramFolder& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder.database(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const bool root = geteuid() == 0;
    if (root && seteuid(kNobody) != 0)
        throw std::runtime_error("cannot become nobody");
    auto db = Database::open(folder.database());
    if (root && seteuid(0) != 0)
        throw std::runtime_error("cannot become root again");
    if (!db)
        throw std::runtime_error(db.error().description);
    return collectingFails(*db);
}

// The database may not grow a page more, as on a full disk.
std::string noRoomLeft(const test::TempProgramFolder& folder) {
    const Database db = open(folder.database());
    if (!db.execute("PRAGMA max_page_count = " + std::to_string(integer(db, "PRAGMA page_count"))))
        throw std::runtime_error("no page limit");
    auto collected = AlbumStore(db).collectImage("http://host/" + std::string(100000, 'x'));
    if (collected)
        throw std::runtime_error("the picture was collected");
    return db.describeFailure(kNotDone, collected.error());
}

// Every page but the first overwritten: the tables are listed, their rows are gone.
std::string damagedFile(const test::TempProgramFolder& folder) {
    std::int64_t pageSize = 0;
    {
        const Database db = open(folder.database());
        pageSize = integer(db, "PRAGMA page_size");
    } // the last connection closed: everything is in the file itself
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(folder.database()));
    std::fstream file(folder.database(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(pageSize);
    file << std::string(static_cast<std::size_t>(size - pageSize), '\xff');
    file.close();
    return collectingFails(open(folder.database()));
}

std::string tableMissing(const test::TempProgramFolder& folder) {
    const Database db = open(folder.database());
    if (!db.execute("DROP TABLE ImageList"))
        throw std::runtime_error("the table stays");
    return collectingFails(db);
}

struct ProvokedFailure {
    const char* what;
    std::string (*provoke)(const test::TempProgramFolder& folder);
    const char* reason; // after "the album database FILE "
};

void PrintTo(const ProvokedFailure& failure, std::ostream* out) {
    *out << failure.what;
}

class ProvokedFailureTest : public ::testing::TestWithParam<ProvokedFailure> {};

TEST_P(ProvokedFailureTest, SaysWhatWasNotDoneWhyAndWhichFile) {
    const test::TempProgramFolder folder;
    EXPECT_EQ(GetParam().provoke(folder), std::string(kNotDone) + ": the album database " +
                                              folder.database().string() + " " + GetParam().reason +
                                              ".");
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, ProvokedFailureTest,
    ::testing::Values(ProvokedFailure{"held by another program", heldByAnother,
                                      "is in use by another program"},
                      ProvokedFailure{"read-only file", readOnlyFile, "is read-only"},
                      ProvokedFailure{"no room left", noRoomLeft, "cannot grow: the disk is full"},
                      ProvokedFailure{"damaged file", damagedFile, "is damaged"},
                      ProvokedFailure{"any other failure", tableMissing,
                                      "answered \"no such table: ImageList\""}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// Failures the engine gives where a test cannot bring them about, by their codes.
struct CodedFailure {
    const char* what;
    int code;
    const char* reason;
};

void PrintTo(const CodedFailure& failure, std::ostream* out) {
    *out << failure.what;
}

class CodedFailureTest : public ::testing::TestWithParam<CodedFailure> {};

TEST_P(CodedFailureTest, IsToldInWords) {
    const test::TempProgramFolder folder;
    const Database db = open(folder.database());
    EXPECT_EQ(db.describeFailure("The albums could not be read",
                                 Error{GetParam().code, "the engine's own words"}),
              "The albums could not be read: the album database " + folder.database().string() +
                  " " + GetParam().reason + ".");
}

INSTANTIATE_TEST_SUITE_P(
    EngineCodes, CodedFailureTest,
    ::testing::Values(
        CodedFailure{"locked by this program", SQLITE_LOCKED, "is in use by another program"},
        CodedFailure{"busy recovering", SQLITE_BUSY_RECOVERY, "is in use by another program"},
        CodedFailure{"read-only folder", SQLITE_READONLY_DIRECTORY,
                     "lies in a folder that cannot be written"},
        CodedFailure{"read-only shared memory", SQLITE_READONLY_CANTLOCK, "is read-only"},
        CodedFailure{"not a database", SQLITE_NOTADB, "is not a database"},
        CodedFailure{"cannot open", SQLITE_CANTOPEN, "cannot be opened"},
        CodedFailure{"disk error", SQLITE_IOERR_WRITE,
                     "could not be read or written: the disk reported an error"},
        CodedFailure{"damaged index", SQLITE_CORRUPT_INDEX, "is damaged"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// A failure the store finds itself carries its own reason, with no file to blame.
TEST(StoreFailure, GivesItsOwnReason) {
    const test::TempProgramFolder folder;
    const Database db = open(folder.database());
    ASSERT_TRUE(db.execute("INSERT INTO FvCategory(ID, Description) VALUES (32767, 'last')"));
    auto created = AlbumStore(db).createAlbum("one too many", AlbumKind::Picture);
    ASSERT_FALSE(created.ok());
    EXPECT_EQ(db.describeFailure("The album was not created", created.error()),
              "The album was not created: there is no album number left after 32767.");
}

} // namespace
