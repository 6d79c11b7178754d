/*
 * Checks parseDocumentSnapshot, which turns the JSON text from the page script into a
 * DocumentSnapshot. It also checks documentSnapshotScript, which holds that script. The required
 * fields are read strictly: a malformed top level or image entry fails the whole parse, with an
 * error whose description starts with "The page's document cannot be read". The optional
 * "candidates" list is read leniently instead. Broken or repeated entries are dropped, the rest
 * are kept in order, and at most 20000 are kept.
 */
#include "platform/DocumentSnapshotJson.h"

#include <gtest/gtest.h>

using namespace brisklet;

namespace {

TEST(DocumentSnapshotJson, ReadsPicturesInOrderWithKnownAndUnknownSizes) {
    // The three images cover a known file size, an empty source with a null size, and a failed
    // load that still reports a size.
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
    // A null fileSize gives no value, and sizeToFind then reports that the size must be found some
    // other way.
    EXPECT_TRUE(snapshot->images[1].sizeToFind()) << "unknown, so asked elsewhere";
    EXPECT_TRUE(snapshot->images[2].failedToLoad);
    // The 326 given for the failed picture is discarded rather than kept as its size.
    EXPECT_FALSE(snapshot->images[2].fileSize.has_value()) << "the bytes of an error answer";
    // sizeToFind is false for a picture that failed to load, even though its size is unknown.
    EXPECT_FALSE(snapshot->images[2].sizeToFind()) << "its address does not serve the picture";
    EXPECT_EQ(snapshot->embedSources, std::vector<std::string>{"http://v/1"});
}

TEST(DocumentSnapshotJson, RefusesWhatItCannotRead) {
    // In order, these inputs are: empty text, text that is not JSON, an array at the top, a
    // missing allLength, a numeric src, a fractional width, a string fileSize, a missing "failed",
    // and "failed" given as 0 instead of a boolean.
    for (
        const char* json :
        {"", "not json", "[]", R"({"images":[]})", R"({"allLength":1,"images":[{"src":1}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1.5,"height":1,"failed":false,"fileSize":null}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"failed":false,"fileSize":"big"}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"fileSize":null}]})",
         R"({"allLength":1,"images":[{"src":"a","width":1,"height":1,"failed":0,"fileSize":null}]})"}) {
        auto snapshot = parseDocumentSnapshot(json);
        ASSERT_FALSE(snapshot.ok()) << json;
        // rfind with position 0 returns 0 only when the description begins with the given prefix.
        EXPECT_EQ(snapshot.error().description.rfind("The page's document cannot be read", 0), 0u);
    }
}

TEST(DocumentSnapshotJson, ScriptIsStoredWithTheProgram) {
    // The script must serialise its result, because parseDocumentSnapshot reads text rather than
    // live objects.
    EXPECT_TRUE(documentSnapshotScript().contains(QLatin1String("JSON.stringify")));
}

} // namespace

namespace {

// A complete snapshot with no "candidates" key. withCandidates splices that key in.
constexpr const char* kWithoutCandidates =
    R"({"url":"http://h/p.html","allLength":1,"images":[],"embedSources":[],"iframeSources":[]})";

DocumentSnapshot withCandidates(const std::string& candidates) {
    // chopped(1) drops the closing brace, so the candidates key can be appended and the object
    // closed again. The dereference assumes the parse succeeds.
    return *parseDocumentSnapshot(QByteArray(kWithoutCandidates).chopped(1) +
                                  ",\"candidates\":" + QByteArray::fromStdString(candidates) + "}");
}

TEST(DocumentSnapshotJson, CandidatesAreReadWithWhatIsKnownOfThem) {
    const auto snapshot = withCandidates(
        R"([{"src":"http://h/a.JPEG?x=1","kind":"page","width":50,"height":40,
             "naturalWidth":100,"naturalHeight":80,"fileSize":2048},
            {"src":"http://h/b","kind":"og:image","width":0,"height":0,
             "naturalWidth":null,"naturalHeight":null,"fileSize":null}])");
    ASSERT_EQ(snapshot.candidates.size(), 2u);
    const HarvestedPicture& first = snapshot.candidates[0];
    EXPECT_EQ(first.address, "http://h/a.JPEG?x=1");
    EXPECT_EQ(first.kind, PictureKind::Page);
    EXPECT_EQ(first.drawn, (PixelSize{50, 40}));
    EXPECT_EQ(first.natural, (PixelSize{100, 80}));
    EXPECT_EQ(first.bytes, 2048);
    EXPECT_EQ(first.type, "jpg");
    const HarvestedPicture& second = snapshot.candidates[1];
    EXPECT_EQ(second.kind, PictureKind::OgImage);
    EXPECT_FALSE(second.natural.has_value());
    EXPECT_FALSE(second.bytes.has_value());
    EXPECT_EQ(second.type, "");
}

