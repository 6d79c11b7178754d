/*
 * Checks SlideShowOrder::move on a slide-show list of a to e with IDs 1 to 5. The dragged pictures
 * go before a given picture, or to the end when none is given. The list must then play in the
 * expected order both by a plain query and through AlbumStore::imageList. A move reuses the list's
 * IDs, and each key it answers must name an existing row. A failing update must leave every row as
 * it was.
 */
#include "albumdb/SlideShowOrder.h"

#include "PictureListFixture.h"
#include "support/CaseName.h"

#include <map>

using namespace brisklet;
using namespace brisklet::albumdb;

namespace {

using Urls = std::vector<std::string>;

// One drag: the addresses moved, in drag order, and the drop target.
struct MoveCase {
    const char* what;
    Urls moved;                        // addresses of the list a..e, in the order dragged
    std::optional<std::string> before; // the address they are dropped before; none: the end
    Urls expected;
};

void PrintTo(const MoveCase& value, std::ostream* out) {
    *out << value.what;
}

class SlideShowOrderTest : public test::PictureListFixture,
                           public ::testing::WithParamInterface<MoveCase> {
protected:
    // a to e are collected in that order, so their keys are IDs 1 to 5.
    SlideShowOrderTest() {
        for (const char* url : {"a", "b", "c", "d", "e"})
            keys[url] = listed(url);
    }

    std::map<std::string, PictureKey> keys;
    SlideShowOrder order{db};
};

TEST_P(SlideShowOrderTest, PlaysInTheOrderLeftByTheMove) {
    std::vector<PictureKey> moved;
    for (const auto& url : GetParam().moved)
        moved.push_back(keys.count(url) ? keys[url] : PictureKey{42, url});
    std::optional<PictureKey> before;
    if (GetParam().before)
        before = keys.count(*GetParam().before) ? keys[*GetParam().before]
                                                : PictureKey{77, *GetParam().before};

    auto done = order.move(moved, before);
    ASSERT_TRUE(done.ok()) << done.error().description;
    EXPECT_EQ(slideShow(), GetParam().expected);
    EXPECT_EQ(*AlbumStore(db).imageList(), GetParam().expected);
    // The IDs are those the list had, so a picture collected next still plays last.
    EXPECT_EQ(column("SELECT group_concat(ID) FROM (SELECT ID FROM ImageList ORDER BY ID)"),
              Urls{"1,2,3,4,5"});
    // Each key move answers must match exactly one row by both ID and address.
    for (const PictureKey& key : *done)
        EXPECT_EQ(count("SELECT count(*) FROM ImageList WHERE ID = " + std::to_string(key.id) +
                        " AND Image_url = '" + key.url + "'"),
                  1)
            << key.url;
    ASSERT_TRUE(AlbumStore(db).collectImage("new").ok());
    EXPECT_EQ(slideShow().back(), "new");
}

// Moving b and d before d drops them where d stood, giving a, c, b, d, e. Dropping before a
// missing picture sends the moved ones to the end, and e dragged twice is placed once.
INSTANTIATE_TEST_SUITE_P(
    Moves, SlideShowOrderTest,
    ::testing::Values(
        MoveCase{"last to the front", {"e"}, "a", {"e", "a", "b", "c", "d"}},
        MoveCase{"first to the end", {"a"}, std::nullopt, {"b", "c", "d", "e", "a"}},
        MoveCase{"several keep the order dragged", {"d", "a"}, "c", {"b", "d", "a", "c", "e"}},
        MoveCase{"before one of those moved", {"b", "d"}, "d", {"a", "c", "b", "d", "e"}},
        MoveCase{"onto its own place", {"c"}, "d", {"a", "b", "c", "d", "e"}},
        MoveCase{"a picture removed elsewhere is passed over",
                 {"gone", "b"},
                 "a",
                 {"b", "a", "c", "d", "e"}},
        MoveCase{"before a picture removed elsewhere: to the end",
                 {"a"},
                 "gone",
                 {"b", "c", "d", "e", "a"}},
        MoveCase{"the same picture twice moves once", {"e", "e"}, "b", {"a", "e", "b", "c", "d"}}),
    [](const auto& info) { return test::caseName(info.index, info.param.what); });

class SlideShowOrderFailure : public test::PictureListFixture {};

TEST_F(SlideShowOrderFailure, LeavesTheListAsItWas) {
    for (const char* url : {"a", "b", "c"})
        listed(url);
    // An update of the row with ID 1 aborts with the message no room, so moving c before a, which
    // must rewrite ID 1, fails.
    exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ImageList WHEN new.ID = 1 BEGIN "
         "SELECT RAISE(ABORT, 'no room'); END");
    auto moved = SlideShowOrder(db).move({{3, "c"}}, PictureKey{1, "a"});
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().description, "no room");
    // Every row keeps its ID and address, so nothing of the failed move remains.
    EXPECT_EQ(column("SELECT ID || Image_url FROM ImageList ORDER BY ID"),
              (Urls{"1a", "2b", "3c"}));
}

} // namespace
