/*
 * Tests PictureListChanges, which removes, moves or copies picture entries between an album, the
 * slide-show list and the list of pictures without an album. It also sets and clears their expiry,
 * and counts or removes expired ones. Each case builds rows through the fixture's helpers, calls
 * the `changes` member on the fixture's connection, then compares the returned counts or
 * TransferOutcome and reads the lists back. The failure cases snapshot everything() first and
 * expect it unchanged afterwards. The failures come from an aborting trigger, entry numbers
 * running out, a query-only connection, or another connection holding the write lock.
 */
#include "albumdb/PictureListChanges.h"

#include "PictureListFixture.h"
#include "albumdb/PictureListReader.h"

#include <chrono>
#include <regex>
#include <sqlite3.h>

using namespace brisklet;
using namespace brisklet::albumdb;
using namespace std::chrono_literals;
using std::chrono::local_days;

namespace {

using Urls = std::vector<std::string>;

class PictureListChangesTest : public test::PictureListFixture {
protected:
    // Whatever the album holds, every column, in entry order: to show nothing changed.
    Urls everything() {
        // Each row joins album, entry number, address and expiry, with '-' when there is no
        // expiry. Rows are ordered by album and then entry number, so a changed number, address,
        // expiry or album shows as a changed string. It reads only FvPages, so cases that touch
        // the slide-show list also check slideShow().
        return column("SELECT Category_ID || '|' || ID || '|' || URL_Description || '|' || "
                      "ifnull(Expiry_Date, '-') FROM FvPages ORDER BY Category_ID, ID");
    }

    // Built on the fixture's db, which the base class sets up before this member is initialised.
    PictureListChanges changes{db};
};

TEST_F(PictureListChangesTest, RemovesExactlyThePicturesGiven) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    entry(holiday, "http://host/b.jpg");
    const auto c = entry(holiday, "http://host/c.jpg");
    const auto x = listed("http://host/x.jpg");
    listed("http://host/y.jpg");

    // remove returns how many entries it took out: a and c here, leaving b. Then only x goes from
    // the slide-show list, leaving y.
    EXPECT_EQ(*changes.remove(PictureList::album(holiday), {a, c}), 2);
    EXPECT_EQ(urlsOf(holiday), Urls{"http://host/b.jpg"});
    EXPECT_EQ(*changes.remove(PictureList::slideShow(), {x}), 1);
    EXPECT_EQ(slideShow(), Urls{"http://host/y.jpg"});
}

// Another window may have removed an entry and a new one taken its number meanwhile.
TEST_F(PictureListChangesTest, PicturesChangedElsewhereAreLeftAlone) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    const auto other = album("Other");
    entry(other, "http://host/a.jpg");
    exec("UPDATE FvPages SET URL_Description = 'http://host/new.jpg' WHERE Category_ID = " +
         std::to_string(holiday));

    // The key still carries the address a had when it was read, so the entry now holding that
    // number under a new address is not taken: 0 removed.
    EXPECT_EQ(*changes.remove(PictureList::album(holiday), {a}), 0);
    // With the number and the current address, the key matches again and the entry goes: 1.
    EXPECT_EQ(*changes.remove(PictureList::album(holiday), {{a.id, "http://host/new.jpg"}}), 1);
    EXPECT_EQ(urlsOf(other), Urls{"http://host/a.jpg"}) << "the same address in another album";
}

TEST_F(PictureListChangesTest, MoveAppendsToTheTargetKeepingWhatTheEntriesHold) {
    const auto from = album("From");
    const auto to = album("To");
    entry(to, "http://host/there.jpg");
    const auto a = entry(from, "http://host/a.jpg", "2020-01-02 03:04:05", "2999-01-01 00:00:00");
    entry(from, "http://host/stays.jpg");
    const auto b = entry(from, "http://host/b.jpg");

    auto moved =
        changes.transfer(PictureList::album(from), {b, a}, PictureList::album(to), Transfer::Move);
    ASSERT_TRUE(moved.ok()) << moved.error().description;
    // As the cases below show, the counts are: entries transferred, entries whose address the
    // target already held, and keys that matched nothing.
    EXPECT_EQ(*moved, (TransferOutcome{2, 0, 0}));
    EXPECT_EQ(urlsOf(from), Urls{"http://host/stays.jpg"});
    EXPECT_EQ(urlsOf(to),
              (Urls{"http://host/there.jpg", "http://host/b.jpg", "http://host/a.jpg"}));
    // a keeps its other columns as entry() stored them. Only its entry number changes, to 3, the
    // next after there.jpg (1) and b (2) in the target.
    EXPECT_EQ(column("SELECT ID || '|' || Description || '|' || File_Title || '|' || Status || "
                     "'|' || Created_Date || '|' || Expiry_Date || '|' || Page_Type FROM FvPages "
                     "WHERE URL_Description = 'http://host/a.jpg'"),
              Urls{"3|kept|title|E|2020-01-02 03:04:05|2999-01-01 00:00:00|I"});
}

