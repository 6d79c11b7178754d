/*
 * Checks PictureListReader on three kinds of list: one album's entries, the slide-show list, and
 * the entries whose album is gone. Each test lays out rows through PictureListFixture, calls
 * pictures(list, filter, after, limit) and compares keys, dates and the expired flag. count and
 * addresses are held to the same list and filter. Paging works by cursor: the id of the last
 * picture read is passed as `after` to get the next page. A parameterized suite runs four fixed
 * entries through each kind of filter and requires all three calls to agree.
 */
#include "albumdb/PictureListReader.h"

#include "PictureListFixture.h"
#include "support/CaseName.h"

using namespace brisklet;
using namespace brisklet::albumdb;
using namespace std::chrono_literals;
using std::chrono::local_days;

namespace {

class PictureListReaderTest : public test::PictureListFixture {
protected:
    // Keeps only the addresses, in the reader's order, so a whole list compares in one assertion.
    std::vector<std::string> urls(const std::vector<ListedPicture>& pictures) {
        std::vector<std::string> found;
        for (const auto& picture : pictures)
            found.push_back(picture.key.url);
        return found;
    }

    // The fixture's db lives in the base class, which is built before this member, so the database
    // is open when the reader is made.
    PictureListReader reader{db};
};

TEST_F(PictureListReaderTest, ListsTheAlbumsEntriesInEntryOrderWithTheirDates) {
    const auto holiday = album("Holiday");
    const auto other = album("Other");
    entry(holiday, "http://host/b.jpg", "2024-05-01 10:00:00");
    entry(other, "http://host/elsewhere.jpg");
    entry(holiday, "http://host/a.jpg", "2024-05-02 11:00:00", "2001-01-01 00:00:00");
    entry(holiday, "http://host/c.jpg", "2024-05-03 12:00:00", "2999-01-01 00:00:00");

    // The other album's entry is left out, and entry numbers count per album. b, a and c get 1, 2
    // and 3 although elsewhere.jpg was stored between them. The call uses an empty filter, no
    // cursor and a limit of 100.
    auto pictures = reader.pictures(PictureList::album(holiday), {}, std::nullopt, 100);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    ASSERT_EQ(pictures->size(), 3u);
    EXPECT_EQ((*pictures)[0].key, (PictureKey{1, "http://host/b.jpg"}));
    // The stored text 2024-05-01 10:00:00 reads back as that day plus ten hours.
    EXPECT_EQ((*pictures)[0].added, local_days(2024y / 5 / 1) + 10h);
    EXPECT_EQ((*pictures)[0].expiry, std::nullopt);
    EXPECT_FALSE((*pictures)[0].expired);
    EXPECT_EQ((*pictures)[1].key, (PictureKey{2, "http://host/a.jpg"}));
    // An expiry of 2001-01-01 00:00:00 reads as the bare day and lies in the past, so the entry is
    // expired; c's expiry in 2999 is not.
    EXPECT_EQ((*pictures)[1].expiry, local_days(2001y / 1 / 1));
    EXPECT_TRUE((*pictures)[1].expired);
    EXPECT_FALSE((*pictures)[2].expired);
    EXPECT_EQ(*reader.count(PictureList::album(holiday), {}), 3);
}

// Texts another program may have left in the date columns: none names a date, so none is read.
TEST_F(PictureListReaderTest, StoredTextsThatNameNoDateReadAsNoDate) {
    const auto holiday = album("Holiday");
    entry(holiday, "http://host/a.jpg", "yesterday", "1999");
    // February 30 is no date, and the form with T is not the stored layout, so both fields of this
    // entry read as none.
    entry(holiday, "http://host/b.jpg", "2024-02-30 10:00:00", "2024-05-01T10:00:00");

    auto pictures = reader.pictures(PictureList::album(holiday), {}, std::nullopt, 100);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    ASSERT_EQ(pictures->size(), 2u);
    for (const auto& picture : *pictures) {
        EXPECT_EQ(picture.added, std::nullopt) << picture.key.url;
        EXPECT_EQ(picture.expiry, std::nullopt) << picture.key.url;
    }
    // The expired flag does not rest on the parsed expiry: entry a's expiry reads as no date, yet
    // it must come back expired.
    EXPECT_TRUE((*pictures)[0].expired) << "the engine judges expiry by the text itself";
}

TEST_F(PictureListReaderTest, PagesFollowEachOtherWithoutGapOrRepeat) {
    const auto holiday = album("Holiday");
    std::vector<std::string> all;
    for (int i = 1; i <= 7; ++i)
        all.push_back(entry(holiday, "http://host/" + std::to_string(i) + ".jpg").url);
    std::vector<std::string> read;
    std::optional<std::int64_t> after;
    // Seven entries with a limit of 3 come as pages of 3, 3 and 1. The fourth call answers an
    // empty page, which ends the loop.
    for (;;) {
        auto page = reader.pictures(PictureList::album(holiday), {}, after, 3);
        ASSERT_TRUE(page.ok());
        if (page->empty())
            break;
        EXPECT_LE(page->size(), 3u);
        for (const auto& picture : *page)
            read.push_back(picture.key.url);
        // The last id of a page is the cursor for the next one, so the pages joined must equal all
        // seven addresses with none skipped or repeated.
        after = page->back().key.id;
    }
    EXPECT_EQ(read, all);
}

TEST_F(PictureListReaderTest, SlideShowListComesInPlayingOrderAndNeverExpires) {
    listed("http://host/z.jpg");
    listed("http://host/a.jpg");
    // This row's ID is far above those of the two collected pictures, so the order z, a, m shows
    // playing order follows ID, not address.
    exec("INSERT INTO ImageList (ID, Image_url) VALUES (100, 'http://host/m.jpg')");

    auto pictures = reader.pictures(PictureList::slideShow(), {}, std::nullopt, 100);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    EXPECT_EQ(urls(*pictures), (std::vector<std::string>{"http://host/z.jpg", "http://host/a.jpg",
                                                         "http://host/m.jpg"}));
    for (const auto& picture : *pictures) {
        EXPECT_EQ(picture.added, std::nullopt);
        EXPECT_FALSE(picture.expired);
    }
    PictureFilter expired;
    expired.expiry = PictureFilter::Expiry::Expired;
    // Slide-show pictures carry no expiry, so the expired filter counts none of them.
    EXPECT_EQ(*reader.count(PictureList::slideShow(), expired), 0);
}

// Entries whose album is gone, as earlier versions left them: listed together in the order they
// were stored, each under a number of its own although their entry numbers repeat.
TEST_F(PictureListReaderTest, PicturesWithoutAnAlbumAreListedTogether) {
    const auto holiday = album("Holiday");
    entry(holiday, "http://host/kept.jpg");
    // Albums 40 and 41 were never created. Entry numbers count per album, so a and b are both
    // entry 1 and c is entry 2 of album 40.
    entry(40, "http://host/a.jpg", "2024-05-01 10:00:00");
    entry(41, "http://host/b.jpg", "2024-05-02 10:00:00", "2001-01-01 00:00:00");
    entry(40, "http://host/c.jpg");
    const auto without = PictureList::withoutAlbum();

    auto pictures = reader.pictures(without, {}, std::nullopt, 100);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    EXPECT_EQ(urls(*pictures), (std::vector<std::string>{"http://host/a.jpg", "http://host/b.jpg",
                                                         "http://host/c.jpg"}));
    EXPECT_NE((*pictures)[0].key.id, (*pictures)[1].key.id) << "both are entry 1 of their album";
    EXPECT_EQ((*pictures)[1].added, local_days(2024y / 5 / 2) + 10h);
    EXPECT_TRUE((*pictures)[1].expired);
    EXPECT_EQ(*reader.count(without, {}), 3);

    // The first picture's list-wide id as cursor with a limit of 1 gives the next one stored, b.
    auto next = reader.pictures(without, {}, (*pictures)[0].key.id, 1);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(urls(*next), std::vector<std::string>{"http://host/b.jpg"});
    PictureFilter notExpired;
    notExpired.expiry = PictureFilter::Expiry::NotExpired;
    // b expired in 2001, so only a and c pass the not-expired filter.
    EXPECT_EQ(*reader.addresses(without, notExpired),
              (std::vector<std::string>{"http://host/a.jpg", "http://host/c.jpg"}));
}

// One filter run over the four entries of ListAndCountExactlyThePicturesThatPass; `what` names the
// case.
struct FilterCase {
    const char* what;
    PictureFilter filter;
    std::vector<std::string> expected;
};

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const FilterCase& value, std::ostream* out) {
    *out << value.what;
}

