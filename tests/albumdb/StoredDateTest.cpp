/*
 * Checks storedText and storedMoment, which write and read the database's date layout: a moment as
 * YYYY-MM-DD HH:MM:SS and a day as YYYY-MM-DD. Valid moments from year 1 to year 9999 must
 * round-trip exactly. Texts that differ from the layout in any character, or name an impossible
 * date or time, read as no moment. A last test saves an entry through AlbumStore and reads its
 * dates back with PictureListReader.
 */
#include "albumdb/StoredDate.h"

#include "PictureListFixture.h"
#include "albumdb/PictureListReader.h"
#include "support/CaseName.h"

using namespace brisklet;
using namespace brisklet::albumdb;
using namespace std::chrono_literals;
using std::chrono::local_days;
using std::chrono::local_seconds;

namespace {

// A moment and the exact text it is stored as.
struct StoredMoment {
    const char* what;
    local_seconds moment;
    const char* text;
};

void PrintTo(const StoredMoment& value, std::ostream* out) {
    *out << value.what;
}

class StoredMoments : public ::testing::TestWithParam<StoredMoment> {};

TEST_P(StoredMoments, AreWrittenAsDocumentedAndReadBack) {
    // Both directions are checked: writing gives the text, and reading that text gives the moment
    // back.
    EXPECT_EQ(storedText(GetParam().moment), GetParam().text);
    EXPECT_EQ(storedMoment(GetParam().text), GetParam().moment);
}

// Years are padded to four digits, as 0001 shows, and the 1969 case checks a moment before the
// epoch.
INSTANTIATE_TEST_SUITE_P(
    Moments, StoredMoments,
    ::testing::Values(
        StoredMoment{"an afternoon", local_days(2024y / 5 / 1) + 14h + 5min + 9s,
                     "2024-05-01 14:05:09"},
        StoredMoment{"midnight", local_days(2024y / 12 / 31), "2024-12-31 00:00:00"},
        StoredMoment{"the last second of a day", local_days(1999y / 12 / 31) + 23h + 59min + 59s,
                     "1999-12-31 23:59:59"},
        StoredMoment{"a leap day", local_days(2024y / 2 / 29) + 12h, "2024-02-29 12:00:00"},
        StoredMoment{"before 1970", local_days(1969y / 7 / 20) + 20h + 17min + 40s,
                     "1969-07-20 20:17:40"},
        StoredMoment{"the first year", local_days(1y / 1 / 1), "0001-01-01 00:00:00"},
        StoredMoment{"the last year of four digits", local_days(9999y / 12 / 31) + 23h + 59min,
                     "9999-12-31 23:59:00"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

struct NoMoment {
    const char* what;
    const char* text;
};

void PrintTo(const NoMoment& value, std::ostream* out) {
    *out << value.what;
}

class TextsOfNoMoment : public ::testing::TestWithParam<NoMoment> {};

// Each text must read as no moment, whether its shape is wrong, it has extra characters, or a
// field is out of range.
TEST_P(TextsOfNoMoment, ReadAsNoDate) {
    EXPECT_EQ(storedMoment(GetParam().text), std::nullopt);
}

// Only two-digit fields with a single space between day and time are read, so a trailing blank or
// milliseconds is enough to refuse a text. February 29 passes only in a leap year.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextsOfNoMoment,
    ::testing::Values(
        NoMoment{"empty", ""}, NoMoment{"a day alone", "2024-05-01"},
        NoMoment{"words", "yesterday at noon"}, NoMoment{"ISO with a T", "2024-05-01T10:00:00"},
        NoMoment{"with milliseconds", "2024-05-01 10:00:00.000"},
        NoMoment{"a blank before", " 2024-05-01 10:00:00"},
        NoMoment{"a blank after", "2024-05-01 10:00:00 "},
        NoMoment{"one-digit month", "2024-5-01 10:00:00"},
        NoMoment{"a sign for a digit", "+024-05-01 10:00:00"},
        NoMoment{"month 13", "2024-13-01 10:00:00"}, NoMoment{"month 0", "2024-00-01 10:00:00"},
        NoMoment{"day 0", "2024-05-00 10:00:00"}, NoMoment{"February 30", "2024-02-30 10:00:00"},
        NoMoment{"February 29 of a common year", "2023-02-29 10:00:00"},
        NoMoment{"hour 24", "2024-05-01 24:00:00"}, NoMoment{"minute 60", "2024-05-01 10:60:00"},
        NoMoment{"second 60", "2024-05-01 10:00:60"}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

// A day alone is written without a time, padded the same way as a moment.
TEST(StoredDay, IsWrittenAsDocumented) {
    EXPECT_EQ(storedText(2024y / 5 / 2), "2024-05-02");
    EXPECT_EQ(storedText(1y / 12 / 31), "0001-12-31");
}

class StoredDateInTheStore : public test::PictureListFixture {};

// Saved through the store and read back, a moment is the same moment; the entry's own date is
// the moment it was saved.
TEST_F(StoredDateInTheStore, SavedMomentsReadBackAsTheSameMoments) {
    const auto holiday = album("Holiday");
    AlbumEntry entry;
    entry.url = "http://host/a.jpg";
    entry.albumId = holiday;
    entry.expiry = local_days(2027y / 1 / 2) + 3h + 4min + 5s;
    // These two readings bracket the save, so the added moment the store writes must fall between
    // them.
    const auto before = currentLocalTime();
    ASSERT_EQ(*AlbumStore(db).saveEntry(entry), Added::Stored);
    const auto after = currentLocalTime();

    auto pictures =
        PictureListReader(db).pictures(PictureList::album(holiday), {}, std::nullopt, 10);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    ASSERT_EQ(pictures->size(), 1u);
    // The expiry is given in whole seconds and must come back unchanged.
    EXPECT_EQ(pictures->front().expiry, entry.expiry);
    ASSERT_TRUE(pictures->front().added.has_value());
    EXPECT_GE(*pictures->front().added, before);
    EXPECT_LE(*pictures->front().added, after);
}

} // namespace
