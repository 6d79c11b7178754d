/*
 * Tests AlbumStore against a real database file in a temporary program folder. It covers album ids
 * and names (letter-case folding, ordering, kinds, renaming, deletion), entries in FvPages
 * (per-album numbering, stored columns, duplicate and expiry rules, counts), the image list, and
 * sharing a file with the stock sqlite3 tool. The fixture opens the database and builds the store
 * on it. Raw SQL both sets up rows the store would not write and checks what it did write.
 */
#include "albumdb/AlbumStore.h"

#include "albumdb/AlbumSchema.h"
#include "albumdb/StoredDate.h"
#include "support/CaseName.h"
#include "support/Process.h"
#include "support/TempProgramFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

using namespace brisklet;
using namespace brisklet::albumdb;
using namespace std::chrono_literals;
using std::chrono::local_days;

namespace {

class AlbumStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder exists before db opens its database and db
    // is open before store is built on it.
    AlbumStoreTest() : db(std::move(*Database::open(folder.database()))), store(db) {}

    // Raw SQL for setting up rows the program itself would never write.
    void exec(const std::string& sql) { ASSERT_TRUE(db.execute(sql).ok()) << sql; }

    // count runs a query expected to return one row and gives back its first column as an integer;
    // it serves for count(*) and single-ID checks alike.
    std::int64_t count(const std::string& sql) {
        auto query = db.prepare(sql);
        EXPECT_TRUE(query.ok());
        EXPECT_TRUE(*query->step());
        return query->integer(0);
    }

    // create requires the album to be newly stored, not found by name, and returns its id.
    std::int16_t create(const std::string& name, AlbumKind kind = AlbumKind::Picture) {
        auto created = store.createAlbum(name, kind);
        EXPECT_TRUE(created.ok());
        EXPECT_EQ(created->outcome, Added::Stored);
        return created->id;
    }

    AlbumEntry picture(std::int16_t album, const std::string& url) {
        AlbumEntry entry;
        entry.url = url;
        entry.albumId = album;
        return entry;
    }

    test::TempProgramFolder folder;
    Database db;
    AlbumStore store;
};

// Ids follow the largest id in use: once 1, 2 and 7 are taken the next is 8, not the gap at 3.
TEST_F(AlbumStoreTest, AlbumIdsFollowTheLargestInUse) {
    EXPECT_EQ(create("First"), 1);
    exec("INSERT INTO FvCategory(ID, Description) VALUES (2, 'b'), (7, 'c')");
    EXPECT_EQ(create("Next"), 8);
}

// Earlier versions deleted an album from the context menu and kept its entries.
TEST_F(AlbumStoreTest, NewAlbumNeverInheritsEntriesOfADeletedAlbum) {
    const auto album = create("Holiday");
    ASSERT_EQ(*store.saveEntry(picture(album, "http://host/a.jpg")), Added::Stored);
    // Only the album row is deleted, leaving its entry behind under the old id; the next album
    // must get another id so that albumUrls does not show the stray entry.
    exec("DELETE FROM FvCategory WHERE ID = " + std::to_string(album));

    const auto next = create("Work");
    EXPECT_NE(next, album);
    EXPECT_TRUE(store.albumUrls(next)->empty());
}

TEST_F(AlbumStoreTest, AlbumIdsStopAtTheSixteenBitLimit) {
    // 32767 is the largest value an int16 can hold, so no id can follow it; the error names that
    // limit and the table keeps its one row.
    exec("INSERT INTO FvCategory(ID, Description) VALUES (32767, 'last')");
    auto created = store.createAlbum("one too many", AlbumKind::Picture);
    ASSERT_FALSE(created.ok());
    EXPECT_NE(created.error().description.find("32767"), std::string::npos);
    EXPECT_EQ(count("SELECT count(*) FROM FvCategory"), 1);
}

TEST_F(AlbumStoreTest, NameLookupTrimsTheTypedNameAndIgnoresLetterCase) {
    create("Holiday");
    for (const char* typed : {"Holiday", "  Holiday", "HOLIDAY ", "holiday"})
        EXPECT_TRUE(*store.albumExists(typed)) << typed;
    // Creating the same name in other letters is refused as AlreadyPresent rather than stored
    // twice.
    EXPECT_EQ(store.createAlbum("HOLIDAY", AlbumKind::Picture)->outcome, Added::AlreadyPresent);
    EXPECT_FALSE(*store.albumExists("Holidays"));
}