// Filters on address text only; every other criterion stays at its default.
PictureFilter byText(const char* text) {
    PictureFilter filter;
    filter.addressText = text;
    return filter;
}

// Bounds the day an entry was added; an empty side leaves that side open.
PictureFilter byDays(std::optional<std::chrono::year_month_day> from,
                     std::optional<std::chrono::year_month_day> to) {
    PictureFilter filter;
    filter.addedFrom = from;
    filter.addedTo = to;
    return filter;
}

PictureFilter byExpiry(PictureFilter::Expiry expiry) {
    PictureFilter filter;
    filter.expiry = expiry;
    return filter;
}

class PictureFilters : public PictureListReaderTest,
                       public ::testing::WithParamInterface<FilterCase> {};

// The entries differ in letter case, the characters % and _, added time, expiry and host. Each
// case lists the addresses that pass, in entry order.
TEST_P(PictureFilters, ListAndCountExactlyThePicturesThatPass) {
    const auto holiday = album("Holiday");
    entry(holiday, "http://host/Beach.JPG", "2024-05-01 00:00:00");
    // Added one second before the end of 2 May and expired since 2001, it tests the end of a day
    // range and the expiry filters at once.
    entry(holiday, "http://host/100%_sun.png", "2024-05-02 23:59:59", "2001-01-01 00:00:00");
    entry(holiday, "http://host/city.jpg", "2024-05-03 08:00:00", "2999-01-01 00:00:00");
    entry(holiday, "http://other/beach2.gif", "2024-06-01 12:00:00");

    auto pictures =
        reader.pictures(PictureList::album(holiday), GetParam().filter, std::nullopt, 100);
    ASSERT_TRUE(pictures.ok()) << pictures.error().description;
    EXPECT_EQ(urls(*pictures), GetParam().expected);
    // The count and the address list must match the pictures listed for the same filter exactly.
    EXPECT_EQ(*reader.count(PictureList::album(holiday), GetParam().filter),
              static_cast<std::int64_t>(GetParam().expected.size()));
    EXPECT_EQ(*reader.addresses(PictureList::album(holiday), GetParam().filter),
              GetParam().expected);
}