TEST_F(PictureListChangesTest, CopyLeavesTheSourceAsItWas) {
    const auto from = album("From");
    const auto to = album("To");
    const auto a = entry(from, "http://host/a.jpg");
    EXPECT_EQ(
        *changes.transfer(PictureList::album(from), {a}, PictureList::album(to), Transfer::Copy),
        (TransferOutcome{1, 0, 0}));
    EXPECT_EQ(urlsOf(from), Urls{"http://host/a.jpg"});
    EXPECT_EQ(urlsOf(to), Urls{"http://host/a.jpg"});
}

TEST_F(PictureListChangesTest, AddressesTheTargetHoldsStayWhereTheyAre) {
    const auto from = album("From");
    const auto to = album("To");
    entry(to, "http://host/a.jpg");
    const auto a = entry(from, "http://host/a.jpg");
    const auto b = entry(from, "http://host/b.jpg");
    const auto bAgain = entry(from, "http://host/b.jpg");
    const PictureKey gone{99, "http://host/gone.jpg"};

    // Trace: a's address is already in the target, so it is already there. b moves. bAgain's
    // address is now in the target through b, so it is already there too. The key numbered 99
    // matches no entry, so it is not found. Result: {1, 2, 1}.
    EXPECT_EQ(*changes.transfer(PictureList::album(from), {a, b, bAgain, gone},
                                PictureList::album(to), Transfer::Move),
              (TransferOutcome{1, 2, 1}));
    // Entries whose address the target holds stay in the source even on Move, so a and bAgain are
    // left behind.
    EXPECT_EQ(urlsOf(from), (Urls{"http://host/a.jpg", "http://host/b.jpg"}));
    EXPECT_EQ(urlsOf(to), (Urls{"http://host/a.jpg", "http://host/b.jpg"}));
}

TEST_F(PictureListChangesTest, MovingOntoTheSameListChangesNothing) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    const auto x = listed("http://host/x.jpg");
    const Urls before = everything();
    // Moving or copying a list onto itself counts each key as already there and rewrites nothing,
    // not even entry numbers.
    EXPECT_EQ(*changes.transfer(PictureList::album(holiday), {a}, PictureList::album(holiday),
                                Transfer::Move),
              (TransferOutcome{0, 1, 0}));
    EXPECT_EQ(
        *changes.transfer(PictureList::slideShow(), {x}, PictureList::slideShow(), Transfer::Copy),
        (TransferOutcome{0, 1, 0}));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(slideShow(), Urls{"http://host/x.jpg"});
}