TEST(DocumentSnapshotJson, ReadersWithoutCandidatesGiveNone) {
    const auto snapshot = parseDocumentSnapshot(kWithoutCandidates);
    ASSERT_TRUE(snapshot.ok());
    EXPECT_TRUE(snapshot->candidates.empty());
    // A candidates value that is not a list yields no candidates instead of failing the whole
    // snapshot.
    EXPECT_TRUE(withCandidates("\"not a list\"").candidates.empty());
}

TEST(DocumentSnapshotJson, BrokenCandidatesAreLeftOutAndTheRestKept) {
    const std::string good = R"({"src":"http://h/ok.png","kind":"lazy"})";
    // The broken entries are: a non-object, a missing src, an empty src, an unknown kind, a
    // numeric src, a repeat of the good address, a 5000-character address, and a 70000-character
    // data URL. Each is dropped, so only the good "lazy" entry remains.
    for (const std::string& broken : std::vector<std::string>{
             R"(7)", R"({"kind":"page"})", R"({"src":"","kind":"page"})",
             R"({"src":"http://h/x.png","kind":"mystery"})", R"({"src":42,"kind":"page"})",
             R"({"src":"http://h/ok.png","kind":"page"})", // the same address again
             "{\"src\":\"http://h/" + std::string(5000, 'l') + "\",\"kind\":\"link\"}",
             "{\"src\":\"data:image/png," + std::string(70000, 'A') + "\",\"kind\":\"link\"}"}) {
        const auto snapshot = withCandidates("[" + good + "," + broken + "]");
        ASSERT_EQ(snapshot.candidates.size(), 1u) << broken.substr(0, 80);
        EXPECT_EQ(snapshot.candidates[0].kind, PictureKind::Lazy);
    }
    // Bad numbers clear their field but keep the entry. Width -3 and a missing height give drawn
    // {0,0}. naturalWidth -1 removes the whole natural size even though height 5 is valid.
    // Fractional fileSize 1.5 gives no byte count.
    const auto negative = withCandidates(
        R"([{"src":"http://h/n.png","kind":"page","width":-3,"naturalWidth":-1,
             "naturalHeight":5,"fileSize":1.5}])");
    ASSERT_EQ(negative.candidates.size(), 1u);
    EXPECT_EQ(negative.candidates[0].drawn, (PixelSize{0, 0}));
    EXPECT_FALSE(negative.candidates[0].natural.has_value());
    EXPECT_FALSE(negative.candidates[0].bytes.has_value());
}

TEST(DocumentSnapshotJson, CandidatesAreBoundedInNumber) {
    std::string many = "[";
    // 20005 distinct entries are offered and 20000 are kept.
    for (int i = 0; i < 20005; ++i)
        many += (i ? "," : "") + std::string(R"({"src":"http://h/)") + std::to_string(i) +
                R"(.gif","kind":"page"})";
    EXPECT_EQ(withCandidates(many + "]").candidates.size(), 20000u);
}

} // namespace