// A worked case: h_ matches nothing, although h followed by any character would match http, so _
// is literal. The range 2 to 3 May takes 23:59:59 on the 2nd and 08:00 on the 3rd, so both end
// days count whole.
INSTANTIATE_TEST_SUITE_P(
    Filters, PictureFilters,
    ::testing::Values(
        FilterCase{"text in either letter case",
                   byText("BEACH"),
                   {"http://host/Beach.JPG", "http://other/beach2.gif"}},
        FilterCase{"percent and underscore are plain characters",
                   byText("%_"),
                   {"http://host/100%_sun.png"}},
        FilterCase{"underscore alone is no wildcard", byText("h_"), {}},
        FilterCase{"host part", byText("//other/"), {"http://other/beach2.gif"}},
        FilterCase{"a day range includes both days",
                   byDays(2024y / 5 / 2, 2024y / 5 / 3),
                   {"http://host/100%_sun.png", "http://host/city.jpg"}},
        FilterCase{"from a day on",
                   byDays(2024y / 5 / 3, std::nullopt),
                   {"http://host/city.jpg", "http://other/beach2.gif"}},
        FilterCase{"up to a day", byDays(std::nullopt, 2024y / 5 / 1), {"http://host/Beach.JPG"}},
        FilterCase{
            "expired only", byExpiry(PictureFilter::Expiry::Expired), {"http://host/100%_sun.png"}},
        FilterCase{"not expired",
                   byExpiry(PictureFilter::Expiry::NotExpired),
                   {"http://host/Beach.JPG", "http://host/city.jpg", "http://other/beach2.gif"}},
        FilterCase{"text and expiry together",
                   [] {
                       // .jpg matches Beach.JPG, since letter case is ignored, and city.jpg. Both
                       // are unexpired, so the expiry part keeps both.
                       auto filter = byText(".jpg");
                       filter.expiry = PictureFilter::Expiry::NotExpired;
                       return filter;
                   }(),
                   {"http://host/Beach.JPG", "http://host/city.jpg"}}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

} // namespace