TEST_F(PictureListChangesTest, SlideShowPicturesBecomePictureEntriesSavedNow) {
    const auto holiday = album("Holiday");
    const auto x = listed("http://host/x.jpg");
    const auto y = listed("http://host/y.jpg");
    // The slide-show picture becomes entry 1 of the empty album. It gets an empty description and
    // title, status E, no expiry, type I, and a saved date in YYYY-MM-DD HH:MM:SS form, as the
    // pattern below checks.
    EXPECT_EQ(*changes.transfer(PictureList::slideShow(), {x}, PictureList::album(holiday),
                                Transfer::Move),
              (TransferOutcome{1, 0, 0}));
    EXPECT_EQ(slideShow(), Urls{"http://host/y.jpg"});
    const auto row = column("SELECT ID || '|' || Description || '|' || File_Title || '|' || Status "
                            "|| '|' || ifnull(Expiry_Date, 'none') || '|' || Page_Type || '|' || "
                            "Created_Date FROM FvPages");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        row[0], std::regex(R"(1\|\|\|E\|none\|I\|\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
        << row[0];

    // Copy leaves y on the slide-show list while it also becomes an album entry.
    EXPECT_EQ(*changes.transfer(PictureList::slideShow(), {y}, PictureList::album(holiday),
                                Transfer::Copy),
              (TransferOutcome{1, 0, 0}));
    EXPECT_EQ(slideShow(), Urls{"http://host/y.jpg"});
}

TEST_F(PictureListChangesTest, AlbumPicturesJoinTheEndOfTheSlideShowListOnce) {
    const auto holiday = album("Holiday");
    listed("http://host/a.jpg");
    listed("http://host/first.jpg");
    const auto a = entry(holiday, "http://host/a.jpg");
    const auto b = entry(holiday, "http://host/b.jpg");
    // a's address is already listed, so it counts as already there and stays in the album. b is
    // moved to the end, after first.jpg: {1, 1, 0}.
    EXPECT_EQ(*changes.transfer(PictureList::album(holiday), {a, b}, PictureList::slideShow(),
                                Transfer::Move),
              (TransferOutcome{1, 1, 0}));
    EXPECT_EQ(slideShow(),
              (Urls{"http://host/a.jpg", "http://host/first.jpg", "http://host/b.jpg"}));
    EXPECT_EQ(urlsOf(holiday), Urls{"http://host/a.jpg"});
}

// A failure part way leaves nothing half moved: not the pictures before it, not the one it
// stopped at.
TEST_F(PictureListChangesTest, FailureHalfWayLeavesBothAlbumsAsTheyWere) {
    const auto from = album("From");
    const auto to = album("To");
    std::vector<PictureKey> all;
    for (const char* url : {"http://host/1.jpg", "http://host/2.jpg", "http://host/3.jpg"})
        all.push_back(entry(from, url));
    // The trigger fires only when the third source row is deleted, after the first two were
    // handled. As a TEMP trigger it belongs to this connection alone, and its message reaches the
    // caller unchanged.
    exec("CREATE TEMP TRIGGER refuse BEFORE DELETE ON FvPages WHEN old.URL_Description = "
         "'http://host/3.jpg' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const Urls before = everything();

    auto moved =
        changes.transfer(PictureList::album(from), all, PictureList::album(to), Transfer::Move);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().description, "disk full");
    EXPECT_EQ(everything(), before);
    // remove over the same keys hits the same trigger and must likewise leave 1.jpg and 2.jpg in
    // place.
    auto removed = changes.remove(PictureList::album(from), all);
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(everything(), before);
}

TEST_F(PictureListChangesTest, EntryNumbersRunningOutStopTheWholeMove) {
    const auto from = album("From");
    const auto to = album("To");
    // The target already holds entry 32766, so a could take 32767 but b finds no number after it.
    // The move must fail whole, leaving a in the source too.
    exec("INSERT INTO FvPages (ID, URL_Description, Category_ID, Status) VALUES (32766, "
         "'http://host/old.jpg', " +
         std::to_string(to) + ", 'E')");
    const auto a = entry(from, "http://host/a.jpg");
    const auto b = entry(from, "http://host/b.jpg");
    const Urls before = everything();
    auto moved =
        changes.transfer(PictureList::album(from), {a, b}, PictureList::album(to), Transfer::Move);
    ASSERT_FALSE(moved.ok());
    EXPECT_NE(moved.error().description.find("32767"), std::string::npos);
    EXPECT_EQ(everything(), before);
}

TEST_F(PictureListChangesTest, ReadOnlyDatabaseRefusesWithTheEnginesMessage) {
    const auto from = album("From");
    const auto to = album("To");
    const auto a = entry(from, "http://host/a.jpg");
    const Urls before = everything();
    // query_only makes this connection refuse every write, so each of the four changes below must
    // fail. It is turned back off before the final read-back.
    exec("PRAGMA query_only = ON");
    for (auto result :
         {changes.transfer(PictureList::album(from), {a}, PictureList::album(to), Transfer::Move)
              .ok(),
          changes.remove(PictureList::album(from), {a}).ok(),
          changes.setExpiry(PictureList::album(from), {a}, local_days(2999y / 1 / 1)).ok(),
          changes.removeExpired(std::nullopt).ok()})
        EXPECT_FALSE(result);
    auto moved =
        changes.transfer(PictureList::album(from), {a}, PictureList::album(to), Transfer::Move);
    EXPECT_NE(moved.error().description.find("readonly"), std::string::npos)
        << moved.error().description;
    exec("PRAGMA query_only = OFF");
    EXPECT_EQ(everything(), before);
}

// Another run holds the write lock past the wait: the move fails whole.
TEST_F(PictureListChangesTest, LockedDatabaseRefusesAfterTheWait) {
    const auto from = album("From");
    const auto to = album("To");
    const auto a = entry(from, "http://host/a.jpg");
    const Urls before = everything();
    auto other = Database::open(folder.database());
    ASSERT_TRUE(other.ok());
    // BEGIN IMMEDIATE takes the write lock on the second connection at once and holds it until the
    // ROLLBACK below.
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE").ok());

    auto moved =
        changes.transfer(PictureList::album(from), {a}, PictureList::album(to), Transfer::Move);
    ASSERT_FALSE(moved.ok());
    // Masking with 0xff keeps SQLite's primary result code, so an extended busy code still
    // compares equal to SQLITE_BUSY.
    EXPECT_EQ(moved.error().code & 0xff, SQLITE_BUSY) << moved.error().description;
    ASSERT_TRUE(other->execute("ROLLBACK").ok());
    EXPECT_EQ(everything(), before);
}

TEST_F(PictureListChangesTest, ExpiryIsSetAndClearedOnTheGivenEntriesOnly) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    const auto b =
        entry(holiday, "http://host/b.jpg", "2024-05-01 10:00:00", "2030-01-01 00:00:00");
    entry(holiday, "http://host/c.jpg");
    // A local_days plus hours, minutes and seconds is stored as "2001-02-03 04:05:06". b's earlier
    // expiry is overwritten, and c, not given, keeps none.
    EXPECT_EQ(*changes.setExpiry(PictureList::album(holiday), {a, b},
                                 local_days(2001y / 2 / 3) + 4h + 5min + 6s),
              2);
    EXPECT_EQ(everything(),
              (Urls{"1|1|http://host/a.jpg|2001-02-03 04:05:06",
                    "1|2|http://host/b.jpg|2001-02-03 04:05:06", "1|3|http://host/c.jpg|-"}));
    // std::nullopt clears the expiry. The second key has a's number but another address, so it
    // matches nothing and only b is counted: 1.
    EXPECT_EQ(*changes.setExpiry(PictureList::album(holiday), {b, {1, "http://host/other.jpg"}},
                                 std::nullopt),
              1);
    EXPECT_EQ(everything(), (Urls{"1|1|http://host/a.jpg|2001-02-03 04:05:06",
                                  "1|2|http://host/b.jpg|-", "1|3|http://host/c.jpg|-"}));
}