struct NamePair {
    const char* what;
    const char* stored;
    const char* typed;
    bool sameAlbum;
};

void PrintTo(const NamePair& value, std::ostream* out) {
    *out << value.what;
}

class AlbumNameLetterCase : public AlbumStoreTest,
                            public ::testing::WithParamInterface<NamePair> {};

// sameAlbum decides both albumExists and whether creating the typed name is refused as
// AlreadyPresent.
TEST_P(AlbumNameLetterCase, CountsAsTheSameAlbumExactlyWhenBothFoldAlike) {
    create(GetParam().stored);
    EXPECT_EQ(*store.albumExists(GetParam().typed), GetParam().sameAlbum);
    EXPECT_EQ(store.createAlbum(GetParam().typed, AlbumKind::Picture)->outcome,
              GetParam().sameAlbum ? Added::AlreadyPresent : Added::Stored);
}

// Pairs from the Unicode case folding table (CaseFolding.txt, full folding).
INSTANTIATE_TEST_SUITE_P(
    Scripts, AlbumNameLetterCase,
    ::testing::Values(NamePair{"latin with accents", "éTé", "ÉTÉ", true},
                      NamePair{"sharp s folds to ss", "straße", "STRASSE", true},
                      NamePair{"capital sharp s", "STRAẞE", "strasse", true},
                      NamePair{"greek final sigma", "ΟΔΥΣΣΕΥΣ", "οδυσσευς", true},
                      NamePair{"greek with tonos", "Άλμπουμ", "άλμπουμ", true},
                      NamePair{"cyrillic", "Привет", "пРИВЕТ", true},
                      NamePair{"cyrillic yo", "Ёлка", "ёЛКА", true},
                      NamePair{"armenian", "Արամ", "ԱՐԱՄ", true},
                      NamePair{"an accent is not a case", "été", "ete", false},
                      NamePair{"sharp s is not one s", "straße", "strase", false},
                      NamePair{"latin e is not cyrillic ie", "привет", "привeт", false}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

TEST_F(AlbumStoreTest, AlbumsAreListedInTheOrderOfTheirFoldedNames) {
    for (const char* name : {"Ωmega", "Émile", "apple", "αlpha", "éclair", "Zebra"})
        create(name);
    std::vector<std::string> listed;
    for (const auto& album : *store.albums(AlbumKind::Picture))
        listed.push_back(album.name);
    // Folded: apple, zebra, éclair, émile, αlpha, ωmega; UTF-8 orders them by code point.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"apple", "Zebra", "éclair", "Émile", "αlpha", "Ωmega"}));
}

TEST_F(AlbumStoreTest, NameIsStoredAsTyped) {
    // Lookups trim names, yet the stored name keeps its spaces.
    create("  Spaced  ");
    EXPECT_EQ(store.albums(AlbumKind::Picture)->front().name, "  Spaced  ");
}

TEST_F(AlbumStoreTest, ApostrophesAndLongNamesAreStoredExactly) {
    // Apostrophes, a 10000-character name and text that reads as SQL must all come back unchanged,
    // so names are neither cut nor run as SQL.
    const std::string names[] = {"Tom's ''pics''", std::string(10000, 'x'), "'; DROP TABLE x; --"};
    for (const auto& name : names)
        create(name);
    std::vector<std::string> listed;
    for (const auto& album : *store.albums(AlbumKind::Picture))
        listed.push_back(album.name);
    EXPECT_EQ(listed.size(), 3u);
    for (const auto& name : names)
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
}

TEST_F(AlbumStoreTest, EachKindListsOnlyItsOwnAlbumsInNameOrder) {
    create("b pictures", AlbumKind::Picture);
    create("a pictures", AlbumKind::Picture);
    create("page", AlbumKind::Page);
    create("video", AlbumKind::Video);
    create("content", AlbumKind::Content);
    exec("INSERT INTO FvCategory(ID, Description, Is_Picture) VALUES (99, NULL, TRUE)");

    std::vector<std::string> pictures;
    for (const auto& album : *store.albums(AlbumKind::Picture))
        pictures.push_back(album.name);
    EXPECT_EQ(pictures, (std::vector<std::string>{"", "a pictures", "b pictures"}));
    EXPECT_EQ(store.albums(AlbumKind::Page)->front().name, "page");
    EXPECT_EQ(store.albums(AlbumKind::Video)->size(), 1u);
    EXPECT_EQ(store.albums(AlbumKind::Content)->size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM FvCategory WHERE Description = 'page' AND "
                    "Is_Video = 0 AND Is_Picture = 0 AND Is_Content = 0"),
              1);
}

TEST_F(AlbumStoreTest, EntryNumbersRestartInEveryAlbum) {
    const auto busy = create("busy");
    const auto fresh = create("fresh");
    // Forty saves in busy make its next id 41, while fresh still starts at 1; the entry then saved
    // in fresh gets ID 1 as well, so entry ids are unique only within an album.
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(store.saveEntry(picture(busy, "http://host/" + std::to_string(i) + ".jpg")));
    EXPECT_EQ(*store.nextEntryId(busy), 41);
    EXPECT_EQ(*store.nextEntryId(fresh), 1);
    ASSERT_TRUE(store.saveEntry(picture(fresh, "http://host/1.jpg")));
    EXPECT_EQ(count("SELECT ID FROM FvPages WHERE Category_ID = " + std::to_string(fresh)), 1);
}

TEST_F(AlbumStoreTest, StoredEntryHoldsExactlyWhatWasSaved) {
    const auto album = create("Holiday");
    auto entry = picture(album, "http://host/it's.jpg");
    ASSERT_EQ(*store.saveEntry(entry), Added::Stored);
    entry.url = "http://host/later.jpg";
    // The second save carries an expiry of 2027-01-02 03:04:05 and becomes row 2.
    entry.expiry = local_days(2027y / 1 / 2) + 3h + 4min + 5s;
    ASSERT_EQ(*store.saveEntry(entry), Added::Stored);

    auto rows = db.prepare("SELECT ID, Description, URL_Description, File_Title, Status, "
                           "Created_Date, Expiry_Date, Page_Type FROM FvPages ORDER BY ID");
    ASSERT_TRUE(*rows->step());
    EXPECT_EQ(rows->integer(0), 1);
    // Description and File_Title are stored as empty text, not NULL; status is "E", the created
    // date uses "YYYY-MM-DD hh:mm:ss", there is no expiry, and page type is "I".
    EXPECT_EQ(rows->text(1), "");
    EXPECT_FALSE(rows->isNull(1));
    EXPECT_EQ(rows->text(2), "http://host/it's.jpg");
    EXPECT_EQ(rows->text(3), "");
    EXPECT_EQ(rows->text(4), "E");
    EXPECT_TRUE(std::regex_match(rows->text(5), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_TRUE(rows->isNull(6));
    EXPECT_EQ(rows->text(7), "I");
    ASSERT_TRUE(*rows->step());
    EXPECT_EQ(rows->text(6), "2027-01-02 03:04:05");
}

TEST_F(AlbumStoreTest, DuplicateAddressIsRefusedPerAlbumOnlyWhileItsStatusIsE) {
    const auto one = create("one");
    const auto two = create("two");
    EXPECT_EQ(*store.saveEntry(picture(one, "http://host/a.jpg")), Added::Stored);
    // The duplicate check trims spaces but compares the address with letter case, and it holds per
    // album, so "A.jpg" and the same address in album two are stored.
    EXPECT_EQ(*store.saveEntry(picture(one, " http://host/a.jpg ")), Added::AlreadyPresent);
    EXPECT_EQ(*store.saveEntry(picture(one, "http://host/A.jpg")), Added::Stored);
    EXPECT_EQ(*store.saveEntry(picture(two, "http://host/a.jpg")), Added::Stored);

    // Once the album's rows have status D the address no longer counts as present, yet albumUrls
    // still returns both rows.
    exec("UPDATE FvPages SET Status = 'D' WHERE Category_ID = " + std::to_string(one));
    EXPECT_FALSE(*store.entryUrlExists("http://host/a.jpg", one));
    EXPECT_EQ(store.albumUrls(one)->size(), 2u); // the gallery reads every row
}

TEST_F(AlbumStoreTest, AlbumAddressesComeInSaveOrder) {
    const auto album = create("mixed");
    const std::vector<std::string> urls = {"http://z/1.jpg", "http://a/2.jpg", "http://m/3.jpg"};
    for (const auto& url : urls)
        ASSERT_TRUE(store.saveEntry(picture(album, url)));
    EXPECT_EQ(*store.albumUrls(album), urls);
}

// Expiry dates far from today, so that the clock of the run cannot move them across "now".
TEST_F(AlbumStoreTest, GalleryLeavesOutEntriesWhoseExpiryDateHasPassed) {
    const auto album = create("Holiday");
    for (const auto& [url, expiry] :
         std::vector<std::pair<std::string, std::optional<std::chrono::local_seconds>>>{
             {"http://host/no-expiry.jpg", std::nullopt},
             {"http://host/expired.jpg", local_days(2001y / 2 / 3) + 4h + 5min + 6s},
             {"http://host/later.jpg", local_days(2999y / 1 / 1)},
             {"http://host/expired-too.jpg", local_days(1999y / 12 / 31) + 23h + 59min + 59s}}) {
        auto entry = picture(album, url);
        entry.expiry = expiry;
        ASSERT_EQ(*store.saveEntry(entry), Added::Stored);
    }
    // Both expired entries are left out and the rest keep their save order.
    EXPECT_EQ(*store.albumUrls(album),
              (std::vector<std::string>{"http://host/no-expiry.jpg", "http://host/later.jpg"}));
}

TEST_F(AlbumStoreTest, RenamingKeepsNamesApartWithoutRegardToLetterCase) {
    const auto holiday = create("Holiday");
    const auto summer = create("été");
    // Renaming Holiday to a name that folds like été, with or without spaces, is refused.
    EXPECT_EQ(*store.renameAlbum(holiday, "ÉTÉ"), Added::AlreadyPresent);
    EXPECT_EQ(*store.renameAlbum(holiday, " été "), Added::AlreadyPresent);
    EXPECT_EQ(*store.renameAlbum(summer, "ÉTÉ"), Added::Stored) << "its own name in other letters";
    // The new name is stored as typed with its spaces, and the list then sorts it before "ÉTÉ".
    EXPECT_EQ(*store.renameAlbum(holiday, "  Trip's end "), Added::Stored);
    std::vector<std::string> names;
    for (const auto& album : *store.albums(AlbumKind::Picture))
        names.push_back(album.name);
    EXPECT_EQ(names, (std::vector<std::string>{"  Trip's end ", "ÉTÉ"}));
}

TEST_F(AlbumStoreTest, RenamingAnAlbumDeletedMeanwhileSaysSo) {
    const auto album = create("Holiday");
    ASSERT_TRUE(store.removeAlbumWithEntries(album).ok());
    auto renamed = store.renameAlbum(album, "Trip");
    ASSERT_FALSE(renamed.ok());
    // describeFailure joins the given lead with the reason, here that the album row is gone.
    EXPECT_EQ(db.describeFailure("The album was not renamed", renamed.error()),
              "The album was not renamed: the album is no longer in the database.");
    EXPECT_EQ(count("SELECT count(*) FROM FvCategory"), 0);
}

TEST_F(AlbumStoreTest, DeletingAnAlbumWithItsEntriesIsAllOrNothing) {
    const auto album = create("doomed");
    ASSERT_TRUE(store.saveEntry(picture(album, "http://host/a.jpg")));
    // The trigger makes deleting the album row fail; the entry must survive that failed removal,
    // so no part of it is kept.
    exec("CREATE TRIGGER refuse BEFORE DELETE ON FvCategory BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_FALSE(store.removeAlbumWithEntries(album).ok());
    EXPECT_EQ(count("SELECT count(*) FROM FvPages"), 1);

    exec("DROP TRIGGER refuse");
    EXPECT_TRUE(store.removeAlbumWithEntries(album).ok());
    EXPECT_EQ(count("SELECT count(*) FROM FvPages"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM FvCategory"), 0);
}

TEST_F(AlbumStoreTest, AnAlbumCountsEveryEntryItHolds) {
    const auto holiday = create("Holiday");
    const auto other = create("Other");
    auto expired = picture(holiday, "http://host/expired.jpg");
    expired.expiry = local_days(2001y / 1 / 1);
    for (const auto& entry : {picture(holiday, "http://host/a.jpg"), expired,
                              picture(other, "http://host/elsewhere.jpg")})
        ASSERT_EQ(*store.saveEntry(entry), Added::Stored);
    // entryCount also counts the expired entry and this status D row: 3 for holiday, 1 for other,
    // and 0 for an id with no album.
    exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status) VALUES (9, " +
         std::to_string(holiday) + ", 'http://host/old.jpg', 'D')");
    EXPECT_EQ(*store.entryCount(holiday), 3);
    EXPECT_EQ(*store.entryCount(other), 1);
    EXPECT_EQ(*store.entryCount(99), 0);
}

struct SavedAgain {
    const char* what;
    std::vector<std::optional<std::string>> earlierExpiries; // the album's entries of the address
    std::optional<std::chrono::local_seconds> expiry;        // the expiry the save gives
    Added outcome;
    std::vector<std::string> expiriesAfter; // "-" for none
};

void PrintTo(const SavedAgain& value, std::ostream* out) {
    *out << value.what;
}

class SavingAgain : public AlbumStoreTest, public ::testing::WithParamInterface<SavedAgain> {};

// An address the gallery leaves out as expired is saved anew: its last entry takes the moment of
// saving and the new expiry; an address the gallery still shows is not saved twice.
TEST_P(SavingAgain, RenewsOnlyAnAddressWhoseEntriesHaveAllExpired) {
    const auto album = create("Holiday");
    // Each row takes the next ID through MAX(ID) + 1, status E and an old creation date, so a
    // renewed row can be told by a created date no earlier than before.
    for (const auto& expiry : GetParam().earlierExpiries)
        exec("INSERT INTO FvPages (ID, Category_ID, URL_Description, Status, Created_Date, "
             "Expiry_Date) VALUES ((SELECT ifnull(MAX(ID), 0) + 1 FROM FvPages), " +
             std::to_string(album) + ", 'http://host/a.jpg', 'E', '2000-01-01 00:00:00', " +
             (expiry ? "'" + *expiry + "'" : std::string("NULL")) + ")");
    const auto entries = count("SELECT count(*) FROM FvPages");
    // The address is saved with spaces around it, so it must match the stored one after trimming.
    auto entry = picture(album, " http://host/a.jpg ");
    entry.expiry = GetParam().expiry;
    const auto before = currentLocalTime();

    EXPECT_EQ(*store.saveEntry(entry), GetParam().outcome);
    // The row count must stay the same in every case, because a renewal updates the last entry
    // rather than adding one.
    EXPECT_EQ(count("SELECT count(*) FROM FvPages"), entries) << "no entry added";
    std::vector<std::string> expiries;
    auto rows = db.prepare("SELECT ifnull(Expiry_Date, '-') FROM FvPages ORDER BY ID");
    ASSERT_TRUE(rows->forEachRow([&] { expiries.push_back(rows->text(0)); }));
    EXPECT_EQ(expiries, GetParam().expiriesAfter);
    const auto renewed =
        count("SELECT count(*) FROM FvPages WHERE Created_Date >= '" + storedText(before) + "'");
    EXPECT_EQ(renewed, GetParam().outcome == Added::Stored ? 1 : 0);
    // Whatever the case, exactly one row of the address is left for the gallery to show.
    EXPECT_EQ(*store.albumUrls(album), std::vector<std::string>{"http://host/a.jpg"})
        << "the gallery shows the address once";
}

INSTANTIATE_TEST_SUITE_P(
    Expiries, SavingAgain,
    ::testing::Values(SavedAgain{"expired, saved with a new expiry",
                                 {"2001-01-01 00:00:00"},
                                 local_days(2999y / 1 / 2) + 23h + 59min + 59s,
                                 Added::Stored,
                                 {"2999-01-02 23:59:59"}},
                      SavedAgain{"expired, saved without one",
                                 {"2001-01-01 00:00:00"},
                                 std::nullopt,
                                 Added::Stored,
                                 {"-"}},
                      SavedAgain{"expired twice: the last entry is renewed",
                                 {"2001-01-01 00:00:00", "2002-01-01 00:00:00"},
                                 std::nullopt,
                                 Added::Stored,
                                 {"2001-01-01 00:00:00", "-"}},
                      SavedAgain{"not expired yet",
                                 {"2999-01-01 00:00:00"},
                                 std::nullopt,
                                 Added::AlreadyPresent,
                                 {"2999-01-01 00:00:00"}},
                      SavedAgain{"one expired entry beside one that is not",
                                 {"2001-01-01 00:00:00", std::nullopt},
                                 std::nullopt,
                                 Added::AlreadyPresent,
                                 {"2001-01-01 00:00:00", "-"}}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

TEST_F(AlbumStoreTest, ImageListKeepsCollectionOrderAndRefusesDuplicates) {
    const std::vector<std::string> urls = {"http://z/1.jpg", "http://a/2.jpg", "http://m/3.jpg"};
    for (const auto& url : urls)
        EXPECT_EQ(*store.collectImage(url), Added::Stored);
    EXPECT_EQ(*store.collectImage("http://a/2.jpg"), Added::AlreadyPresent);
    EXPECT_EQ(*store.collectImage("http://A/2.jpg"), Added::Stored);
    auto listed = *store.imageList();
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3), urls);
    EXPECT_EQ(listed.size(), 4u);
}

// The stock sqlite3 tool: a file laid out by it from the schema, as earlier builds laid them out,
// folds names alike in the program; and what the program stores stays readable by the tool.
TEST(AlbumDatabaseFile, StockToolAndProgramShareEveryFile) {
    const std::filesystem::path tool = "/usr/bin/sqlite3";
    if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    test::TempProgramFolder folder;
    const auto file = folder.path() / "earlier.mdb";
    // The tool lays out the file from albumSchemaSql in one transaction with a picture album named
    // "ÉTÉ"; the program must then find it as "été" and fold "STRASSE" with the newly created
    // "Straße".
    const auto made = test::runProcess(
        tool, {file.string(), "BEGIN;\n" + std::string(albumSchemaSql()) +
                                  "INSERT INTO FvCategory(ID, Description, Status, Is_Picture) "
                                  "VALUES (1, 'ÉTÉ', 'E', TRUE); COMMIT;"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    {
        auto db = Database::open(file);
        ASSERT_TRUE(db.ok()) << db.error().description;
        const AlbumStore store(*db);
        EXPECT_TRUE(*store.albumExists("été"));
        EXPECT_EQ(store.createAlbum("Straße", AlbumKind::Picture)->outcome, Added::Stored);
        EXPECT_EQ(store.createAlbum("STRASSE", AlbumKind::Picture)->outcome, Added::AlreadyPresent);
    }
    const auto output = folder.path() / "tool-output.txt";
    // The -cmd ".output" sends the tool's results to a file; integrity_check prints "ok" before
    // the names in id order, so the expected text also shows both names were stored byte for byte.
    const auto read = test::runProcess(tool, {"-cmd", ".output " + output.string(), file.string(),
                                              "PRAGMA integrity_check; SELECT Description FROM "
                                              "FvCategory ORDER BY ID;"});
    ASSERT_EQ(read.exitCode, 0) << read.standardError;
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "ok\nÉTÉ\nStraße\n");
}

TEST(AlbumDatabaseFile, CreationNeverReplacesAnExistingFile) {
    test::TempProgramFolder folder;
    {
        auto db = Database::open(folder.database());
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(AlbumStore(*db).collectImage("http://host/kept.jpg").ok());
    }
    // Creating a database on a file that already exists returns false, and the image collected
    // before is still there.
    EXPECT_FALSE(*createAlbumDatabase(folder.database()));
    auto db = Database::open(folder.database());
    EXPECT_EQ(AlbumStore(*db).imageList()->size(), 1u);
}

} // namespace
