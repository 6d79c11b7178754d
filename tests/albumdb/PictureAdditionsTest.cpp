/*
 * Tests albumdb::addPictures on the picture-list fixture's database. Each case adds a list of
 * addresses to an album or to the slide-show list, checks the returned AdditionOutcome, and reads
 * the lists back through the fixture's helpers. The failure cases expect the call to leave both
 * lists empty, even when the pictures before the refused one were valid.
 */
#include "albumdb/PictureAdditions.h"

#include "PictureListFixture.h"

using namespace brisklet;
using albumdb::AdditionOutcome;
using albumdb::PictureList;

namespace {

class PictureAdditionsTest : public test::PictureListFixture {};

TEST_F(PictureAdditionsTest, AnAlbumGetsPictureEntriesAtItsEndAndSkipsWhatItHolds) {
    const auto holiday = album("Holiday");
    const auto other = album("Other");
    entry(holiday, "http://h/b.jpg");
    entry(other, "http://h/a.jpg");

    // Holiday already holds b. So a is added, b counts as already there, and c is added. The
    // second a also counts as already there, because the first a was just added. That gives {2,
    // 2}, and the new entries follow b in the order given. Other's copy of a does not count.
    const auto outcome = albumdb::addPictures(
        db, PictureList::album(holiday),
        {"http://h/a.jpg", "http://h/b.jpg", "http://h/c.jpg", "http://h/a.jpg"});

    ASSERT_TRUE(outcome.ok()) << outcome.error().description;
    EXPECT_EQ(*outcome, (AdditionOutcome{.added = 2, .alreadyThere = 2}));
    EXPECT_EQ(urlsOf(holiday),
              (std::vector<std::string>{"http://h/b.jpg", "http://h/a.jpg", "http://h/c.jpg"}));
    EXPECT_EQ(urlsOf(other), std::vector<std::string>{"http://h/a.jpg"});
    // The two new ones are picture entries, saved now, with no expiry.
    EXPECT_EQ(count("SELECT count(*) FROM FvPages WHERE Category_ID = " + std::to_string(holiday) +
                    " AND Page_Type = 'I' AND Expiry_Date IS NULL AND Created_Date >= "
                    "strftime('%Y', 'now')"),
              2);
}

TEST_F(PictureAdditionsTest, TheSlideShowListGetsTheAddressesItLacks) {
    listed("http://h/a.jpg");
    // a is already listed and counts once. The address with quotes and an angle bracket is stored
    // exactly as given.
    const auto outcome = albumdb::addPictures(db, PictureList::slideShow(),
                                              {"http://h/a.jpg", "http://h/'quote\"<.jpg"});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(*outcome, (AdditionOutcome{.added = 1, .alreadyThere = 1}));
    EXPECT_EQ(slideShow(), (std::vector<std::string>{"http://h/a.jpg", "http://h/'quote\"<.jpg"}));
}

TEST_F(PictureAdditionsTest, AFailureHalfwayLeavesNothingAdded) {
    const auto holiday = album("Holiday");
    // The engine refuses the second picture, as a full disk would.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON FvPages WHEN NEW.URL_Description = "
         "'http://h/2.jpg' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The same refusal is set on ImageList, where slide-show addresses go, so the loop below fails
    // on picture 2 for both lists.
    exec("CREATE TRIGGER refuseListed BEFORE INSERT ON ImageList WHEN NEW.Image_url = "
         "'http://h/2.jpg' BEGIN SELECT RAISE(ABORT, 'refused'); END");

    for (const PictureList list : {PictureList::album(holiday), PictureList::slideShow()}) {
        const auto outcome =
            albumdb::addPictures(db, list, {"http://h/1.jpg", "http://h/2.jpg", "http://h/3.jpg"});
        ASSERT_FALSE(outcome.ok());
        EXPECT_NE(outcome.error().description.find("refused"), std::string::npos);
    }
    // Picture 1 went in before the refusal, yet neither list holds it afterwards.
    EXPECT_TRUE(urlsOf(holiday).empty());
    EXPECT_TRUE(slideShow().empty());
}

TEST_F(PictureAdditionsTest, AnAddressWithAControlCharacterAddsNothing) {
    const auto holiday = album("Holiday");
    for (const char* hostile : {"http://h/\xE2\x80\xAEgnp.exe",
                                "http://h/a\xE2\x80\xA8"
                                "b.jpg",
                                "http://h/a\nb.jpg"}) {
        for (const PictureList list : {PictureList::album(holiday), PictureList::slideShow()}) {
            const auto outcome =
                albumdb::addPictures(db, list, {"http://h/1.jpg", hostile, "http://h/3.jpg"});
            ASSERT_FALSE(outcome.ok()) << hostile;
            // The message counts pictures from 1 and names the second. Pictures 1 and 3 are valid
            // addresses and still are not added.
            EXPECT_EQ(outcome.error().description,
                      "The address of picture 2 holds a line break or another control "
                      "character; no picture was added.");
        }
    }
    EXPECT_TRUE(urlsOf(holiday).empty());
    EXPECT_TRUE(slideShow().empty());
}

} // namespace