TEST_F(PictureListChangesTest, ExpiredEntriesAreCountedAndRemovedPerAlbumOrEverywhere) {
    const auto one = album("One");
    const auto two = album("Two");
    entry(one, "http://host/old1.jpg", "2024-05-01 10:00:00", "2001-01-01 00:00:00");
    entry(one, "http://host/later.jpg", "2024-05-01 10:00:00", "2999-01-01 00:00:00");
    entry(one, "http://host/none.jpg");
    entry(two, "http://host/old2.jpg", "2024-05-01 10:00:00", "2002-01-01 00:00:00");
    entry(two, "http://host/old3.jpg", "2024-05-01 10:00:00", "2003-01-01 00:00:00");

    // Only old1 in One and old2, old3 in Two have an expiry already past. later.jpg lies ahead and
    // none.jpg has no expiry. So One counts 1, and std::nullopt, meaning every album, counts 3.
    EXPECT_EQ(*changes.countExpired(one), 1);
    EXPECT_EQ(*changes.countExpired(std::nullopt), 3);
    EXPECT_EQ(*changes.removeExpired(one), 1);
    EXPECT_EQ(urlsOf(one), (Urls{"http://host/later.jpg", "http://host/none.jpg"}));
    EXPECT_EQ(urlsOf(two).size(), 2u);
    // Removing everywhere then takes only the two in Two, since One's was removed above.
    EXPECT_EQ(*changes.removeExpired(std::nullopt), 2);
    EXPECT_TRUE(urlsOf(two).empty());
    EXPECT_EQ(*changes.countExpired(std::nullopt), 0);
}

