#include "platform/DocumentSnapshotJson.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(DocumentSnapshotJson, ReadsPicturesInOrderWithKnownAndUnknownSizes) {
    auto snapshot = parseDocumentSnapshot(R"({"url":"http://h/p.html","allLength":12,
        "images":[{"src":"http://h/a.jpg","width":300,"height":200,"failed":false,"fileSize":2048},
                  {"src":"","width":0,"height":0,"failed":false,"fileSize":null},
                  {"src":"http://h/gone.jpg","width":16,"height":16,"failed":true,"fileSize":326}],
        "embedSources":["http://v/1"],"iframeSources":[]})");
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().description;
    EXPECT_EQ(snapshot->url, "http://h/p.html");
    EXPECT_EQ(snapshot->allLength, 12);
    ASSERT_EQ(snapshot->images.size(), 3u);
    EXPECT_EQ(snapshot->images[0].src, "http://h/a.jpg");
    EXPECT_EQ(snapshot->images[0].width, 300);
    EXPECT_EQ(snapshot->images[0].fileSize, 2048);
    EXPECT_FALSE(snapshot->images[1].fileSize.has_value());
    EXPECT_TRUE(snapshot->images[1].sizeToFind()) << "unknown, so asked elsewhere";
    EXPECT_TRUE(snapshot->images[2].failedToLoad);
    EXPECT_FALSE(snapshot->images[2].fileSize.has_value()) << "the bytes of an error answer";
    EXPECT_FALSE(snapshot->images[2].sizeToFind()) << "its address does not serve the picture";
    EXPECT_EQ(snapshot->embedSources, std::vector<std::string>{"http://v/1"});
}

TEST(DocumentSnapshotJson, RefusesWhatItCannotRead) {
    for (
        const char* json :
        {"", "not json", "[]", R"({"images":[]})", R"({"allLength":1,"images":[{"src":1}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1.5,"height":1,"failed":false,"fileSize":null}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"failed":false,"fileSize":"big"}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"fileSize":null}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"failed":0,"fileSize":null}]})"}) {
        auto snapshot = parseDocumentSnapshot(json);
        ASSERT_FALSE(snapshot.ok()) << json;
        EXPECT_EQ(snapshot.error().description.rfind("The page's document cannot be read", 0), 0u);
    }
}

TEST(DocumentSnapshotJson, ScriptIsStoredWithTheProgram) {
    EXPECT_TRUE(documentSnapshotScript().contains(QLatin1String("JSON.stringify")));
}

} // namespace