// Entries whose album is gone leave their list as an album's do, each by its own key: two of
// them may share the entry number and the address.
TEST_F(PictureListChangesTest, PicturesWithoutAnAlbumAreMovedCopiedAndRemovedByTheirOwnKeys) {
    const auto holiday = album("Holiday");
    // Albums 40 and 41 are never created, so these three rows belong to the pictures without an
    // album. Their keys are read back through PictureListReader.
    entry(40, "http://host/a.jpg", "2020-01-02 03:04:05", "2999-01-01 00:00:00");
    entry(41, "http://host/a.jpg");
    entry(41, "http://host/b.jpg");
    const auto without = PictureList::withoutAlbum();
    std::vector<PictureKey> keys;
    for (const auto& picture : *PictureListReader(db).pictures(without, {}, std::nullopt, 100))
        keys.push_back(picture.key);
    ASSERT_EQ(keys.size(), 3u);
    const PictureKey a40 = keys[0], a41 = keys[1], b41 = keys[2];

    // Moving a40 keeps its saved date and expiry and gives it entry number 1 in the empty Holiday
    // album.
    EXPECT_EQ(*changes.transfer(without, {a40}, PictureList::album(holiday), Transfer::Move),
              (TransferOutcome{1, 0, 0}));
    EXPECT_EQ(column("SELECT ID || '|' || Created_Date || '|' || Expiry_Date FROM FvPages WHERE "
                     "Category_ID = " +
                     std::to_string(holiday)),
              Urls{"1|2020-01-02 03:04:05|2999-01-01 00:00:00"});
    // a40 has already left, so its key is not found, and a41's address is now in Holiday: {0, 1,
    // 1}.
    EXPECT_EQ(*changes.transfer(without, {a40, a41}, PictureList::album(holiday), Transfer::Copy),
              (TransferOutcome{0, 1, 1}));
    EXPECT_EQ(*changes.transfer(without, {b41}, PictureList::slideShow(), Transfer::Copy),
              (TransferOutcome{1, 0, 0}));
    EXPECT_EQ(slideShow(), Urls{"http://host/b.jpg"});
    EXPECT_EQ(*changes.setExpiry(without, {b41}, local_days(2030y / 1 / 1)), 1);
    EXPECT_EQ(*changes.remove(without, {a41}), 1);
    // Left are Holiday's moved entry and b41 under album 41 with its new expiry. a41 is gone, and
    // the slide-show copy lies outside FvPages.
    EXPECT_EQ(everything(), (Urls{"1|1|http://host/a.jpg|2999-01-01 00:00:00",
                                  "41|2|http://host/b.jpg|2030-01-01 00:00:00"}));
}

TEST_F(PictureListChangesTest, NothingGoesToThePicturesWithoutAnAlbum) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    const Urls before = everything();
    // The list without an album is only a source. A transfer to it fails with the store's own
    // reason, which names no file, and leaves the rows untouched.
    auto moved = changes.transfer(PictureList::album(holiday), {a}, PictureList::withoutAlbum(),
                                  Transfer::Move);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(db.describeFailure("The pictures were not moved", moved.error()),
              "The pictures were not moved: pictures go only to an album or to the slide-show "
              "list.");
    EXPECT_EQ(everything(), before);
}

// Two windows of two runs on one file: each sees what the other stored, and knows it has.
TEST_F(PictureListChangesTest, AnotherConnectionSeesEachChangeAndHearsOfIt) {
    const auto holiday = album("Holiday");
    const auto a = entry(holiday, "http://host/a.jpg");
    auto other = Database::open(folder.database());
    ASSERT_TRUE(other.ok());
    // dataVersion stays the same while nothing changes, as the second read shows, and differs once
    // the fixture's connection commits a removal.
    const auto seen = *other->dataVersion();
    EXPECT_EQ(*other->dataVersion(), seen);

    ASSERT_EQ(*changes.remove(PictureList::album(holiday), {a}), 1);
    EXPECT_NE(*other->dataVersion(), seen);
    // The second connection finds a already gone and removes nothing.
    EXPECT_EQ(*PictureListChanges(*other).remove(PictureList::album(holiday), {a}), 0);
}

} // namespace
